#pragma once

#include "common/HashList.h"
#include "common/Result.h"
#include "common/Sha256.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pack's list of hashes, in the format `sha256sum` writes and `sha256sum -c` reads:
// "<64 hex digits><space><space><path relative to the pack>" per line.
inline const QString HashListName = QString::fromLatin1(HashListFileName);

struct FileHash {
    QString name; // relative to the pack
    QString sha256;
};

// The hashes of every file under `folder` (but the list), in path order; a failure when one
// cannot be read.
Result<QList<FileHash>> HashPackFiles(const QString& folder);

// Writes the hash list over every file under `folder` (but itself), in path order, taking the
// hashes of `known` files as they are. The list's own SHA-256 (FileSha256) is the pack's
// fingerprint: the sender tells it to the recipient by another way, which no one who changes the
// pack can change too.
Result<void> WriteHashList(const QString& folder, const QList<FileHash>& known);

struct PackCheck {
    // The list's own SHA-256 as read, for a comparison with what the sender gave; empty when
    // there is no list to read.
    QString listSha256;
    // One line per fault: a changed, missing or added file or folder, a symbolic link or other
    // special file, a line of the list that cannot be read or names a file outside the pack.
    // Empty when the pack is intact.
    QStringList faults;
};

// Checks the pack at `folder` as `sha256sum -c` would, every line of the list, and further: the
// list vouches for the whole pack, so nothing may lie in it unlisted, nothing listed may lie
// outside it, and nothing in it may be a link to elsewhere.
PackCheck VerifyPack(const QString& folder);
