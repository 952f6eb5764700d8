#pragma once

#include "archive/VehicleFile.h"

#include <QString>
#include <optional>

class Archive;

// The vehicle of that name, made with its folder and its vehicle.json when it is new; nullopt
// with the reason in `error` when the name cannot be one or its folder belongs to another.
std::optional<qint64> EnsureVehicle(Archive& archive, const QString& name, QString& error);

// The name of the vehicle the card was last imported for; empty when none.
QString VehicleOfCard(Archive& archive, const CardIdentity& card);

// Remembers the card as the vehicle's (in the index and in vehicle.json): the card's id, or
// nullopt for a card without identity. Sets `error` when it cannot be remembered.
std::optional<qint64> AttachCard(Archive& archive, const CardIdentity& card, qint64 vehicleId,
                                 QString& error);

// Writes the vehicle's vehicle.json from the index: its name, cards and holds. Empty on
// success, else why not.
QString UpdateVehicleFile(Archive& archive, qint64 vehicleId);
