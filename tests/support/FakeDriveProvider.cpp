/*
 * Answers drive questions from lists the test sets; the removable drives are kept as
 * `OrderedByRoot` returns them.
 */
#include "tests/support/FakeDriveProvider.h"

void FakeDriveProvider::SetRemovableDrives(QList<DriveCandidate> drives) {
    m_drives = OrderedByRoot(std::move(drives));
}

void FakeDriveProvider::SetFixedRoots(QStringList roots) {
    m_fixedRoots = std::move(roots);
}

QList<DriveCandidate> FakeDriveProvider::RemovableDrives() const {
    return m_drives;
}

QString FakeDriveProvider::DriveRootOf(const QString& path) const {
    // Fixed roots come first and removable roots after, and all of them together go to
    // `LongestRootHolding` with the path.
    QStringList roots = m_fixedRoots;
    for (const DriveCandidate& drive : m_drives)
        roots.append(drive.root);
    return LongestRootHolding(path, roots);
}
