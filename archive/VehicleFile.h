#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A card as the archive tells it from others.
struct CardIdentity {
    QString uuid;  // the volume's UUID, where the drive layer knows it
    QString label; // the volume's label
    // Its UUID, else its label; empty when neither is known, and the card is not remembered.
    QString Key() const;
    bool operator==(const CardIdentity&) const = default;
};

// What a vehicle's folder keeps beside its recordings (vehicle.json), which the files themselves
// cannot tell: the vehicle's name as the user wrote it, the cards imported for it and the
// recordings held (by their place in the folder, "YYYY-MM-DD/NAME").
struct VehicleRecord {
    QString name;
    QList<CardIdentity> cards;
    QStringList holds;
    bool operator==(const VehicleRecord&) const = default;
};

// Writes the file whole (common/WholeFileWriter); empty on success, else why not.
QString WriteVehicleFile(const QString& path, const VehicleRecord& record);
// Nullopt with the reason in `error` when the file is missing or is not such a file.
std::optional<VehicleRecord> ReadVehicleFile(const QString& path, QString& error);
