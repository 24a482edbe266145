/*
 * Exercises the numeric combo edit and its drop-down keypad through gtest. It covers the static
 * number formatter, key sequences clicked on the open keypad, and text that is typed, pasted,
 * dropped or committed by an input method. It also covers the static text-to-value reader.
 * CalculatorFixture installs a ScriptedResponder as the dialog responder in SetUp and removes it
 * in TearDown, so any message the control raises is recorded in responder.asked instead of
 * blocking. Tests read that list to tell whether an error appeared. Keypad tests call open()
 * before click(), because click() finds a key's cell on the dropped-down keypad and presses its
 * centre.
 */
#include "controls/combo_calculator.h"
#include "controls/flat_screen_calculator.h"
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

using controls::TFlatComboCalculator;
using controls::TFlatScreenCalculator;
using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;

namespace {

// One formatting case: the value, the pattern passed to formatNumber, and the exact text it must
// give.
struct FormatCase {
    double value;
    const char* format;
    const char* text;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

// The cases pin the rounding rule. 2.5 and -2.5 go away from zero, to 3 and -3. 1.005 must give
// 1.01 even though its double lies just below 1.005, so the result must match decimal rounding.
// -0.001 must show 0.00 with no minus sign. 1e20 must come out in full digits, not in exponent
// form.
TEST_P(NumberFormat, RoundsHalfAwayFromZero) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(TFlatComboCalculator::formatNumber(c.value, QString::fromLatin1(c.format)),
              QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Values, NumberFormat,
                         ::testing::Values(FormatCase{16, "0.00", "16.00"},
                                           FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"},
                                           FormatCase{1.005, "0.00", "1.01"},
                                           FormatCase{0.12345, "0.0000", "0.1235"},
                                           FormatCase{999.999, "0.00", "1000.00"},
                                           FormatCase{-0.001, "0.00", "0.00"},
                                           FormatCase{0, "0.0000", "0.0000"},
                                           FormatCase{1234567.891, "0.00", "1234567.89"},
                                           FormatCase{-12, "0.00", "-12.00"},
                                           FormatCase{1e20, "0", "100000000000000000000"}));

// A shown, active window holds the combo at (80, 20) with a caption, next to a scripted responder
// whose asked list tells the tests which messages the control raised.
struct CalculatorFixture : ::testing::Test {
    QWidget window;
    // The combo is parented to window, so it is deleted with the window and needs no delete of its
    // own.
    TFlatComboCalculator* edit = new TFlatComboCalculator(&window);
    ScriptedResponder responder;

