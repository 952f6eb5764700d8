#pragma once

#include "settings/SettingsRecord.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// A key of a settings file as the settings window shows it: its page, its label and its value.
struct ShownSetting {
    QString page;  // "Video Settings"
    QString label; // "Display Date/Time"
    QString value; // "ON"
};

// The keys a file held (`held`, as CardSettings::Read gives them) in the settings window's
// words, page by page as the window shows them, in `language` (a StringTable language): a switch
// reads ON or OFF, a time zone its GMT offset, a voltage its volts; a key the window shows as an
// entry of a list keeps its stored number. The Wi-Fi password and the file's own flags are left
// out: they tell nothing of how the camera filmed.
QList<ShownSetting> DescribeSettings(const SettingsRecord& record, const QSet<QByteArray>& held,
                                     quint16 language);
