#pragma once

#include "archive/ArchiveIndex.h"

#include <QString>
#include <memory>

// An archive folder and its index, open for one command. Writers (import, reindex, hold, prune)
// hold a lock on the folder, one at a time; readers list beside them.
class Archive {
public:
    enum class Access {
        Read,   // the folder and its index must exist
        Write,  // the same, locked
        Create, // locked; the folder and the index are made when missing
    };

    // Null with the reason in `error` when the folder is no archive, is a file, cannot be made,
    // or another writer holds it.
    static std::unique_ptr<Archive> Open(const QString& folder, Access access, QString& error);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // As given, without a trailing '/'.
    const QString& Folder() const { return m_folder; }
    QString PathOf(const QString& relative) const { return m_folder + u'/' + relative; }
    ArchiveIndex& Index() { return *m_index; }

    // The folder with an index being built for it, by a caller that holds the folder's lock.
    static std::unique_ptr<Archive> OnIndex(const QString& folder,
                                            std::unique_ptr<ArchiveIndex> index);
    // Opens and locks an archive folder for a writer; -1 with the reason in `error` when it cannot
    // or another writer holds it. The lock goes with the descriptor.
    static int LockFolder(const QString& folder, QString& error);

private:
    Archive(const QString& folder, int lock, std::unique_ptr<ArchiveIndex> index);

    QString m_folder;
    int m_lock;
    std::unique_ptr<ArchiveIndex> m_index;
};

// The folder as commands take it: "/" trimmed from its end (but for "/" itself).
QString ArchiveFolderText(const QString& folder);
