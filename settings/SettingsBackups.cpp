/*
 * Names the folders that keep settings-file copies and writes a kept copy back to a card. Each
 * backup folder is named by the time it was made, so LatestSettingsBackup can take the last name
 * in order; RestoreSettings then copies each file found there onto the card, stopping at the first
 * failure.
 */
#include "settings/SettingsBackups.h"

#include "common/NativePath.h"
#include "common/WholeFileReader.h"
#include "common/WholeFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SettingsBackupsFolder() {
    // One place for the window and karvenna-cli, whose application names differ.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/karvenna/settings-backup");
}

QString NewSettingsBackupFolder() {
    // Milliseconds in the name keep two backups made in the same second apart.
    return SettingsBackupsFolder() + u'/' +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

QString LatestSettingsBackup() {
    // The names are times, so that the last in name order is the newest.
    const QDir folder(SettingsBackupsFolder());
    // A backups folder that does not exist yet gives no names, so an empty result.
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return names.isEmpty() ? QString() : folder.filePath(names.last());
}

RestoreReport RestoreSettings(const QString& backupFolder, const QString& driveRoot, bool replace) {
    RestoreReport report;
    if (backupFolder.isEmpty() || driveRoot.isEmpty()) {
        report.outcome = RestoreReport::Failed;
        report.error = EmptyPathError;
        return report;
    }
    if (!QFileInfo(driveRoot).isDir()) {
        report.outcome = RestoreReport::Failed;
        report.error = QStringLiteral("%1 is not a folder").arg(driveRoot);
        return report;
    }
    QStringList missing; // from the card, or to be replaced there
    // Names are appended straight to driveRoot, which must end with a separator.
    for (const QString& name : {SettingIniName, SettingPcmIniName}) {
        if (!QFileInfo::exists(backupFolder + u'/' + name))
            continue;
        // Any copy found moves the outcome off NoCopies; it stays AlreadyOnCard unless a write
        // below succeeds.
        report.outcome = RestoreReport::AlreadyOnCard;
        if (replace || !QFileInfo::exists(driveRoot + name))
            missing.append(name);
    }
    for (const QString& name : missing) {
        const QString target = driveRoot + name;
        const Result<QByteArray> bytes =
            ReadWholeFile(backupFolder + u'/' + name, SettingsFileLimit);
        // An empty reason from the write counts as success in the check below.
        report.error = !bytes ? bytes.Reason()
                       : QDir().mkpath(QFileInfo(target).path())
                           ? WriteWholeFile(target, *bytes).Reason()
                           : QStringLiteral("cannot make the folder of %1").arg(target);
        if (!report.error.isEmpty()) {
            report.outcome = RestoreReport::Failed;
            return report;
        }
        report.files.append(name);
        report.outcome = RestoreReport::Restored;
    }
    return report;
}
