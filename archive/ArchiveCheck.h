#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Archive;

struct ArchiveCheckReport {
    int files = 0;         // indexed files looked at
    QStringList missing;   // indexed, not there
    QStringList changed;   // there, but of another size (or hash, in a full check), or no file
    QStringList unindexed; // there, unknown to the index
    QString error;

    bool Whole() const {
        return error.isEmpty() && missing.isEmpty() && changed.isEmpty() && unindexed.isEmpty();
    }
};

// Compares every file the index holds with the folder: its size, and with `full` its SHA-256;
// and names what the folders hold that the index does not (but the vehicles' and days' own
// files). Paths relative to the archive. `progress` is told the files done of how many.
ArchiveCheckReport CheckArchive(Archive& archive, bool full,
                                const std::function<void(int done, int total)>& progress);
