/*
 * Tests the main window's map pane on a copy of a made card whose middle recording has lost its
 * .gps file. SetUp removes that file before the base fixture's SetUp runs. OpenPaused brings a row
 * up paused with its telemetry in place. ExpectLayout checks the window against one of three
 * Layout records, chosen by MapViewState: hidden, pane or enlarged. The tests walk the map buttons
 * between these states, check that the recording without fixes is refused, and check that the
 * graph and speed readout follow the playback position.
 */
#include "skin/BitmapIds.h"
#include "skin/SkinBitmaps.h"
#include "telemetry/display/GSensorGraph.h"
#include "telemetry/display/SpeedReadout.h"
#include "telemetry/ui/GSensorGraphView.h"
#include "telemetry/ui/MapView.h"
#include "telemetry/ui/SpeedDigitsView.h"
#include "tests/app/CardWindowFixture.h"
#include "tests/support/MessageBoxes.h"

namespace {

// Three recordings of two seconds; the second has no .gps file. The map page is never loaded
// here (no connection): its own test drives the browser.
class MapWindow : public CardWindowFixture {
protected:
    MapWindow()
        : CardWindowFixture({.card = CardWindowSetup::CopyOfMadeCard, .perDay = 3, .seconds = 2}) {}

    void SetUp() override {
        QDir recordings(CardRoot() + "Recordings");
        // QDir::Name sorts the three .gps files, so index 1 is the middle recording's; a failed
        // ASSERT here returns before the base SetUp is called.
        const QStringList gps = recordings.entryList({"*.gps"}, QDir::Files, QDir::Name);
        ASSERT_EQ(gps.size(), 3);
        ASSERT_TRUE(QFile::remove(recordings.filePath(gps[1])));
        CardWindowFixture::SetUp();
    }

    GSensorGraphView* Graph() const { return window->findChild<GSensorGraphView*>(); }
    SpeedDigitsView* Speed() const { return window->findChild<SpeedDigitsView*>(); }
    // Opens a row, paused, with its telemetry loaded.
    void OpenPaused(int row) {
        DoubleClickRow(row);
        // DoubleClickRow starts the row running, so this click pauses it.
        Click(ControlId::PlayPause);
        ASSERT_EQ(State(), GraphState::Paused);
        // The telemetry is loaded by a queued call.
        QCoreApplication::processEvents();
    }

    struct Layout {
        int state;
        QRect list, map, enlarge, pane;
        QPoint speed;
    };
    // State 8 means enlarged: it returns early, so list, pane and speed positions are only
    // compared in the other two states.
    void ExpectLayout(const Layout& expected) {
        EXPECT_EQ(window->MapViewState(), expected.state);
        EXPECT_EQ(Control(ControlId::MapView)->geometry(), expected.map) << expected.state;
        EXPECT_EQ(Control(ControlId::MapEnlarge)->geometry(), expected.enlarge) << expected.state;
        EXPECT_TRUE(Control(ControlId::MapEnlarge)->isVisible());
        const bool enlarged = expected.state == 8;
        EXPECT_EQ(List()->isVisible(), !enlarged);
        EXPECT_EQ(Control(ControlId::MapClose)->isVisible(), !enlarged);
        // Over the enlarged map too: the road and the car's place at once.
        for (int id : {ControlId::VideoWindow, ControlId::PlayPause, ControlId::PositionSlider,
                       ControlId::ElapsedTime})
            EXPECT_TRUE(Control(id)->isVisible()) << expected.state << " " << id;
        EXPECT_TRUE(Control(ControlId::Close)->isVisible());
        EXPECT_EQ(Graph()->isVisible(), !enlarged);
        EXPECT_EQ(Speed()->isVisible(), !enlarged);
        QWidget* video = Control(ControlId::VideoWindow);
        if (enlarged) {
            // The video sits inside the enlarged map, keeps at least 320x180, and comes after the
            // map in the window's child order, which Qt paints above it.
            EXPECT_TRUE(expected.map.contains(video->geometry()));
            EXPECT_GE(video->width(), 320);
            EXPECT_GE(video->height(), 180);
            const QObjectList stack = window->children();
            for (int id : {ControlId::VideoWindow, ControlId::PlayPause, ControlId::PositionSlider})
                EXPECT_GT(stack.indexOf(Control(id)), stack.indexOf(Control(ControlId::MapView)))
                    << id << " is under the map";
            return;
        }
        // The video keeps the same rectangle whether the map is hidden or shown as a pane.
        EXPECT_EQ(video->geometry(), QRect(3, 78, 688, 387));
        EXPECT_EQ(List()->geometry(), expected.list) << expected.state;
        EXPECT_EQ(Control(ControlId::MapClose)->geometry(), expected.pane) << expected.state;
        EXPECT_EQ(Speed()->pos(), expected.speed) << expected.state;
    }

