/*
 * Makes a uniquely named hidden build folder next to the target with mkdtemp. It holds an open
 * descriptor on the folder, locked with LockNewTemporary, for as long as the object lives. Before
 * that, it passes the parent folder and the name test to RemoveUnlockedTemporaries. A failed
 * construction leaves Path() empty and the reason in Error(). Commit widens the permissions and
 * renames the folder to the target; otherwise the destructor deletes the folder, then closes the
 * lock.
 */
#include "incident/PackBuildFolder.h"

#include "common/NativePath.h"
#include "common/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char Prefix[] = ".karvenna-pack-";
constexpr int SuffixLength = 6; // mkdtemp's

// Accepts only the exact prefix followed by six letters or digits. For example,
// ".karvenna-pack-a1B2c3" passes, while one more character fails the length test, so other names
// beside the target are never matched.
bool IsBuildFolderName(const char* name) {
    const size_t prefix = sizeof(Prefix) - 1;
    if (std::strncmp(name, Prefix, prefix) != 0 || std::strlen(name) != prefix + SuffixLength)
        return false;
    for (const char* at = name + prefix; *at; ++at)
        if (!std::isalnum(static_cast<unsigned char>(*at)))
            return false;
    return true;
}

} // namespace

PackBuildFolder::PackBuildFolder(const QString& target) : m_target(target) {
    const QString parent = QFileInfo(target).path();
    RemoveUnlockedTemporaries(parent, TemporaryKind::Folder, IsBuildFolderName);
    // Loops to a fresh name whenever the lock on the new folder cannot be taken.
    for (;;) {
        QByteArray name = NativePath(QDir(parent).filePath(QString::fromLatin1(Prefix))) +
                          QByteArray(SuffixLength, 'X');
        // mkdtemp rewrites the X's inside name's own buffer, which is why it gets data(); on
        // failure errno holds the reason reported.
        if (!::mkdtemp(name.data())) {
            m_error = QStringLiteral("cannot create a folder in %1: %2")
                          .arg(parent, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // O_DIRECTORY makes the open fail on anything but a directory, and O_CLOEXEC keeps the
        // locked descriptor out of any child process.
        m_lock = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_lock >= 0 && LockNewTemporary(m_lock, name)) {
            m_path = PathFromNative(name);
            return;
        }
        // The folder exists but cannot be opened, so the empty folder is removed and construction
        // gives up.
        if (m_lock < 0) {
            m_error = QStringLiteral("cannot open %1: %2")
                          .arg(PathFromNative(name), QString::fromLocal8Bit(std::strerror(errno)));
            ::rmdir(name.constData());
            return;
        }
        ::close(m_lock);
        // Reset so that, if the next mkdtemp fails and returns, the destructor does not close this
        // descriptor a second time.
        m_lock = -1;
    }
}

// m_path is empty after a failed construction or after Commit, so a committed pack is left alone.
PackBuildFolder::~PackBuildFolder() {
    // Removed while still locked, so that no other builder's clean-up touches it meanwhile.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

Result<void> PackBuildFolder::Commit() {
    // mkdtemp made it private; a pack is meant to be handed on.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
    // exists() follows links, so isSymLink also catches a dangling link at the target; either way
    // the rename is not tried.
    if (QFileInfo(m_target).exists() || QFileInfo(m_target).isSymLink() ||
        !QDir().rename(m_path, m_target))
        return Failure{QStringLiteral("cannot name the pack %1").arg(m_target)};
    // Clearing the path hands the folder over to the target, so the destructor no longer deletes
    // it.
    m_path.clear();
    return {};
}
