/*
 * Builds the archive's folder paths from vehicle names, dates and versions, reads such paths back,
 * and picks the archive folder. PlaceInVehicle and ParsePlaceInVehicle share one layout: the day
 * folder or "undated", a version folder from version 2 on, then the name.
 */
#include "archive/ArchiveLayout.h"

#include "common/ProgramSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace {

constexpr int LongestVehicleName = 100;
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

// The name must be a real date in yyyy-MM-dd form, so "2013-02-30" is refused.
bool IsDayFolder(const QString& name) {
    return name == UndatedFolderName || QDate::fromString(name, DayFormat).isValid();
}

} // namespace

QString DefaultArchiveFolder() {
    const QString chosen = ProgramSettings().value(ArchiveFolderKey).toString();
    if (!chosen.isEmpty())
        return chosen;
    // When no videos folder is known, the home folder's "Videos" is used.
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QDir::homePath() + QStringLiteral("/Videos");
    return videos + QStringLiteral("/Karvenna");
}

QString VehicleNameError(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("a vehicle needs a name");
    if (name.size() > LongestVehicleName)
        return QStringLiteral("a vehicle's name has at most %1 characters").arg(LongestVehicleName);
    // Surrogates are tested one code unit at a time, so any character outside the Basic
    // Multilingual Plane is refused too.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            return QStringLiteral("a vehicle's name holds no control characters");
    return {};
}

QString VehicleFolderName(const QString& name) {
    // Only the first character is changed for a leading dot: ".car/1" becomes "_car_1".
    QString folder = name;
    folder.replace(u'/', u'_');
    if (folder.startsWith(u'.'))
        folder[0] = u'_';
    return folder;
}

QString PlaceInVehicle(const QDateTime& start, const QString& name, int version) {
    // An invalid start goes to "undated". For example, version 3 on 21 May 2013 gives
    // "2013-05-21/version-3/NAME".
    QString place = start.isValid() ? start.toString(DayFormat) : UndatedFolderName;
    if (version > 1)
        place += u'/' + VersionFolderPrefix + QString::number(version);
    return place + u'/' + name;
}

std::optional<PlaceParts> ParsePlaceInVehicle(const QString& place) {
    const QStringList parts = place.split(u'/');
    if ((parts.size() != 2 && parts.size() != 3) || !IsDayFolder(parts.first()) ||
        parts.last().isEmpty())
        return std::nullopt;
    PlaceParts parsed{parts.first(), 1, parts.last()};
    if (parts.size() == 3) {
        if (!parts[1].startsWith(VersionFolderPrefix))
            return std::nullopt;
        bool ok = false;
        parsed.version = parts[1].mid(VersionFolderPrefix.size()).toInt(&ok);
        // Writing the number back must give the same folder, so "version-02" and "version-+2" are
        // refused, as is "version-1", since a first version has no folder.
        if (!ok || parsed.version < 2 ||
            parts[1] != VersionFolderPrefix + QString::number(parsed.version))
            return std::nullopt;
    }
    return parsed;
}
