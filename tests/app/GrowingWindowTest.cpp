#include "app/MainWindowLayout.h"
#include "app/WindowPlacement.h"
#include "library/ui/FileListScrollBar.h"
#include "skin/SkinButton.h"
#include "telemetry/ui/GSensorGraphView.h"
#include "tests/app/CardWindowFixture.h"
#include "tools/skingen/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <set>

namespace {

// The three sizes the window is tried at: its smallest, a desk's, and a large screen's.
const QSize Sizes[] = {{1022, 682}, {1600, 1000}, {3440, 1440}};

// How a control of the windowed layout follows a growing window: it keeps its size and its
// distance to the edges named, or it stretches.
enum class Follows { TopLeft, TopRight, BottomLeft, BottomRight, Wider, Taller };

const std::map<int, Follows> Anchors = {
    {ControlId::Settings, Follows::TopLeft},
    {ControlId::Maximize, Follows::TopRight},
    {ControlId::Minimize, Follows::TopRight},
    {ControlId::Close, Follows::TopRight},
    {ControlId::FileName, Follows::TopRight},
    {ControlId::SpanStart, Follows::TopRight},
    {ControlId::Rotate, Follows::TopRight},
    {ControlId::Extend, Follows::TopRight},
    {ControlId::FolderToggle, Follows::TopRight},
    {ControlId::Delete, Follows::TopRight},
    {ControlId::KindAll, Follows::TopRight},
    {ControlId::KindMotion, Follows::TopRight},
    {ControlId::CheckAll, Follows::TopRight},
    {ControlId::ElapsedTime, Follows::BottomLeft},
    {ControlId::TotalTime, Follows::BottomRight},
    {ControlId::Rewind, Follows::BottomRight},
    {ControlId::PlayPause, Follows::BottomRight},
    {ControlId::Next, Follows::BottomRight},
    {ControlId::Mute, Follows::BottomRight},
    {ControlId::SpeedSlider, Follows::BottomRight},
    {ControlId::Rate, Follows::BottomRight},
    {ControlId::BrightnessSlider, Follows::BottomRight},
    {ControlId::MapEnlarge, Follows::BottomRight},
    {ControlId::MapClose, Follows::BottomRight},
    {ControlId::PositionSlider, Follows::Wider},
    {ControlId::FileList, Follows::Taller},
};

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Where a control that stood at `was` in the smallest window stands in one dx and dy larger.
QRect Grown(const QRect& was, Follows follows, int dx, int dy) {
    switch (follows) {
    case Follows::TopLeft:
        return was;
    case Follows::TopRight:
        return was.translated(dx, 0);
    case Follows::BottomLeft:
        return was.translated(0, dy);
    case Follows::BottomRight:
        return was.translated(dx, dy);
    case Follows::Wider:
        return was.adjusted(0, dy, dx, dy);
    case Follows::Taller:
        return was.adjusted(dx, 0, dx, dy);
    }
    return was;
}

class GrowingWindow : public CardWindowFixture {
protected:
    void ResizeTo(QSize size) {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }));
    }
    // The window's own controls that show, with their places: the frame's grips are no control.
    std::map<QString, QRect> ShownControls() const {
        std::map<QString, QRect> shown;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible() || child->geometry().isEmpty() ||
                child->objectName() == "edge-grip")
                continue;
            const QString name = child->objectName().isEmpty() ? child->metaObject()->className()
                                                               : child->objectName();
            shown[name] = child->geometry();
        }
        return shown;
    }
    QRect Rect(int id) const { return Control(id)->geometry(); }
    // The window's background as it is drawn at the window's size.
    QImage Background() const {
        QImage background(window->size(), QImage::Format_RGB32);
        QPainter painter(&background);
        PaintMainBackground(painter, window->size(), 0);
        return background;
    }
    // How many pixels of the control's look differ from the background under it: the same count
    // at every size means the control still stands on the part of the skin drawn for it. A
    // gradient may round a level apart where it is drawn further down the window.
    static int PixelsApart(QWidget* control, const QImage& background) {
        const QImage look = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage under = background.copy(control->geometry());
        int apart = 0;
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x)
                apart += Distance(look.pixel(x, y), under.pixel(x, y)) > 2;
        return apart;
    }
};

TEST_F(GrowingWindow, ControlsKeepTheirRowsAndTheVideoGrowsAt16To9) {
    std::map<int, QRect> smallest;
    std::map<int, int> apartAtSmallest;
    QRect previousVideo;
    for (const QSize size : Sizes) {
        ResizeTo(size);
        const std::map<QString, QRect> shown = ShownControls();
        // Nothing overlaps but the list and the scroll bar on its last column, and the calendar
        // and save buttons as the smallest window has them.
        const std::set<std::set<QString>> touching{
            {QString::number(ControlId::FileList), FileListScrollBar::staticMetaObject.className()},
            {QString::number(ControlId::Calendar), QString::number(ControlId::Save)}};
        for (auto a = shown.cbegin(); a != shown.cend(); ++a)
            for (auto b = std::next(a); b != shown.cend(); ++b) {
                if (touching.count({a->first, b->first}))
                    continue;
                EXPECT_FALSE(a->second.intersects(b->second))
                    << size.width() << ": " << a->first.toStdString() << " and "
                    << b->first.toStdString();
            }
        for (const auto& [id, rect] : shown)
            EXPECT_TRUE(window->rect().contains(rect)) << size.width() << ": " << id.toStdString();

        const int dx = size.width() - 1022;
        const int dy = size.height() - 682;
        const QImage background = Background();
        for (const auto& [id, follows] : Anchors) {
            if (size == Sizes[0]) {
                smallest[id] = Rect(id);
                continue;
            }
            const QRect expected = Grown(smallest[id], follows, dx, dy);
            EXPECT_EQ(Rect(id), expected) << size.width() << ": " << id;
        }
        for (const auto& [id, follows] : Anchors) {
            if (follows == Follows::Wider || follows == Follows::Taller)
                continue;
            const int apart = PixelsApart(Control(id), background);
            if (size == Sizes[0])
                apartAtSmallest[id] = apart;
            else
                EXPECT_EQ(apart, apartAtSmallest[id]) << size.width() << ": " << id;
        }

        const QRect video = Rect(ControlId::VideoWindow);
        EXPECT_EQ(video.width() * 9, video.height() * 16) << size.width();
        EXPECT_GT(video.width(), previousVideo.width()) << size.width();
        previousVideo = video;
        // The graph takes the room under the video that the transport row leaves it.
        const QRect graph = window->findChild<GSensorGraphView*>()->geometry();
        EXPECT_EQ(graph.width(), 370 + dx) << size.width();
        EXPECT_EQ(graph.bottom(), size.height() - 682 + 644) << size.width();
    }
}

