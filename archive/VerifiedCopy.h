#pragma once

#include "common/WholeFileWriter.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Told the bytes read so far of the file at hand.
using ReadProgress = std::function<void(qint64 bytesRead)>;

// A file of a card, open for reading only: the card is never written. A link, a FIFO, a device or
// a folder in its place is refused without waiting on it.
class CardFile {
public:
    static std::optional<CardFile> Open(const QString& path, QString& error);
    ~CardFile();
    CardFile(CardFile&& other) noexcept;
    CardFile(const CardFile&) = delete;
    CardFile& operator=(const CardFile&) = delete;
    CardFile& operator=(CardFile&&) = delete;

    const QString& Path() const { return m_path; }
    qint64 Size() const { return m_size; }
    int Descriptor() const { return m_descriptor; }

private:
    CardFile(const QString& path, int descriptor, qint64 size)
        : m_path(path), m_descriptor(descriptor), m_size(size) {}

    QString m_path;
    int m_descriptor;
    qint64 m_size;
};

// The SHA-256 of the whole file, read from its start; nullopt with the reason in `error`.
std::optional<QString> HashCardFile(const CardFile& file, const ReadProgress& progress,
                                    QString& error);

// A copy whose bytes are all written and were hashed as they were read from the card, waiting
// to be checked and named (Finish). One that is never finished leaves nothing behind.
class VerifiedCopy {
public:
    // Why the copy failed so far; empty while it did not.
    const QString& Error() const { return m_error; }
    // The SHA-256 of the card's bytes; empty after a failure.
    const QString& CardHash() const { return m_sha256; }

    // Puts the copy on the disk, asks the kernel to forget its pages, reads it back from the disk
    // and compares its SHA-256 with the card's; only a copy read back right gets the target's
    // name. Runs on any thread. Empty on success, else why not.
    QString Finish();

    explicit VerifiedCopy(const QString& error) : m_error(error) {}
    VerifiedCopy(std::unique_ptr<WholeFileWriter> file, WholeFileWriter::Existing existing,
                 const QString& sha256, qint64 size)
        : m_file(std::move(file)), m_existing(existing), m_sha256(sha256), m_size(size) {}

private:
    std::unique_ptr<WholeFileWriter> m_file;
    WholeFileWriter::Existing m_existing = WholeFileWriter::Existing::Keep;
    QString m_error;
    QString m_sha256;
    qint64 m_size = 0;
};

// Copies the card's file into a temporary beside `target` through the whole-file writer, hashing
// its bytes on the way. The caller removes the leftovers of killed writes from the target's
// folder first (RemoveUnfinishedFiles).
VerifiedCopy CopyCardFile(const CardFile& file, const QString& target,
                          WholeFileWriter::Existing existing, const ReadProgress& progress);
