/*
 * Drives a real TwkmNeoForm on screen to check the rules once they are wired to widgets. It covers
 * the skin laid out around the content panel, the caption images and their states, dragging, edge
 * resizing, closing and minimising. Each test builds its form from design(), and most call show()
 * first, so that geometry and visibility are read from an exposed window. Mouse input goes to the
 * skin labels themselves, such as ImageLeft, LabelCaption and ImageMax, as a user's clicks would.
 */
#include "platform/neo_form.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test form has this caption and a 480 x 320 panel; the sizes expected below are worked out
// from them.
NeoFormDesign design(TFormBorderStyle style, TWindowState state) {
    NeoFormDesign d;
    d.caption = QStringLiteral("测试窗口");
    d.borderStyle = style;
    d.windowState = state;
    d.panelSize = QSize(480, 320);
    return d;
}

class NeoForm : public ::testing::Test {
protected:
    // Waiting for exposure means positions and visibility come from a window that is really shown.
    // A failed ASSERT here ends only this helper, not the calling test.
    void show(TwkmNeoForm& form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(NeoForm, SizesItselfAroundThePanelAndLaysOutTheSkin) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    // 500 x 363 is the panel plus 10 pixels on each side, 35 of caption above and 8 below: 480 +
    // 20 and 320 + 43.
    EXPECT_EQ(form.size(), QSize(500, 363));
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("测试窗口"));
    EXPECT_EQ(form.PanelBkGnd->geometry(), QRect(10, 35, 480, 320));
    EXPECT_EQ(form.ImageTop->geometry(), QRect(135, 0, 500 - 269, 35));
    EXPECT_EQ(form.ImageRightTop->geometry(), QRect(500 - 135, 0, 135, 35));
    EXPECT_EQ(form.ImageRightBottom->geometry(), QRect(490, 353, 10, 10));
    EXPECT_EQ(form.ImageClose->pos(), QPoint(500 - 19, 3));
    EXPECT_EQ(form.ImageMax->pos(), QPoint(500 - 36, 3));
    // ImageMax and ImageNormal share the slot 36 pixels from the right; only one of them shows at
    // a time.
    EXPECT_EQ(form.ImageNormal->pos(), QPoint(500 - 36, 3));
    EXPECT_EQ(form.ImageMin->pos(), QPoint(500 - 53, 3));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.GetcanResize());

    show(form);
    form.resize(700, 400);
    // After a resize to 700 x 400 the panel keeps the same margins: 700 - 20 = 680 wide and 400 -
    // 43 = 357 high.
    EXPECT_EQ(form.PanelBkGnd->geometry(), QRect(10, 35, 680, 357));
    EXPECT_EQ(form.ImageClose->pos(), QPoint(700 - 19, 3));
}

TEST_F(NeoForm, TheCaptionButtonsAreNamedForWhatTheyDo) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    const std::pair<QLabel*, const char*> named[] = {{form.ImageMin, "最小化"},
                                                     {form.ImageMax, "最大化"},
                                                     {form.ImageNormal, "还原"},
                                                     {form.ImageClose, "关闭"}};
    for (const auto& [image, name] : named) {
        // Each button carries the same text as its accessible name and its tooltip.
        EXPECT_EQ(image->accessibleName(), QString::fromUtf8(name));
        EXPECT_EQ(image->toolTip(), QString::fromUtf8(name));
    }
}

TEST_F(NeoForm, DialogShowsOnlyCloseHasNoIconAndDoesNotResizeAtItsEdges) {
    TwkmNeoForm form(design(bsDialog, wsNormal));
    show(form);
    EXPECT_TRUE(form.ImageClose->isVisible());
    EXPECT_FALSE(form.ImageMax->isVisible());
    EXPECT_FALSE(form.ImageMin->isVisible());
    EXPECT_FALSE(form.ImageNormal->isVisible());
    EXPECT_FALSE(form.ImageIcon->isVisible());
    EXPECT_FALSE(form.ImageIcon->isEnabled());
    EXPECT_FALSE(form.GetcanResize());

    // A press on the left band followed by a drag 42 pixels outwards must leave the size
    // unchanged, because a dialog cannot resize.
    const QSize before = form.size();
    QTest::mousePress(form.ImageLeft, Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseMove(form.ImageLeft, QPoint(-40, 50));
    QTest::mouseRelease(form.ImageLeft, Qt::LeftButton, {}, QPoint(-40, 50));
    EXPECT_EQ(form.size(), before);
}

TEST_F(NeoForm, OpensCentredInTheNormalStateOrMaximisedIntoTheWorkArea) {
    TwkmNeoForm dialog(design(bsDialog, wsNormal));
    show(dialog);
    const QRect area = dialog.screen()->availableGeometry();
    // Centring is checked to within one pixel, since halving an odd difference can round either
    // way.
    EXPECT_LE(std::abs(dialog.geometry().center().x() - area.center().x()), 1);
    EXPECT_EQ(dialog.WindowState(), wsNormal);

    TwkmNeoForm main(design(bsSizeable, wsMaximized));
    show(main);
    EXPECT_EQ(main.WindowState(), wsMaximized);
    EXPECT_EQ(main.geometry(), main.maximisedGeometry());
    // A maximised form fills the screen's available geometry, so the taskbar stays uncovered.
    EXPECT_EQ(main.geometry(), area);
    EXPECT_TRUE(main.ImageNormal->isVisible());
    EXPECT_FALSE(main.ImageMax->isVisible());
}

TEST_F(NeoForm, MaximiseAndRestoreImagesSwapAndRestoreTheSize) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    show(form);
    const QRect normal = form.geometry();
    QTest::mouseClick(form.ImageMax, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(form.WindowState(), wsMaximized);
    EXPECT_EQ(form.geometry(), form.maximisedGeometry());
    EXPECT_TRUE(form.ImageNormal->isVisible());
    EXPECT_FALSE(form.ImageMax->isVisible());
    // The caption images move with the new width.
    EXPECT_EQ(form.ImageClose->pos(), QPoint(form.width() - 19, 3));

    QTest::mouseClick(form.ImageNormal, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(form.WindowState(), wsNormal);
    // Restoring returns to exactly the geometry the form had before it was maximised.
    EXPECT_EQ(form.geometry(), normal);
    EXPECT_TRUE(form.ImageMax->isVisible());
    EXPECT_FALSE(form.ImageNormal->isVisible());
}

TEST_F(NeoForm, CaptionBarDragsANormalWindowButNotAMaximisedOne) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    show(form);
    const QPoint start = form.pos();
    QTest::mousePress(form.LabelCaption, Qt::LeftButton, {}, QPoint(40, 15));
    QTest::mouseMove(form.LabelCaption, QPoint(70, 35));
    QTest::mouseRelease(form.LabelCaption, Qt::LeftButton, {}, QPoint(70, 35));
    // The form moves by the mouse's own movement: from (40, 15) to (70, 35) is 30 right and 20
    // down.
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));

    form.SetWindowState(wsMaximized);
    const QRect maximised = form.geometry();
    QTest::mousePress(form.ImageTop, Qt::LeftButton, {}, QPoint(40, 15));
    QTest::mouseMove(form.ImageTop, QPoint(90, 45));
    QTest::mouseRelease(form.ImageTop, Qt::LeftButton, {}, QPoint(90, 45));
    // When maximised, the same kind of drag, here on ImageTop, leaves the geometry unchanged.
    EXPECT_EQ(form.geometry(), maximised);
}