    // State 0 has a zero-size map and a list 508 high; the enlarge and close buttons sit at y 639
    // and the speed at y 641.
    static inline const Layout Hidden{
        0, {695, 126, 308, 508}, {0, 0, 0, 0}, {937, 639, 36, 22}, {973, 639, 37, 22}, {865, 641}};
    // Without a connection the pane shows the window's background where the map would be.
    static inline const Layout Pane{
        4,         {695, 126, 308, 310}, {676, 71, 0, 0}, {937, 441, 36, 22}, {973, 441, 37, 22},
        {865, 443}};
    // Rectangles left empty belong to fields ExpectLayout never reads in the enlarged state.
    static inline const Layout Enlarged{8, {}, {2, 48, 1017, 615}, {897, 12, 37, 28}, {}, {}};
};

TEST_F(MapWindow, ButtonsWalkThePaneAndTheEnlargedMap) {
    ExpectLayout(Hidden);
    OpenPaused(0);
    Click(ControlId::MapClose);
    ExpectLayout(Pane);
    Click(ControlId::MapEnlarge);
    ExpectLayout(Enlarged);
    EXPECT_EQ(Control(ControlId::MapEnlarge)->toolTip(), "");
    // Play/pause over the map runs the player.
    Click(ControlId::PlayPause);
    EXPECT_EQ(State(), GraphState::Running);
    Click(ControlId::PlayPause);
    // A second Enlarge returns to the pane, not to the hidden map.
    Click(ControlId::MapEnlarge);
    ExpectLayout(Pane);
    Click(ControlId::MapClose);
    ExpectLayout(Hidden);
    // From the hidden map straight to the enlarged one and back to the pane.
    Click(ControlId::MapEnlarge);
    ExpectLayout(Enlarged);
    // Here too Enlarge toggles to the pane, even though the map was hidden before it was enlarged.
    Click(ControlId::MapEnlarge);
    ExpectLayout(Pane);
}

TEST_F(MapWindow, ButtonsRefuseARecordingWithoutFixes) {
    OpenPaused(1);
    MessageBoxes messages;
    for (int button : {ControlId::MapClose, ControlId::MapEnlarge}) {
        // Each button leaves the map hidden and shows one message, so the two texts come one per
        // button.
        Click(button);
        ExpectLayout(Hidden);
    }
    EXPECT_EQ(messages.texts, QStringList({"Detected no GPS files.", "Detected no GPS files."}));
}

TEST_F(MapWindow, ARecordingWithoutFixesClosesTheEnlargedMap) {
    OpenPaused(0);
    Click(ControlId::MapEnlarge);
    ExpectLayout(Enlarged);
    // The end of the recording moves on to the next row, which has no fixes.
    QTest::keyClick(window.get(), Qt::Key_Space);
    // Seeking to 1900 of the 2000 ms leaves the recording a moment to end; the wait allows up to
    // 10 s for row 1 to open.
    window->Player().SeekMs(1900);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->CurrentIndex() == 1; }, 10000));
    QCoreApplication::processEvents();
    ExpectLayout(Hidden);
}

TEST_F(MapWindow, StoppingPlaybackClosesThePane) {
    OpenPaused(2);
    Click(ControlId::MapClose);
    ExpectLayout(Pane);
    // Row 2 is the last row, so Next stops playback (index -1); the pane closes, and the speed and
    // graph cursor are cleared.
    Click(ControlId::Next);
    ASSERT_EQ(window->CurrentIndex(), -1);
    ExpectLayout(Hidden);
    EXPECT_EQ(Speed()->Text(), "");
    EXPECT_EQ(Graph()->CursorX(), -1);
}

TEST_F(MapWindow, GraphAndSpeedFollowThePosition) {
    OpenPaused(0);
    const RecordingTelemetry& telemetry = window->Telemetry();
    ASSERT_GT(telemetry.SampleCount(), 0);
    ASSERT_GT(telemetry.FixCount(), 0);
    EXPECT_EQ(Graph()->geometry(), QRect(41, 531, 370, 114));
    const qint64 duration = window->Player().DurationMs();
    // The shown graph must equal a fresh drawing of the same samples over the same duration on the
    // skin bitmap.
    EXPECT_EQ(Graph()->Graph(),
              GSensorGraph::Draw(SkinImage(BitmapId::GSensorGraph), telemetry.Samples(), duration));
    // A click on the graph plays from the time under the pointer.
    QTest::mouseClick(Graph(), Qt::LeftButton, {}, QPoint(100, 50));
    // The slider, the graph cursor and the speed text are all derived from the time that
    // PositionAtX gives for x = 100.
    const qint64 picked = GSensorGraph::PositionAtX(100, duration);
    EXPECT_EQ(Control<QAbstractSlider>(ControlId::PositionSlider)->value(), picked);
    EXPECT_EQ(Graph()->CursorX(), GSensorGraph::CursorX(picked, duration));
    EXPECT_EQ(Speed()->Text(),
              SpeedReadout::SpeedText(*SpeedReadout::SpeedAt(telemetry, quint32(picked))));
    EXPECT_TRUE(Speed()->toolTip().isEmpty());
    // With the map hidden, the speed stands where the Hidden layout puts it.
    EXPECT_EQ(Speed()->pos(), QPoint(865, 641));
    EXPECT_TRUE(Speed()->isVisible());
}

} // namespace
