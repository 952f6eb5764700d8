/*
 * Turns a settings record into rows for display: for each known key the settings file held, the
 * page title, the control's label and the value as the settings window shows it, all in the chosen
 * language. Looks gives the rows' order and the string IDs; LabelText fetches and tidies each
 * text, and ValueText picks how a value reads from its Shown kind.
 */
#include "settings/SettingsDescription.h"

#include "resources/StringTable.h"
#include "settings/SettingsKeys.h"
#include "settings/TimeZones.h"

#include <string_view>

namespace {

// The settings window's pages, by their titles' string IDs.
constexpr int DateTimePage = 321;
constexpr int VideoPage = 322;
constexpr int AudioPage = 323;
constexpr int RecordingPage = 324;
constexpr int DevicePage = 325;
constexpr int InformationPage = 326;

// AsStored gives the number or text as held; OnOff picks string 333 for nonzero and 334 for zero;
// Zone gives the TimeZones label of the code; Volts gives VoltageText of the value followed by V.
enum class Shown { AsStored, OnOff, Zone, Volts };

// Several keys share a label and differ only by detail, so label 389 with details 390 to 392 gives
// three rows told apart only by the detail.
struct KeyLook {
    std::string_view key;
    int page;
    int label;  // string ID of the control's label
    int detail; // string ID after it (a sensor's axis, a resolution's kind), 0 without
    Shown shown;
};

// Page by page, as the window shows them.
constexpr KeyLook Looks[] = {
    {"vk_date", DateTimePage, 327, 0, Shown::AsStored},
    {"vk_time", DateTimePage, 328, 0, Shown::AsStored},
    {"vk_gps_sync_time", DateTimePage, 459, 0, Shown::OnOff},
    {"vk_gps_timezone", DateTimePage, 462, 0, Shown::Zone},
    {"vk_display_mode", VideoPage, 329, 330, Shown::AsStored},
    {"vk_display_quality", VideoPage, 329, 330, Shown::AsStored},
    {"vk_display_mode_park", VideoPage, 329, 331, Shown::AsStored},
    {"vk_display_quality_park", VideoPage, 329, 331, Shown::AsStored},
    {"vk_local_display", VideoPage, 335, 0, Shown::AsStored},
    {"vk_osd_datetime", VideoPage, 337, 0, Shown::OnOff},
    {"vk_display_brightness", VideoPage, 340, 0, Shown::AsStored},
    {"vk_osd_gps_speed_display", VideoPage, 341, 0, Shown::OnOff},
    {"vk_audio_volume", AudioPage, 344, 0, Shown::AsStored},
    {"vk_audio_enable", AudioPage, 345, 0, Shown::OnOff},
    {"vk_voice_system", AudioPage, 349, 0, Shown::OnOff},
    {"vk_voice_rec_event", AudioPage, 352, 0, Shown::OnOff},
    {"vk_voice_rec_always", AudioPage, 355, 0, Shown::OnOff},
    {"vk_voice_rec_parking", AudioPage, 358, 0, Shown::OnOff},
    {"vk_use_rec_parking_always", RecordingPage, 362, 0, Shown::OnOff},
    {"vk_park_duration_min", RecordingPage, 365, 0, Shown::AsStored},
    {"vk_park_voltage_manual_flag", RecordingPage, 367, 0, Shown::OnOff},
    {"vk_park_voltage", RecordingPage, 370, 0, Shown::Volts},
    {"vk_park_shutdown_voltage", RecordingPage, 371, 0, Shown::Volts},
    {"vk_use_drive_shutdown_voltage", RecordingPage, 463, 0, Shown::OnOff},
    {"vk_limit_space_type", RecordingPage, 373, 0, Shown::AsStored},
    {"vk_limit_space_percent_type", RecordingPage, 374, 0, Shown::AsStored},
    {"vk_wifi_ap_ssid", DevicePage, 381, 0, Shown::AsStored},
    {"vk_wifi_off_timer_sec", DevicePage, 386, 0, Shown::AsStored},
    {"vk_wifi_channel", DevicePage, 387, 0, Shown::AsStored},
    {"vk_gsensor_intensity_always_x", DevicePage, 389, 390, Shown::AsStored},
    {"vk_gsensor_intensity_always_y", DevicePage, 389, 391, Shown::AsStored},
    {"vk_gsensor_intensity_always_z", DevicePage, 389, 392, Shown::AsStored},
    {"vk_gsensor_intensity_parking_x", DevicePage, 393, 394, Shown::AsStored},
    {"vk_gsensor_intensity_parking_y", DevicePage, 393, 395, Shown::AsStored},
    {"vk_gsensor_intensity_parking_z", DevicePage, 393, 396, Shown::AsStored},
    {"vk_led_rec_parking", DevicePage, 400, 0, Shown::OnOff},
    {"vk_gsensor_motionsensitivity", DevicePage, 403, 0, Shown::AsStored},
    {"vk_fw_version", InformationPage, 415, 0, Shown::AsStored},
    {"pcm_version", InformationPage, 417, 0, Shown::AsStored},
    {"vk_build_number", InformationPage, 419, 0, Shown::AsStored},
};

// A label as one line: the window breaks some in two, and some end in " : ".
QString LabelText(quint16 language, int id) {
    // simplified joins a label broken over lines and squeezes runs of spaces, so "Park\n voltage :
    // " becomes "Park voltage :", and the loop then chops it to "Park voltage".
    QString text = StringTable::Lookup(language, id).simplified();
    while (text.endsWith(u':') || text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString StoredText(const SettingsRecord& record, const SettingField& field) {
    // The field is a variant of pointers to members; a text member is returned as it is, any
    // numeric one through QString::number.
    return std::visit(
        [&](auto member) {
            const auto& held = record.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, QString>)
                return held;
            else
                return QString::number(held);
        },
        field);
}

QString ValueText(const SettingsRecord& record, const SettingKey& key, Shown shown,
                  quint16 language) {
    switch (shown) {
    case Shown::OnOff:
        // std::get throws std::bad_variant_access when the field is not an int member, so OnOff
        // and Zone keys must name int fields, and Volts keys double ones.
        return LabelText(language, record.*std::get<int SettingsRecord::*>(key.field) ? 333 : 334);
    case Shown::Zone: {
        const int code = record.*std::get<int SettingsRecord::*>(key.field);
        // The first zone with that code wins; a code no zone has is shown as the stored number.
        for (const TimeZone& zone : TimeZones())
            if (zone.code == code)
                return QString::fromLatin1(zone.label);
        return StoredText(record, key.field);
    }
    case Shown::Volts:
        return QString::fromLatin1(
                   VoltageText(record.*std::get<double SettingsRecord::*>(key.field))) +
               u'V';
    case Shown::AsStored:
        break;
    }
    return StoredText(record, key.field);
}

} // namespace

QList<ShownSetting> DescribeSettings(const SettingsRecord& record, const QSet<QByteArray>& held,
                                     quint16 language) {
    QList<ShownSetting> shown;
    for (const KeyLook& look : Looks) {
        const SettingKey* key = FindSettingKey(look.key);
        // A key missing from the keys table, or one the file never held, gives no row: its reset
        // value was never read from the card.
        if (!key || !held.contains(QByteArray(look.key.data(), qsizetype(look.key.size()))))
            continue;
        QString label = LabelText(language, look.label);
        // A detail follows the label after a comma and a space.
        if (look.detail)
            label += QStringLiteral(", ") + LabelText(language, look.detail);
        // Page titles go through LabelText too, so they lose line breaks and any trailing colon.
        shown.append(
            {LabelText(language, look.page), label, ValueText(record, *key, look.shown, language)});
    }
    return shown;
}