TEST_F(NeoForm, EdgesResizeANormalSizeableWindowWithinTheLimits) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    show(form);
    const QRect start = form.geometry();
    // The left band: the right edge stays.
    QTest::mousePress(form.ImageLeft, Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseMove(form.ImageLeft, QPoint(-28, 50));
    QTest::mouseRelease(form.ImageLeft, Qt::LeftButton, {}, QPoint(-28, 50));
    // Pressing at x 2 and moving to -28 drags the left edge 30 pixels outwards. The width grows by
    // 30 and the right edge stays where it was.
    EXPECT_EQ(form.geometry(), start.adjusted(-30, 0, 0, 0));

    // The bottom-right corner, dragged far inwards, stops at 300 x 120.
    const QRect before = form.geometry();
    QTest::mousePress(form.ImageRightBottom, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(form.ImageRightBottom, QPoint(-900, -900));
    QTest::mouseRelease(form.ImageRightBottom, Qt::LeftButton, {}, QPoint(-900, -900));
    // The top-left corner stays put and the size stops at the 300 x 120 minimum.
    EXPECT_EQ(form.geometry(), QRect(before.topLeft(), QSize(300, 120)));

    form.resize(5000, 3000);
    // A resize made in code is clamped to the 3200 x 2400 maximum as well.
    EXPECT_EQ(form.size(), QSize(3200, 2400));
}

TEST_F(NeoForm, CloseImageAndIconDoubleClickClose) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    show(form);
    QSignalSpy hidden(&form, &TwkmNeoForm::hidden);
    QTest::mouseClick(form.ImageClose, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(form.isVisible());
    // Closing hides the form and emits hidden exactly once.
    EXPECT_EQ(hidden.count(), 1);

    show(form);
    QTest::mouseDClick(form.ImageIcon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(NeoForm, MinimisingADialogLeavesOtherWindowsAlone) {
    TwkmNeoForm main(design(bsSizeable, wsNormal));
    TwkmNeoForm dialog(design(bsSingle, wsNormal));
    // Only the form marked this way minimises the whole application. Minimising it later takes the
    // dialog down too, while minimising the dialog leaves the main form alone.
    main.setMinimisesApplication(true);
    show(main);
    show(dialog);
    dialog.ImageMinClick();
    EXPECT_TRUE(dialog.isMinimized());
    EXPECT_FALSE(main.isMinimized());

    dialog.showNormal();
    main.ImageMinClick();
    EXPECT_TRUE(main.isMinimized());
    EXPECT_TRUE(dialog.isMinimized());
}

// Where the window system leaves a minimised window on the screen (none
// runs, or it does not iconify), the window stays marked minimised; each
// click on 最小化 must still minimise it again, so that a later click can
// hide it to a tray that has started meanwhile.
TEST_F(NeoForm, EveryClickOnMinimiseMinimisesAWindowLeftOnTheScreen) {
    TwkmNeoForm form(design(bsSizeable, wsNormal));
    form.setMinimisesApplication(true);
    show(form);
    int minimisings = 0;
    // Counts each window-state change that arrives while the form is minimised. It returns false,
    // so the form still receives every event.
    struct Watch : QObject {
        int& count;
        explicit Watch(int& c) : count(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::WindowStateChange &&
                static_cast<QWidget*>(watched)->isMinimized())
                ++count;
            return false;
        }
    } watch(minimisings);
    form.installEventFilter(&watch);
    QTest::mouseClick(form.ImageMin, Qt::LeftButton, {}, QPoint(8, 8));
    // The form must still be on the screen, not hidden, for the second click to test the repeated
    // case.
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(form.ImageMin, Qt::LeftButton, {}, QPoint(8, 8));
    // A count of two shows that the second click made a fresh change into the minimised state,
    // although the form was already marked minimised.
    EXPECT_EQ(minimisings, 2);
    EXPECT_TRUE(form.isMinimized());
}

} // namespace
