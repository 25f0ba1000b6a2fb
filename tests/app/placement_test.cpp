/*
 * Checks the geometry of window placement: whether enough of a title bar lies on a screen to be
 * grabbed, where an unreachable position falls back to, and how a frame is pulled whole onto a
 * screen. No window is opened: screens are plain rectangles handed in, so an unplugged monitor or
 * a scale factor is just another table row. Reachable positions may hang partly off a screen,
 * while wholeOnScreen moves the frame in.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using WindowPlacement::Frame;

// A laptop with a task bar at the bottom and a larger monitor to its right, set higher.
const QRect Laptop(0, 0, 1920, 1040);
// Covers x 1920 to 4479 and y -200 to 1199, so a negative top is on screen here but not on the
// laptop.
const QRect Monitor(1920, -200, 2560, 1400);
const QPoint Design(534, 267);
const QSize FrameSize(430, 380);
constexpr int TitleHeight = 30;

struct Row
{
    const char *name;
    QPoint saved;
    QList<QRect> screens;
    QPoint expected;
    // The screen the window is centred on when the design position is off every screen too.
    std::optional<QRect> primary = std::nullopt;
};

// Positions are compared as text so that a failure prints them as "x,y".
std::string text(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

TEST(WindowPlacement, TitleBarOffEveryScreenGivesWayToTheDesignPosition)
{
    const QList<QRect> both{Laptop, Monitor};
    // The edge rows fix the limits. At x 4440 the monitor still shows 40 pixels of the title bar,
    // at 4441 only 39, which is too few. At y -15 half of the 30 pixel title bar is visible, at
    // -16 only 14. Centring on the left screen gives -1920 + (1920 - 430) / 2 = -1175 and (1080 -
    // 380) / 2 = 350.
    const Row rows[] = {
        {"on the laptop", {100, 100}, both, {100, 100}},
        {"design position", Design, both, Design},
        {"on the second monitor", {3000, -100}, both, {3000, -100}},
        {"title bar across both screens", {1700, 50}, both, {1700, 50}},
        {"partly left of the laptop, a grip still on it", {-300, 400}, both, {-300, 400}},
        {"right of every screen", {4600, 100}, both, Design},
        {"far above", {534, -2000}, both, Design},
        {"right and above, as saved on a monitor now gone", {3000, -2000}, both, Design},
        {"far negative", {-5000, -5000}, both, Design},
        {"below the laptop's work area, in its task bar", {100, 1045}, both, Design},
        {"second monitor unplugged", {3000, -100}, {Laptop}, Design},
        {"title bar half above the top edge", {100, -15}, both, {100, -15}},
        {"title bar more than half above the top edge", {100, -16}, both, Design},
        {"a grip's width left at the monitor's right edge", {4440, 0}, both, {4440, 0}},
        {"less than a grip left at the monitor's right edge", {4441, 0}, both, Design},
        {"design position off the only screen: centred on it",
         {5000, 5000},
         {QRect(-1920, 0, 1920, 1080)},
         {-1175, 350},
         QRect(-1920, 0, 1920, 1080)},
        {"screen smaller than the window: its top left corner",
         {5000, 5000},
         {QRect(-400, 0, 400, 300)},
         {-400, 0},
         QRect(-400, 0, 400, 300)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Rows without a primary screen of their own use the laptop.
        const QPoint shown = WindowPlacement::reachablePosition(
            {row.saved, FrameSize, TitleHeight}, Design, row.screens, row.primary.value_or(Laptop));
        EXPECT_EQ(text(shown), text(row.expected));
        // The position handed out must itself pass the reachability test, or the fallback would
        // leave the window as unreachable as before.
        EXPECT_TRUE(
            WindowPlacement::titleBarReachable({shown, FrameSize, TitleHeight}, row.screens));
    }
}

TEST(WindowPlacement, NarrowTitleBarNeedsToBeWhollyOnAScreen)
{
    // Narrower than the 40 pixel grip, so all 30 pixels must show: from 1900 only 20 are on the
    // laptop, while from 1890 the bar ends exactly at its edge.
    const Frame narrow{{1900, 100}, QSize(30, 200), TitleHeight};
    EXPECT_FALSE(WindowPlacement::titleBarReachable(narrow, {Laptop}));
    EXPECT_TRUE(
        WindowPlacement::titleBarReachable({{1890, 100}, QSize(30, 200), TitleHeight}, {Laptop}));
}

TEST(WindowPlacement, UnknownTitleHeightStillNeedsTheTopEdgeOnAScreen)
{
    // With a height of 0 there is no half to measure, so the top edge itself decides: y 0 is on
    // the screen, -1 is not.
    EXPECT_TRUE(WindowPlacement::titleBarReachable({{100, 0}, FrameSize, 0}, {Laptop}));
    EXPECT_FALSE(WindowPlacement::titleBarReachable({{100, -1}, FrameSize, 0}, {Laptop}));
    // Without any screen nothing is reachable, however ordinary the position.
    EXPECT_FALSE(WindowPlacement::titleBarReachable({{100, 100}, FrameSize, TitleHeight}, {}));
}

} // namespace

namespace {

// A screen of pixels at a scale factor, as the window sees it: in logical pixels.
QRect logical(QSize pixels, double scale)
{
    // The conversion to int drops the fraction: 1280x1024 at 1.5 becomes 853x682.
    return {0, 0, int(pixels.width() / scale), int(pixels.height() / scale)};
}

} // namespace

TEST(WindowPlacement, FrameComesWholeOntoTheScreenItIsMostlyOn)
{
    // The window's frame: 424x349 inside, a 30 pixel title bar and 4 pixel borders.
    const QSize frame(432, 383);
    const struct
    {
        const char *name;
        QSize pixels;
        double scale;
        QPoint saved;
        // Written as screen size less frame size where the frame is pulled in. At 1.5 the design
        // position would end at 534 + 432 = 966, past 853, so x becomes 421; downwards 267 + 383 =
        // 650 fits in 682 and y stays. The last row first falls back to the design position and is
        // then pulled in.
        QPoint expected;
    } rows[] = {
        {"1280x1024 at 1: design position kept", {1280, 1024}, 1, Design, Design},
        {"1920x1080 at 1: design position kept", {1920, 1080}, 1, Design, Design},
        {"1280x1024 at 1.5: pulled left", {1280, 1024}, 1.5, Design, {853 - 432, 267}},
        {"1920x1080 at 1.5: design position kept", {1920, 1080}, 1.5, Design, Design},
        {"1280x1024 at 2: pulled left and up", {1280, 1024}, 2, Design, {640 - 432, 512 - 383}},
        {"1920x1080 at 2: pulled left and up", {1920, 1080}, 2, Design, {960 - 432, 540 - 383}},
        {"1920x1080 at 1: over the right edge", {1920, 1080}, 1, {1700, 100}, {1920 - 432, 100}},
        {"1920x1080 at 1: above the top, title bar half on", {1920, 1080}, 1, {100, -15}, {100, 0}},
        {"1920x1080 at 1: left of the edge", {1920, 1080}, 1, {-300, 400}, {0, 400}},
        {"1280x1024 at 2: off every screen, design off too",
         {1280, 1024},
         2,
         {5000, 5000},
         {640 - 432, 512 - 383}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect area = logical(row.pixels, row.scale);
        const QPoint shown
            = WindowPlacement::wholeOnScreen({row.saved, frame, 30}, Design, {area}, area);
        EXPECT_EQ(text(shown), text(row.expected));
        EXPECT_TRUE(area.contains(QRect(shown, frame)));
    }
}

TEST(WindowPlacement, FrameGoesToTheScreenHoldingMostOfIt)
{
    const QList<QRect> both{Laptop, Monitor};
    const struct
    {
        const char *name;
        QPoint saved;
        // The larger share decides: from x 1700 the laptop holds 220 of the 430 pixels and the
        // monitor 210, while from 1800 it is 120 against 310. The frame then moves just far enough
        // to fit that screen.
        QPoint expected;
    } rows[] = {
        {"mostly on the laptop", {1700, 50}, {1920 - 430, 50}},
        {"mostly on the monitor", {1800, 50}, {1920, 50}},
        {"on the monitor, under its bottom edge", {3000, 1000}, {3000, 1200 - 380}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(text(WindowPlacement::wholeOnScreen({row.saved, FrameSize, TitleHeight}, Design,
                                                      both, Laptop)),
                  text(row.expected));
    }
    // A screen smaller than the frame: centred across, its top at the screen's top.
    const QRect small(0, 0, 400, 300);
    // Centring gives (400 - 430) / 2 = -15, so 15 pixels hang over on either side, while the top
    // stays at 0 to keep the title bar in view.
    EXPECT_EQ(text(WindowPlacement::wholeOnScreen({{50, 50}, FrameSize, TitleHeight}, Design,
                                                  {small}, small)),
              text(QPoint(-15, 0)));
}