// Pressing on the bottom edge and dragging 200 pixels resized nothing, and the window manager
// then moved the window wherever the next click landed, off the top of the screen.
TEST_F(GrowingWindow, EdgesAndCornersResizeAndTheTitleNeverLeavesTheScreen) {
    QWindow* handle = window->windowHandle();
    const QRect screen = window->screen()->availableGeometry();
    const struct {
        const char* name;
        QPoint press, travel;
        QSize size;
    } drags[] = {
        {"bottom edge", {300, 680}, {0, 200}, {1022, 882}},
        {"bottom-right corner", {1020, 680}, {200, 200}, {1222, 882}},
        {"right edge", {1020, 300}, {100, 50}, {1122, 682}},
        {"bottom edge up, past the smallest", {300, 680}, {0, -300}, {1022, 682}},
    };
    for (const auto& drag : drags) {
        window->setGeometry(QRect(screen.topLeft() + QPoint(200, 100), QSize(1022, 682)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(1022, 682); }));
        const QPoint at = window->pos();
        QTest::mousePress(handle, Qt::LeftButton, {}, drag.press);
        QTest::mouseMove(handle, drag.press + drag.travel / 2);
        QTest::mouseMove(handle, drag.press + drag.travel);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, drag.press + drag.travel);
        QTest::mouseClick(handle, Qt::LeftButton, {}, {600, 300});
        EXPECT_EQ(window->geometry(), QRect(at, drag.size)) << drag.name;
    }
    // Dragged by its title far up, the window stops with its title at the screen's top.
    QTest::mousePress(handle, Qt::LeftButton, {}, {600, 20});
    QTest::mouseMove(handle, {600, -300});
    QTest::mouseRelease(handle, Qt::LeftButton, {}, {600, -300});
    EXPECT_EQ(window->y(), screen.top());
}

TEST_F(GrowingWindow, MaximisesByItsButtonAndItsTitleAndOpensAgainWhereItWasLeft) {
    const QRect screen = window->screen()->availableGeometry();
    const QRect placed(screen.topLeft() + QPoint(120, 90), QSize(1400, 900));
    window->setGeometry(placed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == placed; }));
    Click(ControlId::Maximize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == screen; }));
    EXPECT_EQ(Control(ControlId::Maximize)->toolTip(), "Restore");
    EXPECT_GT(Rect(ControlId::VideoWindow).width(), 1022);
    for (QWidget* grip : window->findChildren<QWidget*>("edge-grip"))
        EXPECT_FALSE(grip->isVisible());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, {600, 20});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == placed; }));
    EXPECT_EQ(Control(ControlId::Maximize)->toolTip(), "Maximize");

    window->Close();
    OpenWindow(CardRoot());
    EXPECT_EQ(window->geometry(), placed);
    Click(ControlId::Maximize);
    window->Close();
    OpenWindow(CardRoot());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->normalGeometry(), placed);
}

TEST_F(GrowingWindow, TheEnlargedMapAndFullScreenGrowWithTheWindow) {
    ResizeTo({1600, 1000});
    DoubleClickRow(0);
    Click(ControlId::PlayPause);
    // The telemetry is loaded by a queued call.
    QCoreApplication::processEvents();
    ASSERT_GT(window->Telemetry().FixCount(), 0);
    Click(ControlId::MapEnlarge);
    ASSERT_EQ(window->MapViewState(), MainWindowLayout::MapEnlarged);
    // As far from the window's edges as in the smallest window; the playback stays at the
    // bottom-left corner, the way back and the maximise button side by side at the top right.
    EXPECT_EQ(Rect(ControlId::MapView), QRect(2, 48, 1600 - 5, 1000 - 67));
    EXPECT_EQ(Rect(ControlId::PlayPause), QRect(16, 1000 - 65, 37, 28));
    EXPECT_EQ(Rect(ControlId::MapEnlarge), QRect(1600 - 125, 12, 37, 28));
    EXPECT_EQ(Rect(ControlId::Minimize), QRect(1600 - 85, 12, 36, 28));
    EXPECT_FALSE(Rect(ControlId::Maximize).intersects(Rect(ControlId::MapEnlarge)));
    EXPECT_TRUE(Control(ControlId::Maximize)->isVisible());
    Click(ControlId::MapEnlarge);

    // Full screen from a maximised window returns to it maximised.
    const QRect screen = window->screen()->availableGeometry();
    Click(ControlId::Maximize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == screen; }));
    Click(ControlId::Extend);
    ASSERT_EQ(window->DisplayMode(), MainWindowLayout::FullScreen);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == screen; }));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(Rect(ControlId::VideoWindow), MainWindowLayout::WindowedVideoRect(screen.size()));
}

} // namespace
