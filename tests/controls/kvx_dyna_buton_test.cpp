/*
 * Tests a picture button whose strip is cut into square frames, one each for normal, pressed and
 * hot. The frame drawn follows the mouse, the down state of grouped buttons, an attached action
 * and the enabled state. The fixture puts three buttons on one window, each with a strip of plain
 * colours, so the centre pixel of a grab tells which frame is drawn. Groups are built with
 * SetGroupIndex and driven by clicks or SetDown. Sounds are watched through the played signal of
 * the shared ButtonSounds instance.
 */
#include "controls/button_sounds.h"
#include "controls/kvx_dyna_buton.h"
#include "support/disabled_look.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using controls::ButtonSounds;
using controls::TKvxDynaButon;

namespace {

// Each frame is one solid colour, so a single pixel identifies the frame; the colours only need to
// differ.
const QColor kNormal(200, 0, 0);
const QColor kPressed(0, 200, 0);
const QColor kHot(0, 0, 200);

// A 78 x 26 strip whose three frames are plain colours.
QPixmap colourStrip() {
    // A 78 by 26 strip holds 78 / 26 = 3 square frames, which the first test expects frameCount
    // and the button's size to reflect.
    QPixmap strip(78, 26);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 26, 26, kNormal);
    painter.fillRect(26, 0, 26, 26, kPressed);
    painter.fillRect(52, 0, 26, 26, kHot);
    return strip;
}

// Pixel (13, 13) is the centre of a 26 x 26 frame. A fresh grab returns what the button paints
// now, not just its stored state.
QColor shownColour(TKvxDynaButon* button) {
    return button->grab().toImage().pixelColor(13, 13);
}

class SoundButtonTest : public ::testing::Test {
protected:
    // Buttons sit at x = 10, 50 and 90, each 26 wide, so there is a 14 px gap between them and a
    // move onto one never touches another.
    void SetUp() override {
        window.resize(300, 60);
        for (int i = 0; i < 3; ++i) {
            auto* button = new TKvxDynaButon(&window);
            button->SetBitmap(colourStrip());
            button->move(10 + 40 * i, 10);
            buttons << button;
        }
        window.show();
        // Grabs and synthetic mouse moves need a shown window, so the test stops here if it never
        // appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The pointer may rest where an earlier test left it, over a button
        // that then took it as entered: pass over that button and away.
        QTest::mouseMove(buttons[0], {5, 5});
        // (280, 50) is right of the last button (ends at x 116) and below every button (bottom y
        // 36), so moving there leaves the pointer over none; tests reuse it to take the pointer
        // away.
        QTest::mouseMove(&window, {280, 50});
    }

    // Presses and releases the left button at the frame centre, inside the button, which is what
    // the button counts as a click.
    void click(TKvxDynaButon* button) { QTest::mouseClick(button, Qt::LeftButton, {}, {13, 13}); }
    void setGroup(int group) {
        for (TKvxDynaButon* button : buttons)
            button->SetGroupIndex(group);
    }
    // Down states in fixture order, compared as a whole list by the group tests.
    QList<bool> downs() const {
        QList<bool> result;
        for (TKvxDynaButon* button : buttons)
            result << button->Down();
        return result;
    }

    // The buttons are children of window and are deleted with it; the list only points at them.
    QWidget window;
    QList<TKvxDynaButon*> buttons;
};

} // namespace

// A 26-high strip of three frames makes the button 26 x 26, showing exactly one frame.
TEST_F(SoundButtonTest, StripOfThreeFramesGivesSquareButton) {
    TKvxDynaButon* button = buttons[0];
    EXPECT_EQ(button->frameCount(), 3);
    EXPECT_EQ(button->size(), QSize(26, 26));
    EXPECT_EQ(button->frameState(), TKvxDynaButon::Normal);
    EXPECT_EQ(shownColour(button), kNormal);
}

// A button with no strip set still reports three frames, starts up, is in group 0, allows all up
// and has sound on.
TEST_F(SoundButtonTest, NewButtonHasItsDefaults) {
    TKvxDynaButon button;
    EXPECT_EQ(button.frameCount(), 3);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.GroupIndex(), 0);
    EXPECT_TRUE(button.AllowAllUp());
    EXPECT_TRUE(button.SoundEnable());
}

