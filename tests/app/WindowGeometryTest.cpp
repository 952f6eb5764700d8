/*
 * Checks the pure geometry behind the window's own dragging, edge resizing and restoring of a kept
 * place. Every case uses a 1920×1080 screen, a smallest size of 1022×682 and a 47-pixel title
 * band, and each table row names itself when it fails.
 */
#include "app/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace WindowGeometry;

constexpr QRect Screen{0, 0, 1920, 1080};
constexpr QSize Smallest{1022, 682};
// Height of the band at the window's top that must stay on a screen; moving far down stops the top
// at 1080 − 47 = 1033.
constexpr int Title = 47;

TEST(WindowGeometry, ADraggedWindowKeepsItsTitleBandOnTheScreen) {
    // The far left and right cases leave exactly ReachableTitleWidth pixels of the window's width
    // on the screen, whatever that constant is.
    const QRect start(400, 150, 1022, 682);
    const struct {
        const char* name;
        QPoint travel;
        QPoint topLeft;
    } cases[] = {
        {"inside the screen", {200, 100}, {600, 250}},
        {"up past the top", {0, -300}, {400, 0}},
        {"down past the bottom", {0, 2000}, {400, 1080 - Title}},
        {"far to the left", {-3000, 0}, {ReachableTitleWidth - 1022, 150}},
        {"far to the right", {3000, 0}, {1920 - ReachableTitleWidth, 150}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Moved(start, c.travel, Screen, Title), QRect(c.topLeft, start.size())) << c.name;
}

TEST(WindowGeometry, AnEdgeMovesAloneAndNeverBelowTheSmallestSize) {
    // The start is exactly Smallest, so travel that would shrink a side (482 high for bottom up
    // 200, 972 wide for top-left in 50) gives back the start. A moved top or left edge keeps the
    // opposite edge fixed: left out 100 gives x 300 and width 1122, and top up 400 stops at 0 with
    // height 832.
    const QRect start(400, 150, 1022, 682);
    const struct {
        const char* name;
        Qt::Edges edges;
        QPoint travel;
        QRect result;
    } cases[] = {
        {"bottom down", Qt::BottomEdge, {0, 200}, {400, 150, 1022, 882}},
        {"bottom right corner", Qt::BottomEdge | Qt::RightEdge, {200, 200}, {400, 150, 1222, 882}},
        {"right, sideways travel only", Qt::RightEdge, {300, -90}, {400, 150, 1322, 682}},
        {"left out", Qt::LeftEdge, {-100, 0}, {300, 150, 1122, 682}},
        {"top up", Qt::TopEdge, {0, -100}, {400, 50, 1022, 782}},
        {"top up past the screen", Qt::TopEdge, {0, -400}, {400, 0, 1022, 832}},
        {"bottom up, below the smallest", Qt::BottomEdge, {0, -200}, start},
        {"top-left in, below the smallest", Qt::TopEdge | Qt::LeftEdge, {50, 50}, start},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resized(start, c.edges, c.travel, Smallest, Screen), c.result) << c.name;
}

TEST(WindowGeometry, AKeptPlaceIsTakenOnlyOnAScreenThatHoldsItsTitleBand) {
    // A second screen to the right of the first. A kept place off every listed screen, or with its
    // title band above one, goes to the screen's top-left, shrunk to the screen if larger. A size
    // under Smallest is raised to it in place.
    const QRect right(1920, 0, 2560, 1440);
    const struct {
        const char* name;
        QRect kept;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {"on its screen", {100, 80, 1300, 900}, {Screen}, {100, 80, 1300, 900}},
        {"on the second screen", {2100, 200, 1600, 1000}, {Screen, right}, {2100, 200, 1600, 1000}},
        {"its screen is gone", {2100, 200, 1600, 1000}, {Screen}, {0, 0, 1600, 1000}},
        {"larger than the screen left", {2000, 0, 2560, 1400}, {Screen}, {0, 0, 1920, 1080}},
        {"title above the screen", {100, -20, 1300, 900}, {Screen}, {0, 0, 1300, 900}},
        {"smaller than the smallest", {100, 80, 300, 200}, {Screen}, {100, 80, 1022, 682}},
        {"nothing kept", {}, {Screen}, {}},
        {"no screen", {100, 80, 1300, 900}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnScreens(c.kept, c.screens, Smallest, Title), c.placed) << c.name;
}

} // namespace
