/*
 * Opens an archive folder for a command. It checks that the path is a folder, makes the folder for
 * Create and otherwise requires the index file. For any access but Read it takes an exclusive,
 * non-blocking flock on the folder, and then it opens the index. The Archive owns the lock's
 * descriptor and the index; destruction releases the index before closing the descriptor, so the
 * lock lasts as long as the index is open.
 */
#include "archive/Archive.h"

#include "archive/ArchiveLayout.h"
#include "common/NativePath.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString ArchiveFolderText(const QString& folder) {
    QString text = folder;
    // Trims every trailing '/' but keeps a lone one: "a//" gives "a", and "//" gives "/".
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

int Archive::LockFolder(const QString& folder, QString& error) {
    // O_CLOEXEC keeps the descriptor, and so the lock, out of any program this process executes.
    const int lock = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) {
        error = QStringLiteral("cannot open the archive %1: %2")
                    .arg(DisplayName(folder), SystemError());
        return -1;
    }
    // LOCK_NB makes a second writer fail at once instead of waiting.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        error = QStringLiteral("another command is writing to the archive %1; try again once it "
                               "has finished")
                    .arg(DisplayName(folder));
        return -1;
    }
    return lock;
}

std::unique_ptr<Archive> Archive::OnIndex(const QString& folder,
                                          std::unique_ptr<ArchiveIndex> index) {
    // With lock -1 this Archive neither holds nor closes a lock; the caller keeps its own.
    return std::unique_ptr<Archive>(new Archive(folder, -1, std::move(index)));
}

Archive::Archive(const QString& folder, int lock, std::unique_ptr<ArchiveIndex> index)
    : m_folder(folder), m_lock(lock), m_index(std::move(index)) {}

Archive::~Archive() {
    m_index.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

std::unique_ptr<Archive> Archive::Open(const QString& folderIn, Access access, QString& error) {
    if (folderIn.isEmpty()) {
        error = EmptyPathError;
        return nullptr;
    }
    const QString folder = ArchiveFolderText(folderIn);
    const QString shown = DisplayName(folder);
    if (NativePathExists(folder) && !IsNativeFolder(folder)) {
        error = QStringLiteral("the archive %1 is not a folder").arg(shown);
        return nullptr;
    }
    if (access == Access::Create && !IsNativeFolder(folder) && !QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the archive's folder %1").arg(shown);
        return nullptr;
    }
    const QString indexFile = folder + u'/' + IndexFileName;
    if (access != Access::Create && !IsNativeFile(indexFile)) {
        error = IsNativeFolder(folder)
                    ? QStringLiteral("no archive index in %1 (import into it, or rebuild the "
                                     "index from its files with `archive reindex`)")
                          .arg(shown)
                    : QStringLiteral("no archive at %1").arg(shown);
        return nullptr;
    }
    int lock = -1;
    // Readers take no lock, so they can open the archive while a writer holds one.
    if (access != Access::Read && (lock = LockFolder(folder, error)) < 0)
        return nullptr;
    std::unique_ptr<ArchiveIndex> index = ArchiveIndex::Open(indexFile, error);
    if (!index) {
        // Releases the lock taken above, since no Archive will own it.
        if (lock >= 0)
            ::close(lock);
        error += QStringLiteral(" (`karvenna-cli archive reindex` rebuilds it from the files)");
        return nullptr;
    }
    return std::unique_ptr<Archive>(new Archive(folder, lock, std::move(index)));
}
