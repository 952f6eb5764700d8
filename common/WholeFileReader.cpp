/*
 * Reads a regular file whole into memory. It refuses an empty path, a file that is not regular and
 * one over the limit, and words every failure with the path as DisplayName shows it.
 */
#include "common/WholeFileReader.h"

#include "common/NativePath.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

Result<QByteArray> ReadWholeFile(const QString& path, qint64 limit) {
    if (path.isEmpty())
        return Failure{EmptyPathError};
    const auto fail = [&](const QString& reason) {
        return Failure{QStringLiteral("cannot read %1: %2").arg(DisplayName(path), reason)};
    };
    QFile file;
    if (!OpenNativeForReading(file, path, QIODevice::Unbuffered))
        return fail(ReadFailureText(errno));
    if (file.size() > limit)
        return fail(QStringLiteral("it holds %1 bytes, more than such a file can (%2)")
                        .arg(file.size())
                        .arg(limit));
    // Read to the end rather than to the size stat gave: the file may grow meanwhile, and one
    // byte past the limit tells.
    QByteArray bytes(std::min(file.size(), limit) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    // The buffer starts one byte over the stated size and doubles while full, capped at limit + 1.
    // With limit 100 and a 10-byte file it holds 11 bytes, and grows to 22 only if the file grew
    // to 11.
    for (qint64 got; (got = file.read(bytes.data() + filled, bytes.size() - filled)) > 0;) {
        filled += got;
        if (filled == bytes.size() && filled <= limit)
            bytes.resize(std::min<qint64>(bytes.size() * 2, limit + 1));
        else if (filled > limit)
            return fail(QStringLiteral("it grew past %1 bytes while it was read").arg(limit));
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    bytes.truncate(filled);
    return bytes;
}