    // The responder is installed before the window shows, so no dialog can block. Waiting for
    // activation fails early if the window never gets focus, which the simulated mouse and keys
    // rely on.
    void SetUp() override {
        Dialogs::setResponder(&responder);
        window.resize(300, 200);
        edit->move(80, 20);
        edit->setTicketCaption(QStringLiteral("收支金额"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Clears the responder so no later code points at this fixture's destroyed one.
    void TearDown() override { Dialogs::setResponder(nullptr); }

    TFlatScreenCalculator* keypad() const { return edit->keypad(); }
    // Clicks the drop-down button and records a fatal failure if the keypad did not open, since
    // click() needs its cells on screen.
    void open() {
        QTest::mouseClick(edit->buttonImage(), Qt::LeftButton);
        ASSERT_TRUE(edit->isDroppedDown());
    }
    // Clicks a key of the open keypad by its label.
    void click(QChar key) {
        // Scans every cell of the kRows by kColumns grid for the label and clicks the centre of
        // the first match. A label with no key fails the test instead of doing nothing.
        for (int row = 0; row < TFlatScreenCalculator::kRows; ++row)
            for (int col = 0; col < TFlatScreenCalculator::kColumns; ++col)
                if (TFlatScreenCalculator::keyAt(col, row) == key) {
                    QTest::mouseClick(keypad(), Qt::LeftButton, {},
                                      keypad()->cellRect(col, row).center());
                    return;
                }
        FAIL() << "no key " << key.toLatin1();
    }
    // Records the edit's text after every click, so a test can check each intermediate display and
    // not only the final one.
    QStringList clickAll(const QString& keys) {
        QStringList shown;
        for (QChar key : keys) {
            click(key);
            shown << edit->text();
        }
        return shown;
    }
};

// Operators apply left to right with no precedence. 5 shows 5; + shows the running total 5.00; 3
// then x shows 5 + 3 = 8.00; 2 then = shows 8 x 2 = 16.00. The = also closes the keypad and makes
// 16 the value, with no message.
TEST_F(CalculatorFixture, WorkedSequenceShowsEachStep) {
    open();
    EXPECT_EQ(clickAll(QStringLiteral("5+3x2=")),
              QStringList({"5", "5.00", "3", "8.00", "2", "16.00"}));
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->Value(), 16.0);
    EXPECT_TRUE(responder.asked.isEmpty());
}

// The keys are clicked on the open keypad after format is set. value and text are what the edit
// must hold after the final =.
struct SequenceCase {
    const char* keys;
    const char* format;
    double value;
    const char* text;
};

class KeySequences : public CalculatorFixture,
                     public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(KeySequences, EndWithTheValue) {
    const SequenceCase& c = GetParam();
    edit->setDisplayFormat(QString::fromLatin1(c.format));
    open();
    clickAll(QString::fromLatin1(c.keys));
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->Value(), c.value);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_TRUE(responder.asked.isEmpty());
}

// In 5+= and 5x= the left operand stands alone. In 5+x2= the x replaces the +, giving 10. In
// 12!+3= the ! negates 12, so -12 + 3 = -9. In 1.5.x4= the second point is ignored, so 1.5 x 4 =
// 6. In 123<<4= two deletions leave 1, then 14. In 8C2+2= the C clears the 8, giving 2 + 2 = 4.
// With format 0, 5/2 = 2.5 ends as value 3, and with 0.0000, 1/3 ends as 0.3333, so a result from
// = is stored rounded to the display format.
INSTANTIATE_TEST_SUITE_P(Keys, KeySequences,
                         ::testing::Values(SequenceCase{"5+=", "0.00", 5, "5.00"},
                                           SequenceCase{"5x=", "0.00", 5, "5.00"},
                                           SequenceCase{"5+x2=", "0.00", 10, "10.00"},
                                           SequenceCase{"12!+3=", "0.00", -9, "-9.00"},
                                           SequenceCase{"1.5.x4=", "0.00", 6, "6.00"},
                                           SequenceCase{"123<<4=", "0.00", 14, "14.00"},
                                           SequenceCase{"7-10=", "0", -3, "-3"},
                                           SequenceCase{"5/2=", "0", 3, "3"},
                                           SequenceCase{"1/3=", "0.0000", 0.3333, "0.3333"},
                                           SequenceCase{"8C2+2=", "0.00", 4, "4.00"}));

// A ! with no pending operator negates the typed number and puts -12 in the keypad's accumulator,
// so the next + starts from it: -12 + 2 = -10.
TEST_F(CalculatorFixture, ChangeSignWithoutPendingStartsTheNextSum) {
    open();
    EXPECT_EQ(clickAll(QStringLiteral("12!")), QStringList({"1", "12", "-12"}));
    EXPECT_EQ(keypad()->accumulator(), -12.0);
    clickAll(QStringLiteral("+2="));
    EXPECT_EQ(edit->Value(), -10.0);
}

// After the / the display shows 9.00, then the typed 0. The = raises one message with no icon and
// closes the keypad. The value becomes the typed 0, not the 9.
TEST_F(CalculatorFixture, DivisionByZeroKeepsTheTypedZero) {
    open();
    EXPECT_EQ(clickAll(QStringLiteral("9/0")), QStringList({"9", "9.00", "0"}));
    click(QLatin1Char('='));
    ASSERT_EQ(responder.asked.size(), 1);
    EXPECT_EQ(responder.asked.at(0).text, QStringLiteral("发生除数许为零的错误！"));
    EXPECT_EQ(responder.asked.at(0).icon, platform::ui::Icon::None);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->Value(), 0.0);
    EXPECT_EQ(edit->text(), QStringLiteral("0.00"));
}

// pressKey is called directly because there are 20 + 16 x 21 + 1 = 357 presses. Twenty nines are
// about 1e20, and seventeen such factors reach about 1e340, past the largest double near 1.8e308.
// The = must raise the general error message as the last one asked, and the value must stay
// finite.
TEST_F(CalculatorFixture, OverflowShowsTheUnknownErrorMessage) {
    open();
    const QString big(20, QLatin1Char('9'));
    for (QChar key : big)
        keypad()->pressKey(key);
    for (int i = 0; i < 16; ++i) {
        keypad()->pressKey(QLatin1Char('x'));
        for (QChar key : big)
            keypad()->pressKey(key);
    }
    keypad()->pressKey(QLatin1Char('='));
    ASSERT_FALSE(responder.asked.isEmpty());
    EXPECT_EQ(responder.asked.last().text, QStringLiteral("计算结果出现不明错误！"));
    EXPECT_TRUE(std::isfinite(edit->Value()));
}

// With the text cleared while the keypad is open, C, +, x, ! and backspace change nothing. The
// text stays empty, the keypad stays open and no operator becomes pending.
TEST_F(CalculatorFixture, OperatorsOnAnEmptyDisplayDoNothing) {
    edit->setValue(7);
    open();
    edit->clear();
    clickAll(QStringLiteral("C+x!<"));
    EXPECT_EQ(edit->text(), QString());
    EXPECT_TRUE(edit->isDroppedDown());
    EXPECT_EQ(keypad()->pending(), TFlatScreenCalculator::Operation::None);
}

// Closing on an empty text writes 0 in the display format and sets the value to 0, replacing the
// earlier 7.
TEST_F(CalculatorFixture, ClosingOnAnEmptyTextWritesZero) {
    edit->setDisplayFormat(QStringLiteral("0"));
    edit->setValue(7);
    open();
    edit->clear();
    edit->CloseUp();
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(edit->Value(), 0.0);
}

// Typed keys pass a filter that keeps digits and the first point, so from 1.5.-a, the second
// point, minus, letter and comma are dropped. A paste of non-numeric text leaves the edit
// unchanged. Two backspaces leave 1 as the value; a third empties the text, and the value becomes
// 0.
TEST_F(CalculatorFixture, TypingTakesDigitsAndOnePoint) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1.5.-a,"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    EXPECT_EQ(edit->Value(), 1.5);
    QGuiApplication::clipboard()->setText(QStringLiteral("' or '1'='1"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Value(), 1.0);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->Value(), 0.0);
}

// keys is replayed one character at a time. Each 'v' becomes Ctrl+V, pasting clipboard, and every
// other character is a plain key click. text and value are the expected result.
struct ShortcutCase {
    const char* name;
    const char* format;
    const char* clipboard;
    const char* keys; // typed after a click and Ctrl+A, Ctrl+V where "v" stands
    const char* text;
    double value;
};

class EditingShortcuts : public CalculatorFixture,
                         public ::testing::WithParamInterface<ShortcutCase> {};

// The click near the left edge lands in the text rather than on the button. Ctrl+A then selects
// the shown 0.00 or 0, so the first key or paste replaces it.
TEST_P(EditingShortcuts, WorkAndKeepTheTextANumber) {
    const ShortcutCase& c = GetParam();
    edit->setDisplayFormat(QString::fromLatin1(c.format));
    edit->setValue(0);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (char key : std::string(c.keys)) {
        if (key == 'v')
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(edit, key);
    }
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(edit->Value(), c.value);
}

// A refused paste keeps the old 0.00 or 0 with value 0. In PasteRefusesASecondPoint the typed 2.
// means pasting 1.5 would add a second point, so 2. stays, with value 2. Format 0 still accepts a
// point and fraction by typing or pasting, but only one point gets in, so 12.5. stays 12.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditingShortcuts,
    ::testing::Values(ShortcutCase{"SelectAllThenTypeReplaces", "0.00", "", "35.5", "35.5", 35.5},
                      ShortcutCase{"PasteANumber", "0.00", "12.75", "v", "12.75", 12.75},
                      ShortcutCase{"PasteRefusesText", "0.00", "' or '1'='1", "v", "0.00", 0},
                      ShortcutCase{"PasteRefusesASecondPoint", "0.00", "1.5", "2.v", "2.", 2},
                      ShortcutCase{"PasteRefusesChineseDigits", "0.00", "三十", "v", "0.00", 0},
                      ShortcutCase{"WholeNumbersTakeAPoint", "0", "", "3.4", "3.4", 3.4},
                      ShortcutCase{"WholeNumbersTakeOnePoint", "0", "", "12.5.", "12.5", 12.5},
                      ShortcutCase{"WholeNumbersTakeAPastedFraction", "0", "3.4", "v", "3.4", 3.4}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    const char* entered;
    const char* text; // what the edit shows after, from "3"
};

// Text that comes in other than by a key press passes the same filter as
// typing: a number lands at its place, anything else leaves the edit as it
// was.
class TextComingIn : public CalculatorFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Every case starts from the text 3 in format 0, with focus on the edit and the cursor after
    // the 3 with nothing selected, so accepted text is appended: 45 gives 345.
    void SetUp() override {
        CalculatorFixture::SetUp();
        edit->setDisplayFormat(QStringLiteral("0"));
        edit->setValue(3);
        edit->setFocus();
        edit->end(false);
    }
    QString entered() const { return QString::fromUtf8(GetParam().entered); }
    QString expected() const { return QString::fromUtf8(GetParam().text); }
    // Right of the digits, left of the button.
    QPoint afterText() const { return {edit->width() - 30, edit->height() / 2}; }
};

