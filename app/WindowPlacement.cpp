/*
 * Keeps the main window's rectangle and maximised state in the program's settings, under
 * "geometry" and "maximized" in the group WindowPlacement::Group. Restore reads the kept rectangle
 * and lets WindowGeometry::OnScreens fit it to the screens' current available areas, then sets it
 * and the maximised state again. Keep writes both values.
 */
#include "app/WindowPlacement.h"

#include "app/WindowGeometry.h"
#include "common/ProgramSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

QString Key(const char* name) {
    // Joins the group and the key, such as "window/geometry" for the group "window" and the name
    // "geometry".
    return QStringLiteral("%1/%2").arg(QLatin1String(Group), QLatin1String(name));
}

// The screens' areas, the primary first: a window whose screen has gone goes there.
QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

void Restore(QWidget& window, QSize minimum, int titleHeight) {
    const QSettings settings = ProgramSettings();
    const QRect kept = settings.value(Key("geometry")).toRect();
    const QRect placed = WindowGeometry::OnScreens(kept, ScreenAreas(), minimum, titleHeight);
    // A null rectangle means nothing was kept or there is no screen, and the window keeps its own
    // geometry.
    if (placed.isNull())
        return;
    window.setGeometry(placed);
    // The geometry is set before the window is maximised, so the kept rectangle is the place the
    // window returns to when it is restored.
    if (settings.value(Key("maximized")).toBool())
        window.setWindowState(Qt::WindowMaximized);
}

void Keep(const QRect& geometry, bool maximized) {
    QSettings settings = ProgramSettings();
    settings.setValue(Key("geometry"), geometry);
    settings.setValue(Key("maximized"), maximized);
}

} // namespace WindowPlacement
