#pragma once

#include "archive/VehicleFile.h"

#include <QList>
#include <QString>
#include <functional>

class Archive;

struct ImportRequest {
    QString cardRoot; // the card's root, which holds its Recordings folder
    QString vehicle;  // empty: the vehicle the card was last imported for, else "Car 1"
    CardIdentity card;
};

// How one recording of the card ended.
struct ImportOutcome {
    enum Status { New, AlreadyKept, Failed };
    QString name;
    Status status = Failed;
    int version = 1;
    QString path;   // in the archive, relative to its folder; empty when it failed
    QString reason; // why it failed
};

struct ImportReport {
    QString vehicle;
    QList<ImportOutcome> outcomes; // in the card's name order
    // Why the import could not start, or could not finish its index; empty when it could.
    QString error;

    bool Complete() const;
};

// Where an import is: the recording at hand (0 the first) of how many, and the bytes read of all
// the card's recordings and their telemetry.
struct ImportStep {
    int recording = 0;
    int recordings = 0;
    QString name;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
};
using ImportProgress = std::function<void(const ImportStep& step)>;

// Why the archive cannot take the card's recordings: it would lie on the card itself, which an
// import never writes. Empty when it can. Asked before the archive's folder is made.
QString ArchiveOnCardError(const QString& cardRoot, const QString& archiveFolder);

// Copies every recording of the card the archive does not hold yet, with its .gps and .gsf, into
// VEHICLE/YYYY-MM-DD/: each file hashed while it is read from the card, written whole through
// the whole-file writer, read back from the disk and compared before it takes its name, and only
// then entered in the index. A name the vehicle keeps with the same size and hash is kept
// already; with other contents it becomes the next version beside the first. A link, a FIFO or
// anything else that is not a regular file fails with its reason. The card is only read. An
// import stopped at any point leaves whole files only, and the next one finishes its work.
ImportReport ImportCard(Archive& archive, const ImportRequest& request,
                        const ImportProgress& progress);