// Hover shows the hot frame, press the pressed frame, and release, for an ungrouped button, the
// normal one.
TEST_F(SoundButtonTest, EachMouseStateShowsItsFrame) {
    TKvxDynaButon* button = buttons[1];
    QTest::mouseMove(button, {13, 13});
    EXPECT_EQ(button->frameState(), TKvxDynaButon::Hot);
    EXPECT_EQ(shownColour(button), kHot);

    QTest::mousePress(button, Qt::LeftButton, {}, {13, 13});
    EXPECT_EQ(button->frameState(), TKvxDynaButon::Pressed);
    EXPECT_EQ(shownColour(button), kPressed);

    // Without a group the normal frame returns on release, mouse still over it.
    QTest::mouseRelease(button, Qt::LeftButton, {}, {13, 13});
    EXPECT_EQ(button->frameState(), TKvxDynaButon::Normal);
    EXPECT_EQ(shownColour(button), kNormal);
    EXPECT_FALSE(button->Down());

    // Entering and then leaving again ends on Normal, so leaving clears the hot frame.
    QTest::mouseMove(button, {13, 13});
    QTest::mouseMove(&window, {280, 50});
    EXPECT_EQ(button->frameState(), TKvxDynaButon::Normal);
}

// Only a left release inside the button emits clicked. A release at x 60, outside the 26-wide
// button, and a right-button click both leave the count at 1.
TEST_F(SoundButtonTest, ClickComesOnlyFromARelease) {
    QSignalSpy clicks(buttons[0], &TKvxDynaButon::clicked);
    click(buttons[0]);
    EXPECT_EQ(clicks.count(), 1);

    QTest::mousePress(buttons[0], Qt::LeftButton, {}, {13, 13});
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, {60, 13});
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(buttons[0], Qt::RightButton, {}, {13, 13});
    EXPECT_EQ(clicks.count(), 1);
}

// With all three in group 1, a click puts one button down and raises any other.
TEST_F(SoundButtonTest, GroupKeepsAtMostOneButtonDown) {
    setGroup(1);
    click(buttons[0]);
    EXPECT_EQ(downs(), QList<bool>({true, false, false}));
    EXPECT_EQ(shownColour(buttons[0]), kPressed);

    click(buttons[1]);
    EXPECT_EQ(downs(), QList<bool>({false, true, false}));
    EXPECT_EQ(shownColour(buttons[0]), kNormal);

    // A down button clicked again comes up, whatever AllowAllUp says; it is
    // drawn hot only while the pointer is over it.
    buttons[1]->SetAllowAllUp(false);
    // The pointer is put over buttons[1] first, so after the click it can be seen drawn hot, not
    // normal.
    QTest::mouseMove(buttons[1], {13, 13});
    click(buttons[1]);
    EXPECT_EQ(downs(), QList<bool>({false, false, false}));
    EXPECT_EQ(buttons[1]->frameState(), TKvxDynaButon::Hot);
    QTest::mouseMove(&window, {280, 50});
    // AllowAllUp is shared by the group, so it is false for buttons[0] too, yet the second click
    // still raises it. With the pointer away, it is drawn normal.
    click(buttons[0]);
    click(buttons[0]);
    EXPECT_EQ(downs(), QList<bool>({false, false, false}));
    EXPECT_EQ(buttons[0]->frameState(), TKvxDynaButon::Normal);
    EXPECT_EQ(shownColour(buttons[0]), kNormal);
}

// SetDown(true) on a grouped button raises the one already down, as a click does.
TEST_F(SoundButtonTest, DownFromCodeRaisesTheOtherButtonOfTheGroup) {
    setGroup(1);
    buttons[0]->SetDown(true);
    buttons[2]->SetDown(true);
    EXPECT_EQ(downs(), QList<bool>({false, false, true}));
    EXPECT_EQ(buttons[2]->frameState(), TKvxDynaButon::Pressed);
    EXPECT_EQ(buttons[0]->frameState(), TKvxDynaButon::Normal);

    // A down grouped button keeps its frame when the mouse leaves.
    QTest::mouseMove(buttons[2], {13, 13});
    QTest::mouseMove(&window, {280, 50});
    EXPECT_EQ(buttons[2]->frameState(), TKvxDynaButon::Pressed);
}

