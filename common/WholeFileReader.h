#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

// Largest files of each kind the program reads whole, with room to spare: a settings file is a
// few hundred lines; a day of telemetry at a fix a second and ten samples a second stays under
// 30 MB; a pack's list of hashes names a few dozen files; the scan cache sums up a full card.
constexpr qint64 SettingsFileLimit = 1 << 20;
constexpr qint64 TelemetryFileLimit = qint64(64) << 20;
constexpr qint64 HashListLimit = 1 << 20;
constexpr qint64 ScanCacheLimit = qint64(256) << 20;

// The whole regular file at `path` (as PathFromNative gives it) when it holds at most `limit`
// bytes. A FIFO, a device, a socket or a folder
// is refused without being opened for long, so that a link to /dev/zero or a pipe nobody writes
// cannot fill the memory or block the caller.
Result<QByteArray> ReadWholeFile(const QString& path, qint64 limit);
