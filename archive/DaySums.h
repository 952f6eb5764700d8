#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Each day folder of the archive holds the SHA-256 of its files as they were imported, in a
// SHA256SUMS file that `sha256sum -c SHA256SUMS` checks in the folder on any machine. Reindex
// takes the hashes from it, so that a file changed since is found changed, not taken as new.

// The hashes by name relative to the day folder ("NAME", "version-2/NAME"), without the lines
// that cannot be read; none when there is no list, nullopt with the reason in `error` when the
// list cannot be read.
std::optional<QHash<QString, QString>> ReadDaySums(const QString& dayFolder, QString& error);

// Writes the day's list with the hashes of `set` added or replaced and the names of `removed`
// left out, through the whole-file writer; a list that cannot be read is never written over.
// Empty on success, else why not.
QString UpdateDaySums(const QString& dayFolder, const QHash<QString, QString>& set,
                      const QStringList& removed = {});
