/*
 * Hosts the map page in a browser widget created on the first Navigate, made by a separately
 * loaded module; when the module cannot supply one, a message label stands in its place. The
 * browser's load callbacks keep m_loaded, and the track is sent only while it is true: a track set
 * before the page finishes is kept in m_trackSource and sent from loadFinished. Playback positions
 * reach the page through CallScript, and clicks on the track come back as trackClicked.
 */
#include "telemetry/ui/MapView.h"

#include "common/LogCategories.h"
#include "telemetry/display/MapScript.h"
#include "telemetry/ui/MapBrowser.h"
#include "telemetry/ui/MapBrowserLoader.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVariant>

MapView::MapView(QWidget* parent) : QWidget(parent) {}

bool MapView::CreateBrowser() {
    const MapBrowserModule& module = LoadMapBrowserModule();
    // No factory means the module offers no browser; the error text says why, and Navigate then
    // reports a failed load.
    if (!module.factory) {
        ShowBrowserError(module.error);
        return false;
    }
    QWidget* top = window();
    // The position is read before the browser exists, because creating it makes the window anew.
    const QPoint kept = top->pos();
    // loadStarted clears m_loaded so nothing is sent into a page that is still coming;
    // loadFinished sends the kept track before telling listeners the page is up.
    m_browser = module.factory->Create(
        this, {.loadStarted = [this] { m_loaded = false; },
               .loadFinished =
                   [this](bool ok) {
                       m_loaded = ok;
                       SendTrack();
                       emit pageLoaded(ok);
                   },
               .seekRequested = [this](qint64 offsetMs) { emit trackClicked(offsetMs); }});
    m_browser->Widget()->setGeometry(rect());
    m_browser->Widget()->show();
    // The browser draws through OpenGL, so Qt makes the window anew for it, and a window made
    // anew lands where the window manager puts it. Preparing an OpenGL window from the start
    // would cost every picture of playback a trip through OpenGL, map or not.
    top->move(kept);
    return true;
}

void MapView::ShowBrowserError(const QString& error) {
    qCWarning(lcTelemetry, "The map cannot be shown: %s", qUtf8Printable(error));
    // Any QLabel child means the message is already shown, so repeated failures add no second
    // label.
    if (findChild<QLabel*>())
        return;
    auto* label = new QLabel(tr("The map cannot be shown: %1").arg(error), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(rect());
    label->show();
}

void MapView::Navigate(const QUrl& url) {
    // The browser is made only when a page is first needed; on failure listeners still get a
    // finished load, with false.
    if (!m_browser && !CreateBrowser()) {
        emit pageLoaded(false);
        return;
    }
    m_browser->Load(url);
}

QWidget* MapView::Browser() const {
    return m_browser ? m_browser->Widget() : nullptr;
}

void MapView::CallScript(const QString& text, std::function<void(const QString&)> result) {
    const MapScript::ScriptCall call = MapScript::ParseScriptCall(text);
    // Without a page there is no document to call into.
    if (text.isEmpty() || call.function.isEmpty() || !m_browser) {
        if (result)
            result(QString());
        return;
    }
    m_browser->RunScript(MapScript::CallSource(call), [result](const QVariant& value) {
        if (result)
            result(value.toString());
    });
}

void MapView::UpdateMapPosition(const RecordingTelemetry& telemetry, quint32 positionMs) {
    const std::optional<int> index = MapScript::MapFixIndex(telemetry, positionMs);
    if (!index)
        return;
    const GpsFix& fix = telemetry.Fixes()[*index];
    CallScript(MapScript::DrawCurrentText(fix));
    // Stored after the draw call, in decimal degrees; a position without a map fix leaves both
    // unchanged.
    latitude = MapScript::DecimalDegrees(fix.latitude);
    longitude = MapScript::DecimalDegrees(fix.longitude);
}

void MapView::SetTrack(const QList<GpsFix>& fixes) {
    // The fixes as a single piece, selected as the current one.
    SetTrack({{fixes, 0}}, 0);
}

void MapView::SetTrack(const QList<MapScript::TrackPiece>& pieces, int current) {
    // Comparing with the stored pieces decides how much the page must redraw.
    const bool samePieces = pieces == m_pieces;
    m_pieces = pieces;
    // The source is rebuilt every time, so a later loadFinished also sends the latest current
    // piece.
    m_trackSource = MapScript::TrackSource(pieces, current);
    // Unchanged pieces only switch the current one; m_loaded being true implies m_browser, since
    // only its callback sets it.
    if (!samePieces)
        SendTrack();
    else if (m_loaded)
        m_browser->RunScript(MapScript::CurrentPieceSource(current), {});
}

void MapView::SendTrack() {
    // Before the page has loaded this does nothing; loadFinished calls it again.
    if (m_loaded)
        m_browser->RunScript(m_trackSource, {});
}

void MapView::resizeEvent(QResizeEvent* event) {
    // The browser widget or the error label fills the whole view.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(QRect(QPoint(), event->size()));
}
