/*
 * Checks what TKvxDynaButon exposes through Qt accessibility: the name it reports, the press
 * action, the disabled state, and the checked state of buttons that share a group. Two buttons
 * with a glyph strip bitmap are placed in a shown window. Each accessible action is sent through
 * the accessible action interface, just as an assistive tool would send it. The tests then check
 * the signals, the action, the button sounds and the frame state that result.
 */
#include "controls/button_sounds.h"
#include "controls/kvx_dyna_buton.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QSignalSpy>
#include <QTest>

using controls::ButtonSounds;
using controls::TKvxDynaButon;

namespace {

const QString kPress = QAccessibleActionInterface::pressAction();

class SoundButtonAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 60);
        for (int i = 0; i < 2; ++i) {
            auto* button = new TKvxDynaButon(&window);
            button->SetBitmap(TKvxDynaButon::glyphStrip(QStringLiteral("＋")));
            button->move(10 + 40 * i, 10);
            buttons << button;
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static QAccessibleInterface* face(TKvxDynaButon* button) {
        return QAccessible::queryAccessibleInterface(button);
    }
    // Presses through the accessible action interface rather than with the mouse.
    static void press(TKvxDynaButon* button) { face(button)->actionInterface()->doAction(kPress); }

    QWidget window;
    QList<TKvxDynaButon*> buttons;
};

struct NameCase {
    const char* accessibleName;
    const char* toolTip;
    const char* actionText;
    const char* expected;
};

class SoundButtonName : public SoundButtonAccessibility,
                        public ::testing::WithParamInterface<NameCase> {};

} // namespace

// The accessible name comes first from the accessible name, then the tool tip, then the action
// text; the action is attached only when its text is not empty. Action text loses its accelerator
// ampersand and trailing dots, and tool tip text is reported exactly as given.
TEST_P(SoundButtonName, ComesFromTheHint) {
    const NameCase& c = GetParam();
    TKvxDynaButon* button = buttons[0];
    QAction action(QString::fromUtf8(c.actionText));
    if (*c.actionText)
        button->SetAction(&action);
    button->setToolTip(QString::fromUtf8(c.toolTip));
    button->setAccessibleName(QString::fromUtf8(c.accessibleName));
    EXPECT_EQ(face(button)->role(), QAccessible::Button);
    EXPECT_EQ(face(button)->text(QAccessible::Name), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Sources, SoundButtonName,
                         ::testing::Values(NameCase{"", "添加", "", "添加"},
                                           NameCase{"", "隐藏/显示导航栏", "", "隐藏/显示导航栏"},
                                           NameCase{"保存正文", "保存", "", "保存正文"},
                                           // The numbering button has no hint of its own.
                                           NameCase{"", "", "编号", "编号"},
                                           NameCase{"", "", "&Bold...", "Bold"},
                                           NameCase{"", "' or '1'='1", "", "' or '1'='1"}));

// The accessible press emits clicked once, triggers the attached action, plays the Press sound
// once and leaves the frame Normal; an ungrouped button is not checkable.
TEST_F(SoundButtonAccessibility, PressDoesWhatAClickDoes) {
    QAction add(QStringLiteral("添加"));
    buttons[0]->SetAction(&add);
    QSignalSpy clicks(buttons[0], &TKvxDynaButon::clicked);
    QSignalSpy triggered(&add, &QAction::triggered);
    QSignalSpy played(&ButtonSounds::instance(), &ButtonSounds::played);

    ASSERT_TRUE(face(buttons[0])->actionInterface()->actionNames().contains(kPress));
    press(buttons[0]);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(triggered.count(), 1);
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played[0][0].value<ButtonSounds::Sound>(), ButtonSounds::Press);
    EXPECT_EQ(buttons[0]->frameState(), TKvxDynaButon::Normal);
    EXPECT_FALSE(face(buttons[0])->state().checkable);
}

// Disabling the attached action disables the button: it reports disabled, offers no press action,
// and a press is ignored. Enabling the action again clears the disabled state.
TEST_F(SoundButtonAccessibility, DisabledButtonCannotBePressed) {
    QAction add(QStringLiteral("添加"));
    buttons[0]->SetAction(&add);
    add.setEnabled(false);
    QSignalSpy clicks(buttons[0], &TKvxDynaButon::clicked);
    EXPECT_TRUE(face(buttons[0])->state().disabled);
    EXPECT_FALSE(face(buttons[0])->actionInterface()->actionNames().contains(kPress));
    press(buttons[0]);
    EXPECT_EQ(clicks.count(), 0);
    add.setEnabled(true);
    EXPECT_FALSE(face(buttons[0])->state().disabled);
}

// Sharing group index 1 makes both buttons checkable; pressing one puts it down and checked, and
// pressing the other releases the first.
TEST_F(SoundButtonAccessibility, GroupedButtonsAreCheckedWhileDown) {
    for (TKvxDynaButon* button : buttons)
        button->SetGroupIndex(1);
    EXPECT_TRUE(face(buttons[0])->state().checkable);
    EXPECT_FALSE(face(buttons[0])->state().checked);

    press(buttons[0]);
    EXPECT_TRUE(buttons[0]->Down());
    EXPECT_TRUE(face(buttons[0])->state().checked);

    press(buttons[1]);
    EXPECT_FALSE(face(buttons[0])->state().checked);
    EXPECT_TRUE(face(buttons[1])->state().checked);

    // Pressed again it comes up, as a click raises it.
    press(buttons[1]);
    EXPECT_FALSE(face(buttons[1])->state().checked);
    EXPECT_EQ(buttons[1]->frameState(), TKvxDynaButon::Normal);
}
