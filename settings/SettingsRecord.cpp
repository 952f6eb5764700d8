/*
 * Turns a SettingsRecord into the device's settings file and writes it. Write first runs
 * CheckWritable. FileText then builds one name=value line per key, in SettingsKeys order, each
 * ended by CR LF. Write then makes the target's last folder and writes the whole text at once.
 * Each key follows its KeyRule: some are left out when empty or when GPS time sync is off, the
 * password is stored encoded, and two flag keys are written as 1. After a successful write with a
 * password, the record marks the password as encoded.
 */
#include "settings/SettingsRecord.h"

#include "common/LogCategories.h"
#include "common/NativePath.h"
#include "common/WholeFileWriter.h"
#include "settings/SettingsKeys.h"
#include "settings/WifiPassword.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The file is 8-bit text that the device reads line by line.
bool Writable(const QString& text) {
    // Latin-1 is the file's 8-bit set, so a character above 0xFF could not survive toLatin1, and a
    // newline would split one value into two lines.
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() > 0xFF || c == QLatin1Char('\n'); });
}

bool AllTextsWritable(const SettingsRecord& record) {
    // Only the fields held as QString are checked here; number fields are formatted by ValueText.
    for (const SettingKey& key : SettingsKeys())
        if (auto text = std::get_if<QString SettingsRecord::*>(&key.field))
            if (!Writable(record.*(*text)))
                return false;
    // The length has its own answer; a NUL would end the decoded password early.
    return !record.vk_wifi_ap_pwd.contains(QChar(0));
}

QByteArray ValueText(const SettingsRecord& record, const SettingField& field) {
    if (auto text = std::get_if<QString SettingsRecord::*>(&field))
        return (record.*(*text)).toLatin1();
    if (auto number = std::get_if<int SettingsRecord::*>(&field))
        return QByteArray::number(record.*(*number));
    // Any field that is neither text nor int is taken as a double and formatted by VoltageText;
    // std::get throws if the variant holds another alternative.
    return VoltageText(record.*std::get<double SettingsRecord::*>(field));
}

// The file's lines, or nothing when the password cannot be encoded.
std::optional<QByteArray> FileText(const SettingsRecord& record) {
    QByteArray file;
    for (const SettingKey& key : SettingsKeys()) {
        QByteArray value;
        switch (key.rule) {
        case KeyRule::Plain:
        case KeyRule::ReadAsFraction:
        case KeyRule::DeviceText:
            value = ValueText(record, key.field);
            break;
        case KeyRule::OmittedWhenEmpty:
            value = ValueText(record, key.field);
            if (value.isEmpty())
                continue;
            break;
        case KeyRule::OmittedUnlessSync:
            // The zone key is written only when GPS time sync is exactly 1.
            if (record.vk_gps_sync_time != 1)
                continue;
            value = ValueText(record, key.field);
            break;
        case KeyRule::Password: {
            if (record.vk_wifi_ap_pwd.isEmpty())
                continue;
            const std::optional<QString> encoded = EncodeWifiPassword(record.vk_wifi_ap_pwd);
            // A failed encoding stops the whole file rather than letting it be written without the
            // password.
            if (!encoded)
                return std::nullopt;
            value = encoded->toLatin1();
            break;
        }
        case KeyRule::PasswordFlag:
            if (record.vk_wifi_ap_pwd.isEmpty())
                continue;
            value = "1";
            break;
        case KeyRule::UpdateFlag:
            value = "1";
            break;
        }
        // Each line reads name=value with CR LF, so an int field holding 6 gives the key's name
        // followed by "=6\r\n".
        file += QByteArray(key.name.data(), qsizetype(key.name.size())) + '=' + value + "\r\n";
    }
    return file;
}

} // namespace

int SettingsRecord::CheckWritable() const {
    // Length is checked before characters, so an over-long password reports PasswordTooLong even
    // if it also holds a character the file cannot take.
    if (vk_wifi_ap_pwd.size() > MaxStoredWifiPasswordLength)
        return SettingsWriteResult::PasswordTooLong;
    if (!AllTextsWritable(*this))
        return SettingsWriteResult::TextNotWritable;
    return SettingsWriteResult::Written;
}

int SettingsRecord::Write(const QString& path, QString* failure) {
    // A failed check returns before the file is touched and leaves `failure` unset.
    if (const int check = CheckWritable(); check != SettingsWriteResult::Written) {
        if (check == SettingsWriteResult::TextNotWritable)
            qCInfo(lcSettings, "not written to %s: a text holds a character the file cannot",
                   qUtf8Printable(path));
        return check;
    }
    const auto cannotWrite = [failure](const QString& why) {
        qCInfo(lcSettings, "%s", qUtf8Printable(why));
        if (failure)
            *failure = why;
        return SettingsWriteResult::CannotWrite;
    };
    const std::optional<QByteArray> text = FileText(*this);
    if (!text)
        return cannotWrite(QStringLiteral("cannot form the settings of %1").arg(path));

    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Only the last folder is made, and one that already exists is accepted; a path with no slash,
    // or with its only slash at the start, skips this step.
    if (slash > 0) {
        const QString folder = path.left(slash);
        if (::mkdir(NativePath(folder).constData(), 0777) != 0 && errno != EEXIST)
            return cannotWrite(
                QStringLiteral("cannot make the folder %1: %2")
                    .arg(DisplayName(folder), QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (const Result<void> written = WriteWholeFile(path, *text); !written)
        return cannotWrite(written.Reason());
    // Set only after a successful write, so a failed write leaves the record's flag as it was.
    if (!vk_wifi_ap_pwd.isEmpty())
        vk_wifi_ap_pwd_encript = 1;
    return SettingsWriteResult::Written;
}
