#pragma once

#include <QString>
#include <QStringList>

// What writing a repaired copy came to.
struct RepairedCopy {
    QString error;     // why nothing (or not everything) was written; empty on success
    QString recovered; // what the new MP4 holds
    // No finished recording beside the cut one fits: the caller may name one.
    bool wantsReference = false;
    bool targetExists = false; // and was not to be replaced

    QStringList telemetry; // the telemetry files written beside it
};

// Writes an MP4 the camera did not finish as a standard MP4 at `outPath`, rebuilt with the setup
// of `reference` (a finished MP4's path; empty: one found beside it, CutMp4.h): its whole samples
// as they are, the mdat's size and a rebuilt moov; nothing is encoded again and the recording
// itself is never written. Its .gps and .gsf files, those it has, are copied beside it under the
// new name, so that it plays with its graph and map. Each new file appears whole or not at all; an
// existing one is replaced only with `replace`.
RepairedCopy SaveRepairedMp4(const QString& cutPath, const QString& reference,
                             const QString& outPath, bool replace);