// Down states are kept per group index: group 2's button stays down beside group 1's. Setting
// AllowAllUp on one button changes every button of its group and no other.
TEST_F(SoundButtonTest, GroupsAreSeparateAndAllowAllUpIsShared) {
    buttons[0]->SetGroupIndex(1);
    buttons[1]->SetGroupIndex(1);
    buttons[2]->SetGroupIndex(2);
    buttons[0]->SetDown(true);
    buttons[2]->SetDown(true);
    EXPECT_EQ(downs(), QList<bool>({true, false, true}));

    buttons[0]->SetAllowAllUp(false);
    EXPECT_FALSE(buttons[1]->AllowAllUp());
    EXPECT_TRUE(buttons[2]->AllowAllUp());
}

// A hover plays Hover and a click plays Press; the release adds nothing, so two sounds in all.
TEST_F(SoundButtonTest, SoundsPlayOnlyWhenEnabled) {
    QSignalSpy played(&ButtonSounds::instance(), &ButtonSounds::played);
    TKvxDynaButon* button = buttons[0];

    QTest::mouseMove(button, {13, 13});
    click(button);
    ASSERT_EQ(played.count(), 2);
    EXPECT_EQ(played[0][0].value<ButtonSounds::Sound>(), ButtonSounds::Hover);
    EXPECT_EQ(played[1][0].value<ButtonSounds::Sound>(), ButtonSounds::Press);

    // The pointer leaves first, so the next move is a fresh enter that would have played Hover if
    // sound were on.
    QTest::mouseMove(&window, {280, 50});
    button->SetSoundEnable(false);
    QTest::mouseMove(button, {13, 13});
    click(button);
    EXPECT_EQ(played.count(), 2);
}

// The switch reaches a button nested under a plain child widget, not only direct children of the
// window.
TEST_F(SoundButtonTest, SoundSwitchReachesEveryButtonOfTheWindow) {
    // nested and inner are owned by window and deleted with the fixture.
    auto* nested = new QWidget(&window);
    auto* inner = new TKvxDynaButon(nested);
    TKvxDynaButon::SetSoundEnableAll(&window, false);
    for (TKvxDynaButon* button : buttons)
        EXPECT_FALSE(button->SoundEnable());
    EXPECT_FALSE(inner->SoundEnable());

    TKvxDynaButon::SetSoundEnableAll(&window, true);
    EXPECT_TRUE(inner->SoundEnable());
    // Playing works, or stays silent, whether or not there is an audio device.
    click(buttons[0]);
    QTest::qWait(20);
}

// SetAction copies the action's tool tip and makes a click trigger the action. Disabling the
// action disables the button, so a later click triggers nothing.
TEST_F(SoundButtonTest, ActionIsTriggeredAndFollowed) {
    QAction bold(QStringLiteral("加粗"));
    bold.setToolTip(QStringLiteral("加粗"));
    QSignalSpy triggered(&bold, &QAction::triggered);
    buttons[0]->SetAction(&bold);
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("加粗"));

    click(buttons[0]);
    EXPECT_EQ(triggered.count(), 1);

    bold.setEnabled(false);
    EXPECT_FALSE(buttons[0]->isEnabled());
    click(buttons[0]);
    EXPECT_EQ(triggered.count(), 1);
}

// A hint the button was given after its action stays through the action's
// checks and enabled changes; only a new hint of the action replaces it.
TEST_F(SoundButtonTest, OwnHintStaysUntilTheActionsHintChanges) {
    // Clearing the hint after SetAction, then checking, disabling and enabling the action, must
    // leave it empty. Only setToolTip on the action brings a hint back.
    QAction numbering(QStringLiteral("编号"));
    numbering.setCheckable(true);
    buttons[0]->SetAction(&numbering);
    buttons[0]->setToolTip(QString());
    numbering.setChecked(true);
    numbering.setEnabled(false);
    numbering.setEnabled(true);
    EXPECT_EQ(buttons[0]->toolTip(), QString());
    numbering.setToolTip(QStringLiteral("编号'"));
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("编号'"));
}

