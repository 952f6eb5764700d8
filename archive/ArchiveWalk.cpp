/*
 * Lists what lies below an archive's top without following links or taking the writers' unfinished
 * temporaries, and removes those temporaries from every folder. Walk reads one folder whole, sorts
 * the subfolders it found and only then descends into each in turn, so the folder list comes out
 * depth-first in name order. WalkArchive sorts the files once, over the whole walk. At the top
 * only folders are taken.
 */
#include "archive/ArchiveWalk.h"

#include "common/NativePath.h"
#include "common/WholeFileWriter.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Adds what lies in `under` (relative to the archive, empty for the top) to `contents`. A folder
// that cannot be opened adds nothing and reports nothing, and the recursion starts after closedir,
// so one directory stream is open at a time.
void Walk(const QString& archive, const QString& under, ArchiveContents& contents) {
    const QByteArray folder = NativePath(under.isEmpty() ? archive : archive + u'/' + under);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QStringList folders;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            IsUnfinishedFileName(entry->d_name))
            continue;
        // The folder tells most entries' kind; a file system that does not is asked.
        bool isFolder = entry->d_type == DT_DIR;
        struct stat status;
        if (entry->d_type == DT_UNKNOWN) {
            // With AT_SYMLINK_NOFOLLOW a link is stat'ed itself, so a link to a folder counts as a
            // file and is never entered; an entry whose stat fails is passed over.
            if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isFolder = S_ISDIR(status.st_mode);
        }
        // The top holds the index and its journal files beside the vehicles' folders.
        if (under.isEmpty() && !isFolder)
            continue;
        const QString name = PathFromNative(entry->d_name);
        const QString path = under.isEmpty() ? name : under + u'/' + name;
        (isFolder ? folders : contents.files).append(path);
    }
    ::closedir(dir);
    // Sorting here makes the walk depth-first in name order: "A", "A/x", then "B".
    std::sort(folders.begin(), folders.end());
    for (const QString& path : folders) {
        contents.folders.append(path);
        Walk(archive, path, contents);
    }
}

} // namespace

ArchiveContents WalkArchive(const QString& archiveFolder) {
    ArchiveContents contents;
    Walk(archiveFolder, {}, contents);
    // The files are sorted once, over every folder's.
    std::sort(contents.files.begin(), contents.files.end());
    return contents;
}

void RemoveArchiveLeftovers(const QString& archiveFolder) {
    RemoveUnfinishedFiles(archiveFolder);
    // The top is cleaned first, since the walk never lists it among the folders.
    for (const QString& folder : WalkArchive(archiveFolder).folders)
        RemoveUnfinishedFiles(archiveFolder + u'/' + folder);
}
