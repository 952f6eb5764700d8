#pragma once

#include <QString>
#include <functional>

struct ReindexReport {
    int vehicles = 0;
    int recordings = 0;
    int hashed = 0; // files the days' lists did not hold, hashed anew
    QString error;
};

// Rebuilds the archive's index from its folders alone: vehicles and their cards and holds from
// each vehicle.json, recordings and their telemetry from the day folders, hashes from the days'
// SHA256SUMS (a file they do not list is hashed, and counts as not checked against a card),
// trips and events worked out as after an import. The new index is built beside the old one and
// takes its place only when complete. `progress` is told the recordings done of how many.
ReindexReport ReindexArchive(const QString& folder,
                             const std::function<void(int done, int total)>& progress);
