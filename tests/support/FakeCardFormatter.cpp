/*
 * Stands in for a volume formatter over one folder that the test names: only that exact root
 * counts as removable, and every other root is refused. Labels and formats are logged in `calls`
 * before any check, so refused calls still appear in the log. A format ends the way `answer` says;
 * only `Formatted` empties the folder, then stores the label, runs `afterFormat` and reports where
 * the card now is.
 */
#include "tests/support/FakeCardFormatter.h"

#include <QDir>

bool FakeCardFormatter::IsRemovableVolume(const QString& root) {
    // An empty `removableRoot` makes no root removable, not even an empty one.
    return !removableRoot.isEmpty() && root == removableRoot;
}

QString FakeCardFormatter::Label(const QString& root) {
    return IsRemovableVolume(root) ? label : QString();
}

bool FakeCardFormatter::SetLabel(const QString& root, const QString& newLabel) {
    // Logged before the check, so a refused label change still shows in the call order.
    calls.append(QStringLiteral("label ") + newLabel);
    if (!IsRemovableVolume(root))
        return false;
    label = newLabel;
    return true;
}

FormatResult FakeCardFormatter::Format(const QString& root, const QString& newLabel) {
    calls.append(QStringLiteral("format ") + newLabel);
    // A root that is not removable fails even when `answer` says Cancelled.
    if (!IsRemovableVolume(root) || answer == FormatResult::Failed)
        return {FormatResult::Failed, {}, QStringLiteral("not formatted")};
    if (answer == FormatResult::Cancelled)
        return {FormatResult::Cancelled, {}, {}};
    // Hidden and system entries are included, so the folder ends up truly empty.
    QDir folder(root);
    for (const QString& entry :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFileInfo info(folder.filePath(entry));
        // A link to a folder is removed as an entry rather than followed, so whatever it points to
        // outside the card stays.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            folder.remove(entry);
    }
    label = newLabel;
    if (afterFormat)
        afterFormat();
    // With `mountedAgainAt` empty, the result gives the old root back.
    return {FormatResult::Formatted, mountedAgainAt.isEmpty() ? root : mountedAgainAt, {}};
}
