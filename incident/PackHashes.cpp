/*
 * Builds and checks a pack's sha256sum-style hash list. PackEntries walks the folder recursively
 * without following links and sorts each entry into a kind. HashFiles hashes the regular files,
 * reusing any hashes it is given, and sorts them by path. WriteHashList turns those hashes into
 * the list's lines. VerifyPack reads the list and hashes each listed file once. It then compares
 * the list and the walked entries in both directions, collecting every fault instead of stopping
 * at the first.
 */
#include "incident/PackHashes.h"

#include "common/HashList.h"
#include "common/NativePath.h"
#include "common/WholeFileReader.h"
#include "common/WholeFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

struct PackEntry {
    enum Kind { File, Folder, Link, Special };
    QString name; // relative to the pack
    Kind kind;
};

// Every entry under `folder` but the list, links not followed, folders before what they hold.
void CollectEntries(const QDir& root, const QString& under, QList<PackEntry>& entries) {
    // Hidden and System bring in dot files and special files such as sockets or pipes, so they get
    // reported instead of passing unseen; each folder is read in name order.
    const QFileInfoList infos =
        QDir(root.filePath(under))
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
    for (const QFileInfo& info : infos) {
        const QString name = under.isEmpty() ? info.fileName() : under + u'/' + info.fileName();
        // Only the list at the pack's top level is skipped, since the full relative name is
        // compared; a file of that name in a subfolder is treated like any other.
        if (name == HashListName)
            continue;
        // isFile() and isDir() follow links, so a link is told first.
        const PackEntry::Kind kind = info.isSymLink() ? PackEntry::Link
                                     : info.isDir()   ? PackEntry::Folder
                                     : info.isFile()  ? PackEntry::File
                                                      : PackEntry::Special;
        entries.append({name, kind});
        // Only real folders are descended into; a link to a folder is classed as Link and never
        // entered.
        if (kind == PackEntry::Folder)
            CollectEntries(root, name, entries);
    }
}

QList<PackEntry> PackEntries(const QString& folder) {
    QList<PackEntry> entries;
    // Relative paths would be taken relative to the pack a second time.
    CollectEntries(QDir(QFileInfo(folder).absoluteFilePath()), {}, entries);
    return entries;
}

// The listed name as a path inside the pack ("./a//b" is "a/b"); nullopt for a name that leaves
// it or names the pack itself, which is never read.
std::optional<QString> InsidePackName(const QByteArray& listed) {
    const QString name = QString::fromUtf8(listed);
    // Absolute names are rejected.
    if (name.startsWith(u'/'))
        return std::nullopt;
    QStringList parts;
    // SkipEmptyParts collapses doubled slashes, and any ".." is rejected even where it would stay
    // inside the pack: "a/../b" gives nullopt.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".."))
            return std::nullopt;
        if (part != QStringLiteral("."))
            parts.append(part);
    }
    // "", "." or "./" leave no parts, and so name the pack itself.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

// The list's bytes when it is a regular file of a list's size.
Result<QByteArray> ReadHashList(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a dangling list link skips this branch and is reported below as
    // not a regular file instead of as missing.
    if (!info.exists() && !info.isSymLink())
        return Failure{QStringLiteral("no %1 in %2").arg(HashListName, info.path())};
    if (info.isSymLink() || !info.isFile())
        return Failure{QStringLiteral("%1 is not a regular file").arg(HashListName)};
    return ReadWholeFile(path, HashListLimit);
}

Result<QList<FileHash>> HashFiles(const QString& folder, const QList<FileHash>& known) {
    // When a name appears twice in `known`, the later hash wins.
    QHash<QString, QString> knownHashes;
    for (const FileHash& file : known)
        knownHashes.insert(file.name, file.sha256);
    QList<FileHash> hashes;
    for (const PackEntry& entry : PackEntries(folder)) {
        if (entry.kind != PackEntry::File)
            continue;
        // An empty value means the file is not known; an empty result from FileSha256 is then
        // taken as unreadable.
        QString hash = knownHashes.value(entry.name);
        if (hash.isEmpty())
            hash = FileSha256(QDir(folder).filePath(entry.name));
        if (hash.isEmpty())
            return Failure{QStringLiteral("cannot read %1").arg(QDir(folder).filePath(entry.name))};
        hashes.append({entry.name, hash});
    }
    // Sorted by full path, because the walk's per-folder order differs from it. The walk yields
    // "a/x" before "a b/x", but ' ' sorts before '/', so the sort puts "a b/x" first.
    std::sort(hashes.begin(), hashes.end(),
              [](const FileHash& a, const FileHash& b) { return a.name < b.name; });
    return hashes;
}

} // namespace