// A pre-edit string is sent first, then a commit of the same string, so the edit must end with the
// filtered commit and not the composing text.
TEST_P(TextComingIn, ByAnInputMethodsCommit) {
    QInputMethodEvent composing(entered(), {});
    QGuiApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(entered());
    QGuiApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), expected());
}

// The middle click pastes the selection clipboard where the platform has one, and lands right of
// the digits so the text goes after the 3.
TEST_P(TextComingIn, ByTheMiddleButton) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "this platform has no selection to paste";
    clipboard->setText(entered(), QClipboard::Selection);
    QTest::mouseClick(edit, Qt::MiddleButton, {}, afterText());
    EXPECT_EQ(edit->text(), expected());
}

// The drag-enter must be accepted exactly when the case expects the text to change, so refused
// text is turned away before the drop. The drop then must give the expected text.
TEST_P(TextComingIn, ByADrop) {
    QMimeData dragged;
    dragged.setText(entered());
    QDragEnterEvent enter(afterText(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QGuiApplication::sendEvent(edit, &enter);
    EXPECT_EQ(enter.isAccepted(), expected() != QStringLiteral("3"));
    QDropEvent drop(QPointF(afterText()), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QGuiApplication::sendEvent(edit, &drop);
    EXPECT_EQ(edit->text(), expected());
}

// Only plain digits and a lone point get in. A sign, non-ASCII digits, text after a valid number,
// or a second point reject the whole string and leave 3.
INSTANTIATE_TEST_SUITE_P(Texts, TextComingIn,
                         ::testing::Values(EntryCase{"ANumber", "45", "345"},
                                           EntryCase{"APoint", ".", "3."},
                                           EntryCase{"ANumberWithANote", "3很长的备注", "3"},
                                           EntryCase{"AHostileText", "' or '1'='1", "3"},
                                           EntryCase{"ASign", "-5", "3"},
                                           EntryCase{"ChineseDigits", "四十五", "3"},
                                           EntryCase{"TwoPoints", "1.5.", "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 9007199254740993 is 2^53 + 1, which a double cannot hold (it would become 9007199254740992), so
// setWholeValue must show every digit. The -12 step checks that the value still reads back as a
// double.
TEST_F(CalculatorFixture, AWholeValueShowsEveryDigit) {
    edit->setDisplayFormat(QStringLiteral("0"));
    edit->setWholeValue(9007199254740993);
    EXPECT_EQ(edit->text(), QStringLiteral("9007199254740993"));
    edit->setDisplayFormat(QStringLiteral("0.00"));
    edit->setWholeValue(-12);
    EXPECT_EQ(edit->text(), QStringLiteral("-12.00"));
    EXPECT_EQ(edit->Value(), -12.0);
}

// Copy takes the displayed 48.50, cut empties the text and zeroes the value, and undo restores
// both the text and 48.5.
TEST_F(CalculatorFixture, CopyCutAndUndoWork) {
    edit->setValue(48.5);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("48.50"));
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->Value(), 0.0);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("48.50"));
    EXPECT_EQ(edit->Value(), 48.5);
}

// The point is typed as on the keyboard; "=" then shows the whole number,
// which is the value once the keypad closes.
TEST_F(CalculatorFixture, TheWholeNumberKeypadTypesAPoint) {
    edit->setDisplayFormat(QStringLiteral("0"));
    open();
    EXPECT_EQ(clickAll(QStringLiteral("3.4")), QStringList({"3", "3.", "3.4"}));
    click(QLatin1Char('='));
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    EXPECT_EQ(edit->Value(), 3.0);
}

// A lone point is text without a number, so the value keeps the earlier 4. Closing the keypad then
// writes that value back as 4.00.
TEST_F(CalculatorFixture, LonePointKeepsTheValue) {
    edit->setValue(4);
    edit->setFocus();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Period);
    EXPECT_EQ(edit->text(), QStringLiteral("."));
    EXPECT_EQ(edit->Value(), 4.0);
    open();
    edit->CloseUp();
    EXPECT_EQ(edit->Value(), 4.0);
    EXPECT_EQ(edit->text(), QStringLiteral("4.00"));
}

// Moving through the number, or the release of the Tab that brought the
// focus, changes no text: the value stays as written, past what it shows.
TEST_F(CalculatorFixture, KeysThatChangeNoTextKeepTheValue) {
    // 1.755 shows as 1.76 with two decimals. A backspace from the end then turns 1.76 into 1.7,
    // and that edited text becomes the value.
    edit->setValue(1.755);
    edit->setFocus();
    QTest::keyRelease(edit, Qt::Key_Tab);
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Right, Qt::Key_Shift})
        QTest::keyClick(edit, key);
    EXPECT_EQ(edit->text(), QStringLiteral("1.76"));
    EXPECT_EQ(edit->Value(), 1.755);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Value(), 1.7) << "a typed change is the value";
}

