/*
 * Tests the pure rules behind the frameless form; each is a function of its arguments and needs no
 * window. They cover which sizing band a point falls in, the rectangle a maximised form takes
 * beside a taskbar, and how that taskbar strip is found from a screen and its work area. They also
 * cover the size limits, which caption images each border style and icon set shows, and where
 * those images sit. The cases use a 400 x 300 window and a 1280 x 800 screen, so each expected
 * number can be worked out by hand.
 */
#include "platform/neo_form_rules.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct HitCase {
    QPoint point;
    HitArea expected;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// A 400 x 300 sizeable window in the normal state.
TEST_P(HitTest, AnswersTheSizingBands) {
    // The first argument is whether the form may be resized and the second its window state. The
    // point is in window coordinates.
    EXPECT_EQ(WMNCHitTest(true, wsNormal, GetParam().point, QSize(400, 300)), GetParam().expected);
}

// The bands are five pixels deep. x from 0 to 4 is Left while 5 is Default, and x from 396 to 399
// is Right while 395 is Default. The same holds for top and bottom, and where two bands meet the
// corner value wins.
INSTANTIATE_TEST_SUITE_P(
    Bands, HitTest,
    ::testing::Values(HitCase{{0, 0}, HitArea::TopLeft}, HitCase{{4, 4}, HitArea::TopLeft},
                      HitCase{{396, 0}, HitArea::TopRight}, HitCase{{399, 4}, HitArea::TopRight},
                      HitCase{{396, 296}, HitArea::BottomRight},
                      HitCase{{0, 296}, HitArea::BottomLeft}, HitCase{{4, 150}, HitArea::Left},
                      HitCase{{5, 150}, HitArea::Default}, HitCase{{200, 4}, HitArea::Top},
                      HitCase{{200, 5}, HitArea::Default}, HitCase{{396, 150}, HitArea::Right},
                      HitCase{{395, 150}, HitArea::Default}, HitCase{{200, 296}, HitArea::Bottom},
                      HitCase{{200, 295}, HitArea::Default},
                      HitCase{{200, 150}, HitArea::Default}));

// Even corner points answer Default once the form cannot be resized or is maximised.
TEST(HitTestRules, NotResizableOrNotNormalAnswersNothing) {
    for (const QPoint point : {QPoint(0, 0), QPoint(399, 299), QPoint(2, 150)}) {
        EXPECT_EQ(WMNCHitTest(false, wsNormal, point, QSize(400, 300)), HitArea::Default);
        EXPECT_EQ(WMNCHitTest(true, wsMaximized, point, QSize(400, 300)), HitArea::Default);
    }
}

struct MaximiseCase {
    const char* name;
    std::optional<QRect> taskbar;
    QRect expected;
};

class MinMaxInfo : public ::testing::TestWithParam<MaximiseCase> {};

// A 1280 x 800 screen with the taskbar on each edge, or none.
TEST_P(MinMaxInfo, LeavesTheTaskbarUncovered) {
    EXPECT_EQ(WMGetMinMaxInfo(QSize(1280, 800), GetParam().taskbar), GetParam().expected)
        << GetParam().name;
}

// The maximised rectangle is the screen less the taskbar strip. A 60-wide strip on the left moves
// x to 60 and leaves a width of 1280 - 60 = 1220.
INSTANTIATE_TEST_SUITE_P(
    TaskbarEdges, MinMaxInfo,
    ::testing::Values(MaximiseCase{"none", std::nullopt, QRect(0, 0, 1280, 800)},
                      MaximiseCase{"left", QRect(0, 0, 60, 800), QRect(60, 0, 1220, 800)},
                      MaximiseCase{"top", QRect(0, 0, 1280, 40), QRect(0, 40, 1280, 760)},
                      MaximiseCase{"right", QRect(1220, 0, 60, 800), QRect(0, 0, 1220, 800)},
                      MaximiseCase{"bottom", QRect(0, 760, 1280, 40), QRect(0, 0, 1280, 760)}));

