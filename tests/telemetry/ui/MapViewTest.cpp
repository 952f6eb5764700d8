/*
 * Runs a MapView with a real web engine page loaded from MapPage::PageUrl, with every request
 * outside file, qrc and data blocked, so the page runs as it would offline. Each test gets a new
 * view that is shown and has already loaded the English page. Evaluate and Call spin the event
 * loop until the page answers or PageTimeoutMs runs out. The tests drive MapView through
 * UpdateMapPosition, SetTrack and Navigate, watch its pageLoaded and trackClicked signals, and
 * read back the page's globals (marker, map, trackPoints, trackLayers, pieceLines, currentPiece).
 * Page drawing happens asynchronously, so most checks poll until the expected state appears.
 */
#include "telemetry/ui/MapView.h"

#include "telemetry/display/MapPage.h"
#include "telemetry/ui/WebEngineSandbox.h"
#include "tests/telemetry/display/TelemetryFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Nothing leaves the machine: every request that is not a local file is refused, as when the
// tile server cannot be reached.
class LocalFilesOnly : public QWebEngineUrlRequestInterceptor {
public:
    // qrc and data URLs are let through along with files because they are served without the
    // network. Any other scheme, such as a tile server's http or https, is blocked.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != "file" && scheme != "qrc" && scheme != "data")
            info.block(true);
    }
};

// Bounds every wait on the page. A wait that runs out fails its assertion instead of hanging the
// suite.
constexpr int PageTimeoutMs = 60000;

class MapViewTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any SetUp creates a MapView, so the interceptor is in place
    // before the first page request.
    static void SetUpTestSuite() {
        // The profile is touched before any map view makes its browser.
        AllowWebEngineAsRoot();
        // interceptor is a static member, so the pointer handed to the profile stays valid for the
        // whole suite.
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
    }

    void SetUp() override {
        view = std::make_unique<MapView>(nullptr);
        view->resize(324, 197);
        view->show();
        // The spy is made before Navigate, so a pageLoaded emitted during the load is not missed.
        // The signal's first argument must be true for the test to go on.
        QSignalSpy loaded(view.get(), &MapView::pageLoaded);
        view->Navigate(MapPage::PageUrl(1033));
        ASSERT_TRUE(loaded.wait(PageTimeoutMs));
        ASSERT_TRUE(loaded.first().first().toBool());
    }

    // What the page's script gives for an expression, as JSON.
    QJsonObject Evaluate(const QString& expression) {
        QString json;
        bool answered = false;
        // runJavaScript answers asynchronously through the callback. Wrapping the expression in
        // JSON.stringify brings every result back as text. A result that is not an object, such as
        // the null from "marker && ..." when there is no marker, parses to an empty object, whose
        // lookups read as null.
        qobject_cast<QWebEngineView*>(view->Browser())
            ->page()
            ->runJavaScript("JSON.stringify(" + expression + ")", [&](const QVariant& value) {
                json = value.toString();
                answered = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, PageTimeoutMs));
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

    QString Call(const QString& text) {
        QString result;
        bool answered = false;
        // CallScript reports the script's result as a string. The cases below show it is empty
        // when the call finds no function or no call.
        view->CallScript(text, [&](const QString& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, PageTimeoutMs));
        return result;
    }

    static inline LocalFilesOnly interceptor;
    std::unique_ptr<MapView> view;
};

