/*
 * Keeps the index's vehicles and cards in step with the vehicle file in each vehicle folder.
 * EnsureVehicle finds a vehicle by name or creates its folder, file and row. AttachCard assigns a
 * card to a vehicle, then has UpdateVehicleFile rewrite the file of the vehicle that gains it and
 * of any that loses it. UpdateVehicleFile rebuilds a file wholly from the index's cards and held
 * recordings.
 */
#include "archive/ArchiveVehicles.h"

#include "archive/Archive.h"
#include "archive/ArchiveLayout.h"
#include "common/NativePath.h"

#include <QDir>

namespace {

QString VehicleFilePath(Archive& archive, const QString& folder) {
    return archive.PathOf(folder + u'/' + VehicleFileName);
}

} // namespace

std::optional<qint64> EnsureVehicle(Archive& archive, const QString& name, QString& error) {
    ArchiveIndex& index = archive.Index();
    const QVariant known = index.Value("SELECT id FROM vehicles WHERE name = ?", {name});
    // A name the index already knows returns its id with no check of folder or file.
    if (known.isValid())
        return known.toLongLong();
    if (error = VehicleNameError(name); !error.isEmpty())
        return std::nullopt;
    const QString folder = VehicleFolderName(name);
    // The folder made from the name may already belong to another vehicle, either in the index or
    // in the file on disk; the index's owner is preferred, and a folder with no owner or the same
    // name is taken.
    const QVariant owner =
        index.Value("SELECT name FROM vehicles WHERE folder = ?", {NameBytes(folder)});
    QString unread;
    const std::optional<VehicleRecord> onDisk =
        ReadVehicleFile(VehicleFilePath(archive, folder), unread);
    const QString other = owner.isValid() ? owner.toString() : onDisk ? onDisk->name : QString();
    if (!other.isEmpty() && other != name) {
        error = QStringLiteral("the folder %1 of the archive belongs to the vehicle \"%2\"")
                    .arg(DisplayName(folder), other);
        return std::nullopt;
    }
    if (!QDir().mkpath(archive.PathOf(folder))) {
        error =
            QStringLiteral("cannot make the folder %1").arg(DisplayName(archive.PathOf(folder)));
        return std::nullopt;
    }
    // The file first: a vehicle the index knows always has its name beside its recordings.
    VehicleRecord record = onDisk.value_or(VehicleRecord{name, {}, {}});
    if (!onDisk)
        if (error = WriteVehicleFile(VehicleFilePath(archive, folder), record); !error.isEmpty())
            return std::nullopt;
    if (!index.Run("INSERT INTO vehicles (name, folder) VALUES (?, ?)",
                   {name, NameBytes(folder)})) {
        error = index.Error();
        return std::nullopt;
    }
    return index.Value("SELECT id FROM vehicles WHERE name = ?", {name}).toLongLong();
}

QString VehicleOfCard(Archive& archive, const CardIdentity& card) {
    // A card without a key gives an empty name, as does a card the index does not know, since an
    // invalid QVariant converts to an empty string.
    if (card.Key().isEmpty())
        return {};
    return archive.Index()
        .Value("SELECT vehicles.name FROM cards JOIN vehicles ON vehicles.id = cards.vehicle_id "
               "WHERE cards.identity = ?",
               {card.Key()})
        .toString();
}

std::optional<qint64> AttachCard(Archive& archive, const CardIdentity& card, qint64 vehicleId,
                                 QString& error) {
    // A card without a key is never stored: nullopt, with error left unchanged.
    if (card.Key().isEmpty())
        return std::nullopt;
    ArchiveIndex& index = archive.Index();
    const QVariant before =
        index.Value("SELECT vehicle_id FROM cards WHERE identity = ?", {card.Key()});
    // Already on this vehicle: the stored id is returned and no file is rewritten.
    if (before.isValid() && before.toLongLong() == vehicleId)
        return index.Value("SELECT id FROM cards WHERE identity = ?", {card.Key()}).toLongLong();
    // The upsert moves an existing card and updates its label but keeps its stored uuid.
    if (!index.Run("INSERT INTO cards (identity, uuid, label, vehicle_id) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (identity) DO UPDATE SET vehicle_id = excluded.vehicle_id, "
                   "label = excluded.label",
                   {card.Key(), card.uuid, card.label, vehicleId})) {
        error = index.Error();
        return std::nullopt;
    }
    // For a card moved from vehicle 3 to 5, the file of 5 is written, then that of 3; a new card
    // leaves before invalid, so only one file is written.
    for (const QVariant& vehicle : {QVariant(vehicleId), before})
        if (vehicle.isValid())
            if (error = UpdateVehicleFile(archive, vehicle.toLongLong()); !error.isEmpty())
                return std::nullopt;
    return index.Value("SELECT id FROM cards WHERE identity = ?", {card.Key()}).toLongLong();
}

QString UpdateVehicleFile(Archive& archive, qint64 vehicleId) {
    ArchiveIndex& index = archive.Index();
    std::optional<QSqlQuery> vehicle =
        index.Run("SELECT name, folder FROM vehicles WHERE id = ?", {vehicleId});
    if (!vehicle || !vehicle->next())
        return index.Error();
    VehicleRecord record{vehicle->value(0).toString(), {}, {}};
    const QString folder = NameFromBytes(vehicle->value(1));
    std::optional<QSqlQuery> cards = index.Run(
        "SELECT uuid, label FROM cards WHERE vehicle_id = ? ORDER BY identity", {vehicleId});
    std::optional<QSqlQuery> holds = index.Run(
        "SELECT path FROM recordings WHERE vehicle_id = ? AND held = 1 ORDER BY path", {vehicleId});
    if (!cards || !holds)
        return index.Error();
    while (cards->next())
        record.cards.append({cards->value(0).toString(), cards->value(1).toString()});
    while (holds->next())
        record.holds.append(NameFromBytes(holds->value(0)).mid(folder.size() + 1));
    return WriteVehicleFile(VehicleFilePath(archive, folder), record);
}
