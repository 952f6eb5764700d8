/*
 * Reads files from a card through a read-only descriptor, and either hashes them or copies them
 * with a check read back from the disk. CardFile::Open refuses links and anything that is not a
 * regular file. HashCardFile and CopyCardFile both stream the file in fixed chunks through
 * ReadChunks, adding each chunk to a SHA-256 and reporting progress. CopyCardFile writes through a
 * WholeFileWriter and returns a VerifiedCopy that holds the writer, the card's hash and the byte
 * count. Finish must then be called to sync, read back and compare; only after that is the file
 * committed under its target name.
 */
#include "archive/VerifiedCopy.h"

#include "common/NativePath.h"
#include "common/Sha256.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough for a card reader's full speed, small enough for progress that moves.
constexpr qint64 ChunkBytes = 4 << 20;

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ReadFailure(const QString& path, const QString& reason) {
    return QStringLiteral("cannot read %1: %2").arg(DisplayName(path), reason);
}

// Reads the file from its start in chunks, handing each to `take`; the bytes read, or -1
// with errno set.
template <typename Take> qint64 ReadChunks(int descriptor, QByteArray& buffer, Take take) {
    // pread reads at offset `total`, independent of the descriptor's position, so a call
    // interrupted by EINTR is simply retried at the same offset.
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer.data(), size_t(buffer.size()), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // A zero-byte read ends the file. A file that shrinks ends early here, which CopyCardFile
        // and Finish catch by comparing the total with the expected size.
        if (got == 0)
            return total;
        // A callback that returns false stops the read with -1, just as a read error does.
        if (!take(buffer.constData(), qint64(got)))
            return -1;
        total += got;
    }
}

} // namespace

std::optional<CardFile> CardFile::Open(const QString& path, QString& error) {
    if (path.isEmpty()) {
        error = EmptyPathError;
        return std::nullopt;
    }
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported by name below.
    // O_NONBLOCK keeps a FIFO or a device from blocking the open, so the S_ISREG check can refuse
    // it.
    const int descriptor = ::open(NativePath(path).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = ReadFailure(path, errno == ELOOP
                                      ? QStringLiteral("not a regular file (a symbolic link)")
                                      : SystemError(errno));
        return std::nullopt;
    }
    struct stat status;
    // The type is checked on the opened descriptor, not the path, so what is checked is what will
    // be read. The size recorded here is the one a copy must match.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = ReadFailure(path, QStringLiteral("not a regular file"));
        ::close(descriptor);
        return std::nullopt;
    }
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    return CardFile(path, descriptor, qint64(status.st_size));
}

CardFile::CardFile(CardFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_descriptor(other.m_descriptor), m_size(other.m_size) {
    // The moved-from object gets -1, so its destructor does not close the descriptor the new
    // object now owns.
    other.m_descriptor = -1;
}

CardFile::~CardFile() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<QString> HashCardFile(const CardFile& file, const ReadProgress& progress,
                                    QString& error) {
    Sha256 hash;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    qint64 done = 0;
    const qint64 read = ReadChunks(file.Descriptor(), buffer, [&](const char* data, qint64 size) {
        done += size;
        if (progress)
            progress(done);
        return hash.Add(data, size);
    });
    if (read < 0) {
        error = ReadFailure(file.Path(), SystemError(errno));
        return std::nullopt;
    }
    return hash.Hex();
}

VerifiedCopy CopyCardFile(const CardFile& file, const QString& target,
                          WholeFileWriter::Existing existing, const ReadProgress& progress) {
    auto out =
        std::make_unique<WholeFileWriter>(target, WholeFileWriter::Leftovers::RemovedByCaller);
    if (!out->Error().isEmpty())
        return VerifiedCopy(out->Error());
    Sha256 hash;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    qint64 done = 0;
    // A hashing failure and a write failure both stop ReadChunks the same way; this flag tells
    // them apart.
    bool sourceFailed = false;
    const qint64 read = ReadChunks(file.Descriptor(), buffer, [&](const char* data, qint64 size) {
        done += size;
        if (progress)
            progress(done);
        sourceFailed = !hash.Add(data, size);
        return !sourceFailed && out->Write(QByteArray::fromRawData(data, size));
    });
    // The writer's error is checked first: after a failed write, ReadChunks also returns -1, and
    // reporting a read failure would misname the cause.
    if (!out->Error().isEmpty())
        return VerifiedCopy(out->Error());
    if (read < 0 || sourceFailed)
        return VerifiedCopy(ReadFailure(file.Path(), SystemError(errno)));
    // A card pulled out mid-file ends the file early; that is no copy of it.
    if (read != file.Size())
        return VerifiedCopy(ReadFailure(
            file.Path(),
            QStringLiteral("it ended after %1 of %2 bytes").arg(read).arg(file.Size())));
    // Times are copied only when fstat succeeds; a failing futimens leaves the copy with its own
    // times and is not treated as an error.
    struct stat status;
    if (::fstat(file.Descriptor(), &status) == 0) {
        // The copy keeps the recording's time, as a file manager's copy does.
        const timespec times[2] = {status.st_atim, status.st_mtim};
        ::futimens(out->Descriptor(), times);
    }
    const QString sha256 = hash.Hex();
    if (sha256.isEmpty())
        return VerifiedCopy(QStringLiteral("cannot hash %1").arg(DisplayName(file.Path())));
    // The writer moves into the VerifiedCopy; nothing gets the target's name until Finish.
    return VerifiedCopy(std::move(out), existing, sha256, read);
}

QString VerifiedCopy::Finish() {
    // A copy that failed on creation has no writer, so Finish returns that same error.
    if (!m_file)
        return m_error;
    // Each failure drops the writer, so its temporary is never committed, and a later Finish
    // returns the stored error.
    const auto failed = [&](const QString& error) {
        m_file.reset();
        m_error = error;
        return m_error;
    };
    const int descriptor = m_file->Descriptor();
    // The written pages are clean once on the disk; only then can the kernel forget them, and the
    // read below reads the disk rather than the memory that was written from.
    if (::fsync(descriptor) != 0) {
        m_file->Fail("cannot sync %1 to the disk", errno);
        return failed(m_file->Error());
    }
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    Sha256 hash;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    const qint64 read = ReadChunks(
        descriptor, buffer, [&](const char* data, qint64 size) { return hash.Add(data, size); });
    if (read < 0) {
        m_file->Fail("cannot read back %1", errno);
        return failed(m_file->Error());
    }
    // Both the size and the hash must match; a difference in either means the disk gave back bytes
    // other than those hashed off the card.
    if (read != m_size || hash.Hex() != m_sha256)
        return failed(QStringLiteral("the copy read back from the disk differs from the card "
                                     "(the disk or its memory may be failing)"));
    // Commit runs only after the read back matched; m_existing decides what happens to a file
    // already at the target.
    if (!m_file->Commit(m_existing))
        return failed(m_file->Error());
    m_file.reset();
    return {};
}