// Checks that the page has Leaflet and both drawing functions, takes "en" from the 1033 URL, and
// shows exactly one scale control.
TEST_F(MapViewTest, LoadsWithoutNetworkAndShowsAPlainBackground) {
    const QJsonObject page =
        Evaluate("{leaflet: typeof L, drawCurrent: typeof DrawCurrent, drawTrack: typeof DrawTrack,"
                 " language: document.documentElement.lang,"
                 " scale: document.querySelectorAll('.leaflet-control-scale').length,"
                 " offline: document.getElementById('map').classList.contains('offline')}");
    EXPECT_EQ(page["leaflet"].toString(), "object");
    EXPECT_EQ(page["drawCurrent"].toString(), "function");
    EXPECT_EQ(page["drawTrack"].toString(), "function");
    EXPECT_EQ(page["language"].toString(), "en");
    EXPECT_EQ(page["scale"].toInt(), 1);
    // The offline class may appear only after pageLoaded, so it is polled rather than read once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Evaluate("{offline: document.getElementById('map').classList.contains("
                            "'offline')}")["offline"]
                .toBool();
        },
        PageTimeoutMs));
    // Without tiles the map says why, once, and credits no tiles.
    const QJsonObject shown = Evaluate(
        "{notices: Array.from(document.querySelectorAll('.offline-notice'))"
        "   .filter(function (n) { return getComputedStyle(n).display !== 'none'; })"
        "   .map(function (n) { return n.textContent; }),"
        " credits: Array.from(document.querySelectorAll('.leaflet-control-attribution'))"
        "   .filter(function (n) { return getComputedStyle(n).display !== 'none'; }).length}");
    // Exactly one offline notice is visible, with the English text, and every attribution control
    // is hidden.
    EXPECT_EQ(shown["notices"].toArray(),
              QJsonArray{"map tiles need an internet connection; the track is shown without them"});
    EXPECT_EQ(shown["credits"].toInt(), 0);
}

// 500 is before the first fix, so it takes the north-east fix; 1500 takes the south-west one. The
// view's latitude and longitude must change at once, while the page's marker is polled until it
// moves.
TEST_F(MapViewTest, DrawCurrentMovesTheMarker) {
    TelemetryFixture fixture;
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3733.1234,N,12658.5678,E") +
                     TelemetryFixture::Fix(2000, "3733.1234,S,12658.5678,W"));
    const RecordingTelemetry telemetry = fixture.Load();
    for (quint32 position : {500u, 1500u}) {
        view->UpdateMapPosition(telemetry, position);
        const double sign = position < 1000 ? 1 : -1;
        EXPECT_NEAR(view->latitude, sign * 37.552057, 1e-6);
        EXPECT_NEAR(view->longitude, sign * 126.976130, 1e-6);
        QJsonObject marker;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                marker = Evaluate("marker && {lat: marker.getLatLng().lat,"
                                  " lng: marker.getLatLng().lng,"
                                  " shown: map.getBounds().contains(marker.getLatLng())}");
                return std::abs(marker["lat"].toDouble() - sign * 37.552057) < 1e-6;
            },
            PageTimeoutMs))
            << position;
        EXPECT_NEAR(marker["lng"].toDouble(), sign * 126.976130, 1e-6);
        // The marker must lie inside the map's visible bounds after the move.
        EXPECT_TRUE(marker["shown"].toBool());
    }
}

// Join answers with each argument's type and value, so the checks show both what CallScript passed
// and whether it arrived as a string.
TEST_F(MapViewTest, CallScriptPassesTheTokensInOrderAndNothingElse) {
    Evaluate("{set: !!(window.Join = function () {"
             " return Array.prototype.map.call(arguments, function (a) {"
             " return typeof a + ':' + a; }).join('|'); })}");
    EXPECT_EQ(Call("javascript:Join('126.976130', '37.552057','9')"),
              "string:126.976130|string:37.552057|string:9");
    // An unknown function and text without a call both give an empty result, not an error.
    EXPECT_EQ(Call("javascript:Missing(1)"), "");
    // Text after the closing parenthesis still becomes tokens, so "//" reaches Join as its own
    // argument between a and b.
    EXPECT_EQ(Call("javascript:Join (a)//(b)"), "string:a|string://|string:b");
    EXPECT_EQ(Call(""), "");
    EXPECT_EQ(Call("Join x y"), "");
    // A token is never code: this reaches Join as text.
    EXPECT_EQ(Call("javascript:Join(window.Hit=1)"), "string:window.Hit=1");
    // Proves the token was not run as code, because window.Hit was never set.
    EXPECT_EQ(Evaluate("{hit: typeof window.Hit}")["hit"].toString(), "undefined");
}