Result<QList<FileHash>> HashPackFiles(const QString& folder) {
    // With nothing known, every file is read.
    return HashFiles(folder, {});
}

Result<void> WriteHashList(const QString& folder, const QList<FileHash>& known) {
    const Result<QList<FileHash>> hashes = HashFiles(folder, known);
    if (!hashes)
        return hashes.GetFailure();
    QByteArray list;
    for (const FileHash& file : *hashes)
        list += HashListLine(file.sha256.toLatin1(), file.name.toUtf8());
    return WriteWholeFile(QDir(folder).filePath(HashListName), list);
}

PackCheck VerifyPack(const QString& folder) {
    PackCheck check;
    // An empty path is refused here; QDir would otherwise resolve it to the current folder.
    if (folder.isEmpty()) {
        check.faults.append(EmptyPathError);
        return check;
    }
    const Result<QByteArray> list = ReadHashList(QDir(folder).filePath(HashListName));
    if (!list) {
        check.faults.append(list.Reason());
        return check;
    }
    // Hashes the very bytes that are checked, so the fingerprint shown matches the list that was
    // verified.
    check.listSha256 =
        QString::fromLatin1(QCryptographicHash::hash(*list, QCryptographicHash::Sha256).toHex());

    QHash<QString, PackEntry::Kind> entries;
    const QList<PackEntry> walked = PackEntries(folder);
    for (const PackEntry& entry : walked)
        entries.insert(entry.name, entry.kind);

    // Every line is checked, as `sha256sum -c` checks them: a name listed twice must match twice.
    QSet<QString> listed;
    QHash<QString, QString> hashed;
    int number = 0;
    // Every line is counted, blank and comment lines too, so the numbers in faults match the
    // file's lines. The empty piece after a final newline is skipped below.
    for (QByteArray line : list->split('\n')) {
        ++number;
        // Tolerates CRLF line ends.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const std::optional<ListedFile> parsed = ParseHashListLine(line);
        if (!parsed) {
            check.faults.append(
                QStringLiteral("%1 line %2 cannot be read").arg(HashListName).arg(number));
            continue;
        }
        const std::optional<QString> name = InsidePackName(parsed->name);
        if (!name) {
            check.faults.append(QStringLiteral("%1 line %2 names a file outside the pack: %3")
                                    .arg(HashListName)
                                    .arg(number)
                                    .arg(QString::fromUtf8(parsed->name)));
            continue;
        }
        // Recorded before the existence check, so a missing name still counts as listed in the
        // checks below.
        listed.insert(*name);
        const auto entry = entries.constFind(*name);
        if (entry == entries.cend()) {
            check.faults.append(QStringLiteral("missing: %1").arg(*name));
            continue;
        }
        // Links and special files are named below; they are never read.
        if (*entry == PackEntry::Folder)
            check.faults.append(QStringLiteral("not a file: %1").arg(*name));
        if (*entry != PackEntry::File)
            continue;
        // hashed caches each file's digest, so a name listed twice is read once but compared
        // against each line's own hash.
        if (!hashed.contains(*name))
            hashed.insert(*name, FileSha256(QDir(folder).filePath(*name)));
        if (hashed.value(*name).isEmpty())
            check.faults.append(QStringLiteral("cannot read: %1").arg(*name));
        else if (hashed.value(*name) != QString::fromLatin1(parsed->sha256))
            check.faults.append(QStringLiteral("changed: %1").arg(*name));
    }
    // A list holding only blank or comment lines earns this fault, but only when nothing else has
    // already failed.
    if (listed.isEmpty() && check.faults.isEmpty())
        check.faults.append(QStringLiteral("%1 lists no file").arg(HashListName));

    // The second pass reports every link and special file, listed or not, and every unlisted file.
    // A folder counts as listed when some listed name lies beneath it. An empty folder "x"
    // therefore gives "added: x/".
    for (const PackEntry& entry : walked) {
        if (entry.kind == PackEntry::Link)
            check.faults.append(QStringLiteral("symbolic link: %1").arg(entry.name));
        else if (entry.kind == PackEntry::Special)
            check.faults.append(QStringLiteral("not a regular file: %1").arg(entry.name));
        else if (entry.kind == PackEntry::File && !listed.contains(entry.name))
            check.faults.append(QStringLiteral("added: %1").arg(entry.name));
        else if (entry.kind == PackEntry::Folder &&
                 std::none_of(listed.cbegin(), listed.cend(), [&](const QString& name) {
                     return name.startsWith(entry.name + u'/');
                 }))
            check.faults.append(QStringLiteral("added: %1/").arg(entry.name));
    }
    // Drops repeated lines, such as the "missing: x" produced by a name that is listed twice.
    check.faults.removeDuplicates();
    return check;
}
