/*
 * Fills one of the two settings slots from a settings file on the card: the file is read whole,
 * parsed line by line into the slot's record, and an encoded Wi-Fi password decoded last.
 */
#include "settings/CardSettings.h"

#include "common/LogCategories.h"
#include "common/WholeFileReader.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/WifiPassword.h"

int CardSettings::Read(SettingsSlot slot, const QString& path, QSet<QByteArray>* keysHeld) {
    SettingsRecord& record = Record(slot);
    record.Reset();
    // Read whole before anything is taken from it: a card pulled part-way must not pass half a
    // configuration off as the device's.
    Result<QByteArray> bytes = ReadWholeFile(path, SettingsFileLimit);
    if (!bytes) {
        qCInfo(lcSettings, "%s", qUtf8Printable(bytes.Reason()));
        return SettingsReadResult::CannotRead;
    }
    for (QByteArray& line : bytes->split('\n')) {
        // Drops the carriage return of files written with CRLF line ends, before the line is
        // parsed.
        if (line.endsWith('\r'))
            line.chop(1);
        ParseSettingLine(std::string_view(line.constData(), size_t(line.size())), record);
        // Only a key before an '=' that is not the line's first character, and known to
        // FindSettingKey, counts as held.
        if (const qsizetype equals = line.indexOf('='); keysHeld && equals > 0)
            if (FindSettingKey(std::string_view(line.constData(), size_t(equals))))
                keysHeld->insert(line.left(equals));
    }
    if (record.vk_wifi_ap_pwd_encript == 1 && !record.vk_wifi_ap_pwd.isEmpty()) {
        const std::optional<QString> password = DecodeWifiPassword(record.vk_wifi_ap_pwd);
        record.vk_wifi_ap_pwd = password.value_or(QString());
        // The slot keeps every other field read; only the password ends up empty.
        if (!password) {
            qCInfo(lcSettings, "%s: the encoded Wi-Fi password does not decode",
                   qUtf8Printable(path));
            return SettingsReadResult::PasswordUndecodable;
        }
    }
    return SettingsReadResult::Read;
}