// A button that is down is drawn down whatever picture it is given.
TEST_F(SoundButtonTest, NewPictureKeepsTheButtonDrawnAsItIs) {
    // Grouping keeps SetDown(true) in effect; a down button must still be drawn pressed after a
    // new strip is set.
    setGroup(1);
    buttons[1]->SetDown(true);
    buttons[1]->SetBitmap(colourStrip());
    EXPECT_TRUE(buttons[1]->Down());
    EXPECT_EQ(buttons[1]->frameState(), TKvxDynaButon::Pressed);
    EXPECT_EQ(shownColour(buttons[1]), kPressed);
    // An up button given a new strip shows its normal frame.
    buttons[0]->SetBitmap(colourStrip());
    EXPECT_EQ(buttons[0]->frameState(), TKvxDynaButon::Normal);
    EXPECT_EQ(shownColour(buttons[0]), kNormal);
}

// The action is destroyed at the end of the inner block. The button then reports no action, and a
// click still emits clicked.
TEST_F(SoundButtonTest, DestroyedActionIsDropped) {
    QSignalSpy clicks(buttons[0], &TKvxDynaButon::clicked);
    {
        QAction paste(QStringLiteral("粘贴"));
        buttons[0]->SetAction(&paste);
    }
    EXPECT_EQ(buttons[0]->Action(), nullptr);
    click(buttons[0]);
    EXPECT_EQ(clicks.count(), 1);
}

// A layout offering far more room than one frame still leaves the button at 26 x 26.
TEST_F(SoundButtonTest, LayoutNeverShowsMoreThanOneFrame) {
    QWidget bar;
    auto* layout = new QHBoxLayout(&bar);
    auto* button = new TKvxDynaButon;
    button->SetBitmap(colourStrip());
    layout->addWidget(button);
    bar.resize(200, 80);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(button->size(), QSize(26, 26));
}

// A disabled button is drawn grey and faded in the frame it is in, the
// pointer wakes no hot frame on it, and enabled again it is drawn as before.
TEST_F(SoundButtonTest, ADisabledButtonLooksDisabledInEveryFrame) {
    // glyphStrip builds a strip from text. This button is disabled through its action, unlike the
    // other two, which are disabled directly.
    auto* glyph = new TKvxDynaButon(&window);
    glyph->SetBitmap(TKvxDynaButon::glyphStrip(QStringLiteral("剪")));
    glyph->move(130, 10);
    glyph->show();
    QAction cut(QStringLiteral("剪切"));
    glyph->SetAction(&cut);
    buttons[1]->SetGroupIndex(1);
    buttons[1]->SetDown(true);
    const QList<TKvxDynaButon*> shown = {buttons[0], buttons[1], glyph};
    // On a display the pointer's moves arrive a moment later, in order.
    const auto passOver = [this](TKvxDynaButon* button) {
        QTest::mouseMove(button, {13, 13});
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->underMouse(); }));
        const QImage over = button->grab().toImage();
        QTest::mouseMove(&window, {280, 50});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button->underMouse(); }));
        return over;
    };
    passOver(glyph);
    // These images are taken with the pointer away, so each is the button's non-hover look:
    // normal, down and normal for the glyph.
    QList<QImage> enabled;
    for (TKvxDynaButon* button : shown)
        enabled << button->grab().toImage();

    buttons[0]->setEnabled(false);
    buttons[1]->setEnabled(false);
    cut.setEnabled(false);
    // For each button, disabled directly, disabled while down, or disabled through its action, the
    // grab must pass looksDisabled against its enabled image, and a pass of the pointer must not
    // change it.
    for (int i = 0; i < shown.size(); ++i) {
        ASSERT_FALSE(shown[i]->isEnabled());
        const QImage disabled = shown[i]->grab().toImage();
        EXPECT_TRUE(looksDisabled(disabled, enabled[i])) << i;
        EXPECT_EQ(passOver(shown[i]), disabled) << "no hot frame, " << i;
    }
    EXPECT_NE(buttons[1]->grab().toImage(), buttons[0]->grab().toImage())
        << "a disabled button that is down is drawn down";

    buttons[0]->setEnabled(true);
    buttons[1]->setEnabled(true);
    cut.setEnabled(true);
    // Enabling again restores each button's exact enabled image.
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->grab().toImage(), enabled[i]) << i;
}
