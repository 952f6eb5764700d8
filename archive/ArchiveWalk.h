#pragma once

#include <QString>
#include <QStringList>

// What lies in an archive's folder beneath its top: the vehicles' folders and all they hold,
// links never followed, the writers' temporaries left out. Paths are relative to the archive.
struct ArchiveContents {
    QStringList folders;
    QStringList files; // anything that is no folder: files, links, FIFOs
};
ArchiveContents WalkArchive(const QString& archiveFolder);

// Removes what killed writes left in every folder of the archive.
void RemoveArchiveLeftovers(const QString& archiveFolder);