// The strip is the part of the screen that the work area leaves out, and there is none when the
// two are equal.
TEST(TaskbarOf, TakesTheStripTheWorkAreaLeavesOut) {
    const QRect screen(0, 0, 1280, 800);
    EXPECT_EQ(taskbarOf(screen, screen), std::nullopt);
    EXPECT_EQ(taskbarOf(screen, QRect(60, 0, 1220, 800)), QRect(0, 0, 60, 800));
    EXPECT_EQ(taskbarOf(screen, QRect(0, 0, 1280, 760)), QRect(0, 760, 1280, 40));
    EXPECT_EQ(taskbarOf(screen, QRect(0, 32, 1280, 768)), QRect(0, 0, 1280, 32));
    EXPECT_EQ(taskbarOf(screen, QRect(0, 0, 1200, 800)), QRect(1200, 0, 80, 800));
    // A second screen to the right: the strip is relative to that screen.
    EXPECT_EQ(taskbarOf(QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 728)),
              QRect(0, 728, 1024, 40));
}

// Each side is clamped on its own, so 299 x 2401 becomes 300 x 2400.
TEST(FormCanResize, ClampsBetween300x120And3200x2400) {
    const std::pair<QSize, QSize> cases[] = {
        {{100, 50}, {300, 120}},      {{300, 120}, {300, 120}},     {{800, 600}, {800, 600}},
        {{5000, 3000}, {3200, 2400}}, {{3200, 2400}, {3200, 2400}}, {{299, 2401}, {300, 2400}},
    };
    for (const auto& [asked, clamped] : cases)
        EXPECT_EQ(FormCanResize(asked), clamped) << asked.width() << "x" << asked.height();
}

// Dialog and tool-window styles keep only close, and bsNone shows nothing. Without biSystemMenu
// nothing shows at all, and the icon follows the system menu.
TEST(SetBorderIcons, FollowsTheBorderStyleAndIcons) {
    const TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
    struct Case {
        TFormBorderStyle style;
        TBorderIcons icons;
        CaptionImages expected; // close, maximise, minimise, icon
    };
    const Case cases[] = {
        {bsNone, all, {false, false, false, false}},
        {bsSingle, all, {true, true, true, true}},
        {bsSizeable, all, {true, true, true, true}},
        {bsDialog, all, {true, false, false, false}},
        {bsToolWindow, all, {true, false, false, false}},
        {bsSizeToolWin, all, {true, false, false, false}},
        {bsSizeable, biMinimize | biMaximize, {false, false, false, false}},
        {bsSizeable, biSystemMenu | biMaximize, {true, true, false, true}},
        {bsSizeable, biSystemMenu | biMinimize, {true, false, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetBorderIcons(c.style, c.icons), c.expected) << int(c.style) << "/" << c.icons;
    // Only bsSizeable and bsSizeToolWin count as sizeable.
    EXPECT_TRUE(isSizeable(bsSizeable));
    EXPECT_TRUE(isSizeable(bsSizeToolWin));
    EXPECT_FALSE(isSizeable(bsDialog));
    EXPECT_FALSE(isSizeable(bsSingle));
}

// The slots are 17 pixels apart, starting 19 from the right edge.
TEST(CaptionImageLefts, TakeSlotsFromTheRight) {
    const CaptionImageLefts all = captionImageLefts({true, true, true, true}, 1000);
    EXPECT_EQ(all.close, 1000 - 19);
    EXPECT_EQ(all.maximise, 1000 - 36);
    EXPECT_EQ(all.minimise, 1000 - 53);
    // Without maximise, minimise moves into its slot.
    const CaptionImageLefts noMax = captionImageLefts({true, false, true, true}, 1000);
    EXPECT_EQ(noMax.close, 1000 - 19);
    EXPECT_EQ(noMax.minimise, 1000 - 36);
}

} // namespace