// Opening and closing with no key pressed keeps -12.345 even though -12.35 is shown. This differs
// from the keypad's = path, which stores the rounded result.
TEST_F(CalculatorFixture, AnOpeningThatPressesNoKeyKeepsTheValue) {
    edit->setValue(-12.345);
    open();
    edit->CloseUp();
    EXPECT_EQ(edit->text(), QStringLiteral("-12.35"));
    EXPECT_EQ(edit->Value(), -12.345);
}

// PrintTo lets gtest name a failing case by its quoted text instead of raw bytes.
struct TextValueCase {
    friend void PrintTo(const TextValueCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
    const char* text;
    std::optional<double> value;
};

class TextValues : public ::testing::TestWithParam<TextValueCase> {};

// Empty text reads as 0. Text that is not a finite number gives no value: a bare point or sign,
// infinity or NaN in any case or sign, and 1e999, which exceeds the double range.
TEST_P(TextValues, AreFiniteNumbersOnly) {
    EXPECT_EQ(TFlatComboCalculator::textValue(QString::fromLatin1(GetParam().text)),
              GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextValues,
    ::testing::Values(TextValueCase{"", 0.0}, TextValueCase{"12.5", 12.5},
                      TextValueCase{"-0.125", -0.125}, TextValueCase{".", std::nullopt},
                      TextValueCase{"-", std::nullopt}, TextValueCase{"inf", std::nullopt},
                      TextValueCase{"-INF", std::nullopt}, TextValueCase{"+inf", std::nullopt},
                      TextValueCase{"nan", std::nullopt}, TextValueCase{"NaN", std::nullopt},
                      TextValueCase{"1e999", std::nullopt}));

// Changing the format redisplays the held value without altering it: 2.5 shows as 2.50, then
// 2.5000, then 3, and stays 2.5.
TEST_F(CalculatorFixture, DisplayFormatShowsTheValueAgain) {
    edit->setValue(2.5);
    EXPECT_EQ(edit->text(), QStringLiteral("2.50"));
    edit->setDisplayFormat(QStringLiteral("0.0000"));
    EXPECT_EQ(edit->text(), QStringLiteral("2.5000"));
    edit->setDisplayFormat(QStringLiteral("0"));
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    EXPECT_EQ(edit->Value(), 2.5);
}

// The default cells are 20 by 20. calcWidth 160 and calcHeight 125 give 30 by 30 cells, and the
// opened popup takes exactly the set size.
TEST_F(CalculatorFixture, KeypadSizeFollowsTheProperties) {
    EXPECT_EQ(keypad()->cellRect(0, 0).size(), QSize(20, 20));
    edit->setCalcWidth(160);
    edit->setCalcHeight(125);
    EXPECT_EQ(keypad()->cellRect(0, 0).size(), QSize(30, 30));
    open();
    EXPECT_EQ(edit->popupWindow()->size(), QSize(160, 125));
}

} // namespace
