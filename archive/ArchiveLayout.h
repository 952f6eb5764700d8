#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Where the archive keeps what, laid out so that a person finds a drive without the program:
// VEHICLE/YYYY-MM-DD/NAME (the camera's date), a second version of a name in a folder of its
// own beside it (VEHICLE/YYYY-MM-DD/version-2/NAME), so that its name and its telemetry's stay the
// camera's. The index, index.sqlite, lies at the top; it can be rebuilt from the folders.
inline const QString IndexFileName = QStringLiteral("index.sqlite");
// In each vehicle's folder: its name, its cards and its holds, which the files cannot tell.
inline const QString VehicleFileName = QStringLiteral("vehicle.json");
// Recordings whose name tells no date.
inline const QString UndatedFolderName = QStringLiteral("undated");
inline const QString VersionFolderPrefix = QStringLiteral("version-");
inline const QString DefaultVehicleName = QStringLiteral("Car 1");

// The settings key of the folder the user chose for the archive.
inline const QString ArchiveFolderKey = QStringLiteral("archive/folder");

// The folder the user chose, else the user's videos folder's "Karvenna".
QString DefaultArchiveFolder();

// Why a vehicle name cannot be one (empty, too long, a control character); empty when it can.
QString VehicleNameError(const QString& name);
// The folder of a vehicle: its name, with '/' and a leading '.' written as '_'.
QString VehicleFolderName(const QString& name);

// Where a recording lies inside its vehicle's folder: "YYYY-MM-DD/NAME", or
// "YYYY-MM-DD/version-N/NAME" from the second version on.
QString PlaceInVehicle(const QDateTime& start, const QString& name, int version);

// A path inside a vehicle's folder read back: its day folder, version and name; nullopt for a
// path the archive does not lay out.
struct PlaceParts {
    QString day;
    int version = 1;
    QString name;
};
std::optional<PlaceParts> ParsePlaceInVehicle(const QString& place);
