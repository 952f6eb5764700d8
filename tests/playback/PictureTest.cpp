/*
 * Checks the pictures the paused graph makes at 1530 ms of the AVI test clip, where the frame code
 * reads 15: grab size, brightness, turning upside down, and repainting into a painter. The fixture
 * pauses before seeking, so every test starts from one still picture. The frame code printed into
 * each frame proves which frame is shown.
 */
#include "tests/playback/EngineTestSupport.h"
#include "tests/playback/TestClips.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Mean grey of the picture above its frame code.
double MeanGrey(const QImage& image) {
    double sum = 0;
    int count = 0;
    // Samples every second pixel in both directions over the top three quarters of the rows. At
    // 192x108 that is 96 columns by 41 rows, 3936 samples.
    for (int y = 0; y < image.height() * 3 / 4; y += 2)
        for (int x = 0; x < image.width(); x += 2, ++count)
            sum += qGray(image.pixel(x, y));
    return sum / count;
}

QImage Grab(PlaybackEngine& player) {
    QImage frame;
    EXPECT_TRUE(player.GrabFrame(frame));
    return frame;
}

class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        m_player = SilentPlayer();
        ASSERT_TRUE(m_player->Open(Clips().avi));
        m_player->Graph()->Pause();
        ASSERT_TRUE(SeekAndWait(*m_player, 1530));
    }
    PlaybackGraph& Graph() { return *m_player->Graph(); }
    std::unique_ptr<PlaybackEngine> m_player;
};

TEST_F(Picture, GrabGivesTheVideosOwnSize) {
    const QImage frame = Grab(*m_player);
    EXPECT_EQ(frame.size(), QSize(192, 108));
    EXPECT_EQ(FrameCode::Read(frame), 15);
}

TEST_F(Picture, BrightnessShowsAtTheEndsOfTheRange) {
    const double normal = MeanGrey(Grab(*m_player));
    Graph().SetBrightness(150);
    EXPECT_GT(MeanGrey(Grab(*m_player)), normal + 80);
    Graph().SetBrightness(-150);
    const QImage darkest = Grab(*m_player);
    EXPECT_LT(MeanGrey(darkest), normal - 60);
    Graph().SetBrightness(0);
    EXPECT_NEAR(MeanGrey(Grab(*m_player)), normal, 2);
    Graph().SetBrightness(-1000);
    // Beyond -150 the grab equals the -150 grab pixel for pixel, because the setting is held at
    // the end of its range.
    EXPECT_EQ(Grab(*m_player), darkest) << "held to the range";

    // the pictures made while playing carry it too
    Graph().SetBrightness(150);
    ASSERT_TRUE(m_player->Play());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Position(*m_player) > 2000 * MediaTime::UnitsPerMs; }, 3000));
    EXPECT_GT(MeanGrey(Grab(*m_player)), normal + 80);
}

TEST_F(Picture, TurnShowsThePictureUpsideDownAndBack) {
    const QImage normal = Grab(*m_player);
    Graph().SetTurned(true);
    const QImage turned = Grab(*m_player);
    EXPECT_NE(FrameCode::Read(turned), 15) << "the code is now at the top";
    // Turning mirrors both axes, so mirroring the turned grab both ways must give back the normal
    // picture exactly.
    EXPECT_EQ(turned.mirrored(true, true), normal) << "a grab while turned is turned too";

    Graph().SetTurned(false);
    EXPECT_EQ(Grab(*m_player), normal);
}

TEST_F(Picture, RepaintIntoStretchesThePictureAndDrawsBlackWithoutOne) {
    QImage canvas(384, 216, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    {
        QPainter painter(&canvas);
        Graph().RepaintInto(painter, canvas.rect());
    }
    EXPECT_EQ(FrameCode::Read(canvas), 15);

    // An engine built with no audio factory and only attached, with nothing opened, still has a
    // graph. Repainting it must paint black over the red canvas.
    PlaybackEngine empty(nullptr);
    empty.Attach(QSize(192, 108));
    canvas.fill(Qt::red);
    {
        QPainter painter(&canvas);
        empty.Graph()->RepaintInto(painter, canvas.rect());
    }
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(0, 0, 0));
}

} // namespace
