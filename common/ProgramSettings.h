#pragma once

#include <QSettings>

// The program's own choices (language, which events to find, the folders last chosen), in
// ~/.config/karvenna/.
inline QSettings ProgramSettings() {
    return QSettings(QStringLiteral("karvenna"), QStringLiteral("karvenna"));
}