// The fix at 2000 ms sits at 3733.1000 N, 12658.1000 E, which is 37.551667, 126.968333 in decimal
// degrees. The click at 37.5516, 126.9683 is nearest to it, so trackClicked must carry 2000.
TEST_F(MapViewTest, DrawsTheTrackAndSeeksFromAClickOnIt) {
    TelemetryFixture fixture;
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3733.0000,N,12658.0000,E") +
                     TelemetryFixture::Fix(2000, "3733.1000,N,12658.1000,E") +
                     TelemetryFixture::Fix(3000, "3733.2000,N,12658.3000,E"));
    view->SetTrack(fixture.Load().Fixes());
    QJsonObject track;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            track = Evaluate("{points: trackPoints.length,"
                             " paths: document.querySelectorAll('path.leaflet-interactive').length,"
                             " fitted: !!track && map.getBounds().contains(track.getBounds())}");
            return track["points"].toInt() == 3;
        },
        PageTimeoutMs));
    // The line, its wide twin for clicks, the start and the end.
    EXPECT_EQ(track["paths"].toInt(), 4);
    EXPECT_TRUE(track["fitted"].toBool());

    QSignalSpy clicked(view.get(), &MapView::trackClicked);
    // Only the layers with opacity 0, the invisible wide twin, receive the click, as a user's
    // click on the line would.
    Evaluate("{clicked: trackLayers.getLayers().filter(function (l) {"
             " return l.options.opacity === 0; }).map(function (l) {"
             " l.fire('click', {latlng: L.latLng(37.5516, 126.9683)}); return true; }).length}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, PageTimeoutMs));
    EXPECT_EQ(clicked.first().first().toLongLong(), 2000);

    // A page loaded again gets the track again.
    QSignalSpy loaded(view.get(), &MapView::pageLoaded);
    // Loading the Japanese page drops the page's state, yet the view must draw the same three
    // points again and the page must say "ja".
    view->Navigate(MapPage::PageUrl(1041));
    ASSERT_TRUE(loaded.wait(PageTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Evaluate("{points: trackPoints.length}")["points"].toInt() == 3; },
        PageTimeoutMs));
    EXPECT_EQ(Evaluate("{language: document.documentElement.lang}")["language"].toString(), "ja");
}

// The later recording's fixes sit 60000 ms into the trip. The current piece is drawn with weight 4
// and the others with weight 3.
TEST_F(MapViewTest, ATripsPiecesShareTheViewAndTheNextRecordingOnlyChangesTheStrongOne) {
    TelemetryFixture fixture;
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3733.0000,N,12658.0000,E") +
                     TelemetryFixture::Fix(2000, "3733.1000,N,12658.1000,E"));
    const QList<GpsFix> fixes = fixture.Load().Fixes();
    TelemetryFixture later;
    later.WriteGps(TelemetryFixture::Fix(500, "3733.2000,N,12658.3000,E") +
                   TelemetryFixture::Fix(1500, "3733.3000,N,12658.4000,E"));
    const QList<MapScript::TrackPiece> trip{{fixes, 0}, {later.Load().Fixes(), 60000}};
    view->SetTrack(trip, 0);
    const QString state = "{points: trackPoints.length, current: currentPiece,"
                          " strong: pieceLines.map(function (l) { return l.options.weight; }),"
                          " centre: map.getCenter().lat + ',' + map.getCenter().lng}";
    QJsonObject drawn;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            drawn = Evaluate(state);
            return drawn["points"].toInt() == 4;
        },
        PageTimeoutMs));
    EXPECT_EQ(drawn["strong"].toArray(), QJsonArray({4, 3}));
    // The map is panned by hand so the next check can show that changing the current piece does
    // not refit the view.
    Evaluate("{moved: (map.panBy([40, 30], {animate: false}), true)}");
    const QString centre = Evaluate(state)["centre"].toString();

    view->SetTrack(trip, 1);
    QJsonObject next;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            next = Evaluate(state);
            return next["current"].toInt() == 1;
        },
        PageTimeoutMs));
    EXPECT_EQ(next["strong"].toArray(), QJsonArray({3, 4}));
    EXPECT_EQ(next["centre"].toString(), centre) << "the view stays where the user left it";

    // A click near the later piece asks for the time on the trip.
    QSignalSpy clicked(view.get(), &MapView::trackClicked);
    // 37.5551, 126.9733 is nearest the later piece's fix at 1500 ms (3733.3000 N, 12658.4000 E).
    // Adding the piece's 60000 gives 61500.
    Evaluate("{clicked: trackLayers.getLayers().filter(function (l) {"
             " return l.options.opacity === 0; }).map(function (l) {"
             " l.fire('click', {latlng: L.latLng(37.5551, 126.9733)}); return true; }).length}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, PageTimeoutMs));
    EXPECT_EQ(clicked.first().first().toLongLong(), 61500);
}

} // namespace
