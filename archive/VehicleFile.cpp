/*
 * Writes a VehicleRecord as vehicle.json and reads it back, and gives a card the key it is
 * remembered by. Writing goes through the whole-file writer with the name, each card's uuid and
 * label, and the holds. Reading accepts any JSON object with a string name and takes what cards
 * and holds it can.
 */
#include "archive/VehicleFile.h"

#include "common/NativePath.h"
#include "common/WholeFileReader.h"
#include "common/WholeFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A vehicle with every recording of years held is still far below.
constexpr qint64 VehicleFileLimit = qint64(64) << 20;

} // namespace

QString CardIdentity::Key() const {
    // UUID before label, with prefixes that keep a UUID and a label of the same text apart: {uuid
    // "A1", label "CAM"} gives "uuid:A1", and a label alone gives "label:CAM".
    if (!uuid.isEmpty())
        return QStringLiteral("uuid:") + uuid;
    if (!label.isEmpty())
        return QStringLiteral("label:") + label;
    return {};
}

QString WriteVehicleFile(const QString& path, const VehicleRecord& record) {
    QJsonArray cards;
    for (const CardIdentity& card : record.cards)
        cards.append(QJsonObject{{"uuid", card.uuid}, {"label", card.label}});
    const QJsonObject object{{"name", record.name},
                             {"cards", cards},
                             {"holds", QJsonArray::fromStringList(record.holds)}};
    return WriteWholeFile(path, QJsonDocument(object).toJson()).Reason();
}

std::optional<VehicleRecord> ReadVehicleFile(const QString& path, QString& error) {
    const Result<QByteArray> bytes = ReadWholeFile(path, VehicleFileLimit);
    // A missing file, or one over the limit, fails with the reader's reason.
    if (!bytes) {
        error = bytes.Reason();
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parse);
    const QJsonObject object = document.object();
    // Text that is not a JSON object, or an object without a string name, fails with one message;
    // the parser's own detail is not passed on.
    if (!document.isObject() || !object.value("name").isString()) {
        error = QStringLiteral("%1 names no vehicle").arg(DisplayName(path));
        return std::nullopt;
    }
    VehicleRecord record{object.value("name").toString(), {}, {}};
    // A card's uuid or label that is missing or not a string reads as empty.
    for (const QJsonValue card : object.value("cards").toArray())
        record.cards.append({card["uuid"].toString(), card["label"].toString()});
    // Holds that are not strings are dropped.
    for (const QJsonValue hold : object.value("holds").toArray())
        if (hold.isString())
            record.holds.append(hold.toString());
    return record;
}
