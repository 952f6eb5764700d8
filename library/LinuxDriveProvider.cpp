/*
 * Finds removable drives on Linux from the mount table, sysfs and udev's label and UUID link
 * folders, with every path taken from SystemFiles. Each query reads the mount table again, so its
 * results follow volumes as they are mounted and unmounted. A mount's block device is found
 * through sysfs, and its whole disk is checked for removability. Its label or UUID is the name of
 * the link whose target matches the device's kernel name. A --card root is offered beside the real
 * drives and wins DriveRootOf when it matches at least as deep.
 */
#include "library/LinuxDriveProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QByteArray ReadTrimmed(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty, which never equals "1" or "SD".
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

const MountEntry* MountAt(const QList<MountEntry>& mounts, const QString& root) {
    const auto mount = std::find_if(mounts.begin(), mounts.end(),
                                    [&](const MountEntry& m) { return m.mountPoint == root; });
    return mount == mounts.end() ? nullptr : &*mount;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// udev names its label links with every unsafe byte written as \xHH.
QString DecodeLabelLinkName(const QString& name) {
    const QByteArray encoded = QFile::encodeName(name);
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // The i + 3 check makes sure both hex digits exist; a lone or malformed \x is copied byte
        // by byte. An escape takes four bytes, hence i += 3 before the loop's ++i.
        if (encoded.mid(i, 2) == "\\x" && i + 3 < encoded.size() && IsHexDigit(encoded[i + 2]) &&
            IsHexDigit(encoded[i + 3])) {
            bytes += char(encoded.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            bytes += encoded[i];
        }
    }
    // The decoded bytes are read as UTF-8, so a multibyte character escaped one byte at a time
    // comes back whole.
    return QString::fromUtf8(bytes);
}

} // namespace

LinuxDriveProvider::LinuxDriveProvider(const QString& cardRoot, SystemFiles system)
    : m_cardRoot(cardRoot.isEmpty() ? QString() : DriveRootText(cardRoot)),
      m_system(std::move(system)) {
    // Recorded once, at construction. RemovableDrives uses it to leave out a card root that was a
    // mount point and has since been unmounted, rather than offer the bare folder under it.
    m_cardWasMountPoint =
        !m_cardRoot.isEmpty() && MountAt(ReadVisibleMounts(m_system.mountTable), m_cardRoot);
}

QList<DriveCandidate> LinuxDriveProvider::RemovableDrives() const {
    const QList<MountEntry> mounts = ReadVisibleMounts(m_system.mountTable);
    QList<DriveCandidate> drives;
    for (const MountEntry& mount : mounts)
        if (mount.fsRoot == u"/" && IsRemovable(mount))
            drives.append({mount.mountPoint, LabelOf(mount)});
    if (!m_cardRoot.isEmpty() && QFileInfo(m_cardRoot).isDir()) {
        // A card root that is itself mounted takes its volume's label; a plain folder gets no
        // label.
        if (const MountEntry* cardMount = MountAt(mounts, m_cardRoot))
            drives.append({m_cardRoot, LabelOf(*cardMount)});
        else if (!m_cardWasMountPoint)
            drives.append({m_cardRoot, QString()});
    }
    return OrderedByRoot(drives);
}

QString LinuxDriveProvider::DriveRootOf(const QString& path) const {
    QStringList roots;
    for (const MountEntry& mount : ReadVisibleMounts(m_system.mountTable))
        roots.append(mount.mountPoint);
    // Mount points are matched against the path with its links resolved; a path that does not
    // exist is used as written. The card root is matched against the path as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString volumeRoot = LongestRootHolding(canonical.isEmpty() ? path : canonical, roots);
    const QString cardRoot =
        m_cardRoot.isEmpty() ? QString() : LongestRootHolding(path, {m_cardRoot});
    // On a tie the card root wins, as when --card names a mount point; a card folder inside a
    // volume is longer and wins too.
    return cardRoot.size() >= volumeRoot.size() ? cardRoot : volumeRoot;
}

// The sysfs folder of the mounted block device (a partition or a whole disk); empty when the
// file system has no block device.
QString LinuxDriveProvider::BlockDeviceFolder(const MountEntry& mount) const {
    return QFileInfo(m_system.sysfs + QStringLiteral("/dev/block/") + mount.device)
        .canonicalFilePath();
}

bool LinuxDriveProvider::IsRemovable(const MountEntry& mount) const {
    const QString block = BlockDeviceFolder(mount);
    if (block.isEmpty())
        return false;
    const QString disk =
        QFileInfo::exists(block + QStringLiteral("/partition")) ? QFileInfo(block).path() : block;
    if (ReadTrimmed(disk + QStringLiteral("/removable")) == "1")
        return true;
    // Card readers built into laptops often sit on the MMC bus and say "not removable".
    if (ReadTrimmed(disk + QStringLiteral("/device/type")) == "SD")
        return true;
    static const QRegularExpression usbBus(QStringLiteral("/usb\\d+/"));
    // Otherwise, a block-device path that passes through a usbN folder counts as a disk on USB.
    return usbBus.match(block).hasMatch();
}

QString LinuxDriveProvider::LabelOf(const MountEntry& mount) const {
    return LinkNameFor(m_system.labels, mount);
}

QString LinuxDriveProvider::VolumeUuid(const QString& root) const {
    const QString driveRoot = DriveRootText(root);
    const QList<MountEntry> mounts = ReadVisibleMounts(m_system.mountTable);
    const MountEntry* mount = MountAt(mounts, driveRoot);
    // Only a root that RemovableDrives could offer, the card root or a whole-volume mount that is
    // removable, gets a UUID.
    if (!mount || mount->fsRoot != u"/" || !(driveRoot == m_cardRoot || IsRemovable(*mount)))
        return {};
    return LinkNameFor(m_system.uuids, *mount);
}

// The name of udev's link in `links` to the mounted volume's block device.
QString LinuxDriveProvider::LinkNameFor(const QString& links, const MountEntry& mount) const {
    const QString kernelName = QFileInfo(BlockDeviceFolder(mount)).fileName();
    if (kernelName.isEmpty())
        return {};
    for (const QFileInfo& link :
         QDir(links).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (link.isSymLink() && QFileInfo(link.symLinkTarget()).fileName() == kernelName)
            return DecodeLabelLinkName(link.fileName());
    return {};
}
