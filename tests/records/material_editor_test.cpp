/*
 * Tests the material editor shown for the stock list. It covers the total computed from price,
 * quantity and freight, refusal of a missing name and of fraction, out-of-range or non-number
 * entries, the date captions, the read-only supplier fields, and what survives a restart.
 * openStock loads the sample data, selects the stock node and moves to L1, whose sample values the
 * first test reads (M8螺栓, 100 at 1.50). Entries are typed key by key through enter() so the
 * calculators handle text as a user would, and saves go either through Enter with a queued
 * confirmation or through the fixture's save().
 */
#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/database_settings.h"
#include "core/main_controls.h"
#include "records/form_supplier.h"
#include "records/material_editor.h"
#include "records/record_behaviours.h"
#include "support/editor_fixture.h"
#include "support/modal_window.h"
#include "support/sample_data.h"

#include <QLabel>
#include <QTest>

using namespace core;
using records::MaterialEditor;

namespace {

class MaterialEditorTest : public EditorFixture {
protected:
    MaterialEditor& editor() { return records().materialEditor(); }

    void openStock() {
        openFilled(fillSampleData);
        select(controls().TreeCorvel,
               {QStringLiteral("物料管理－采购日历"), QStringLiteral("当前库存")});
        moveTo(QStringLiteral("L1"));
    }

    // Types a number over what the calculator shows.
    static void enter(controls::TFlatComboCalculator* calculator, const char* number) {
        calculator->setFocus();
        calculator->selectAll();
        // keyClicks sends each character, so the calculator's own input handling applies, unlike
        // setValue.
        QTest::keyClicks(calculator, QString::fromLatin1(number));
    }
};

// 12.5 × 4 + 3 = 53, stored in zj.
TEST_F(MaterialEditorTest, TheTotalIsPriceTimesQuantityPlusFreight) {
    openStock();
    ASSERT_TRUE(controls().panel(EditPanel::Book)->isVisible());
    EXPECT_EQ(editor().EditBookMC->text(), QStringLiteral("M8螺栓"));
    EXPECT_EQ(editor().ComboCalculatorBookSL->text(), QStringLiteral("100"));
    EXPECT_EQ(editor().ComboCalculatorBookJG->text(), QStringLiteral("1.50"));

    enter(editor().ComboCalculatorBookJG, "12.5");
    enter(editor().ComboCalculatorBookSL, "4");
    enter(editor().ComboCalculatorBookYF, "3");
    editor().EditBookPH->setFocus();
    type(editor().EditBookPH, QStringLiteral("M8×40 ' or '1'='1"));
    dialogs.answer(true);
    // Enter in a text field saves and takes the queued confirmation.
    QTest::keyClick(editor().EditBookPH, Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_library", "L1", "zj").toDouble(), 53.0);
    EXPECT_EQ(stored("my_library", "L1", "jg").toDouble(), 12.5);
    EXPECT_EQ(stored("my_library", "L1", "sl").toInt(), 4);
    EXPECT_EQ(stored("my_library", "L1", "yf").toDouble(), 3.0);
    EXPECT_EQ(stored("my_library", "L1", "ph").toString(), QStringLiteral("M8×40 ' or '1'='1"));
    // The purchase date keeps the sample's value and the storage date stays null: the save writes
    // no date that was not set.
    EXPECT_EQ(stored("my_library", "L1", "rqcg").toString(), QStringLiteral("2024-05-10"));
    EXPECT_TRUE(stored("my_library", "L1", "rqrk").isNull());
}

TEST_F(MaterialEditorTest, AMaterialWithoutNameIsRefused) {
    openStock();
    editor().EditBookMC->clear();
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！必须输入物料名称。"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    EXPECT_EQ(stored("my_library", "L1", "mc").toString(), QStringLiteral("M8螺栓"));
}

// field is a member pointer to one calculator of the editor; refusal null means the typed value is
// stored; stored is what the column reads afterwards, the sample's value when refused.
struct WholeCase {
    const char* name;
    controls::TFlatComboCalculator* MaterialEditor::*field;
    const char* column;
    const char* typed;
    const char* refusal; // none: stored as typed
    qlonglong stored;
};

class WholeNumbers : public MaterialEditorTest, public ::testing::WithParamInterface<WholeCase> {};

// A typed fraction in a whole-number field is refused, naming the field,
// and nothing of the row is stored; a whole number with a point is stored.
TEST_P(WholeNumbers, AreStoredAsTypedOrRefused) {
    const WholeCase& c = GetParam();
    openStock();
    // .* picks the calculator from this editor instance.
    controls::TFlatComboCalculator* field = editor().*c.field;
    enter(field, c.typed);
    // The field shows the text exactly as typed, not rounded, before saving.
    EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
    editor().EditBookMC->setText(QStringLiteral("M8螺栓 ' or '1'='1"));
    dialogs.answer(true);
    QTest::keyClick(editor().EditBookMC, Qt::Key_Return);
    if (c.refusal) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
        // The refused field gets the focus.
        EXPECT_EQ(form().focusWidget(), field);
        // The name typed into the same row is not stored either.
        EXPECT_EQ(stored("my_library", "L1", "mc").toString(), QStringLiteral("M8螺栓"));
    } else {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(stored("my_library", "L1", "mc").toString(),
                  QStringLiteral("M8螺栓 ' or '1'='1"));
    }
    EXPECT_EQ(stored("my_library", "L1", c.column).toLongLong(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WholeNumbers,
    ::testing::Values(
        WholeCase{"piecesWithAFraction", &MaterialEditor::ComboCalculatorBookJS, "js", "3.4",
                  "输入或修改失败！单机件数必须是整数。", 0},
        WholeCase{"quantityWithAFraction", &MaterialEditor::ComboCalculatorBookSL, "sl", "12.5",
                  "输入或修改失败！采购数量必须是整数。", 100},
        WholeCase{"quantityTooLarge", &MaterialEditor::ComboCalculatorBookSL, "sl",
                  "99999999999999999999", "输入或修改失败！采购数量超出范围（最大 999999999）。",
                  100},
        WholeCase{"quantityWithAPointOnly", &MaterialEditor::ComboCalculatorBookSL, "sl", "12.",
                  nullptr, 12},
        WholeCase{"quantityWithZeroTenths", &MaterialEditor::ComboCalculatorBookSL, "sl", "7.0",
                  nullptr, 7},
        WholeCase{"piecesPastAFloatingNumbersDigits", &MaterialEditor::ComboCalculatorBookJS, "js",
                  "9007199254740993", "输入或修改失败！单机件数超出范围（最大 999999999）。", 0},
        WholeCase{"quantityWithAHalfPastAFloatingNumbersDigits",
                  &MaterialEditor::ComboCalculatorBookSL, "sl", "4503599627370496.5",
                  "输入或修改失败！采购数量必须是整数。", 100},
        WholeCase{"piecesWithAFractionFarBehindThePoint", &MaterialEditor::ComboCalculatorBookJS,
                  "js", "7.00000000000000000001", "输入或修改失败！单机件数必须是整数。", 0},
        WholeCase{"quantityTheRangeHoldsAtMost", &MaterialEditor::ComboCalculatorBookSL, "sl",
                  "999999999.000", nullptr, 999999999},
        WholeCase{"quantityOneMoreThanTheColumnHolds", &MaterialEditor::ComboCalculatorBookSL, "sl",
                  "9223372036854775808", "输入或修改失败！采购数量超出范围（最大 999999999）。",
                  100},
        WholeCase{"piecesAsALonePoint", &MaterialEditor::ComboCalculatorBookJS, "js", ".",
                  "输入或修改失败！单机件数不符合数值型格式。", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor shows the stored number again digit for digit, so saving the
// row once more keeps it.
TEST_F(MaterialEditorTest, ALongWholeNumberComesBackAsTyped) {
    openStock();
    enter(editor().ComboCalculatorBookJS, "999999999");
    save();
    // Moving to the same row reloads it from the database.
    moveTo(QStringLiteral("L1"));
    EXPECT_EQ(editor().ComboCalculatorBookJS->text(), QStringLiteral("999999999"));
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_library", "L1", "js").toLongLong(), 999999999);
}

// A price that reads as no number is refused rather than saved as the one
// shown before.
TEST_F(MaterialEditorTest, APriceThatIsNoNumberIsRefused) {
    openStock();
    // Runs once for the price and once for the freight field.
    for (controls::TFlatComboCalculator* field :
         {editor().ComboCalculatorBookJG, editor().ComboCalculatorBookYF}) {
        dialogs.asked.clear();
        // Price is set to 2 each round, so a wrongly completed save would leave jg at 2 instead of
        // the sample's 1.5.
        enter(editor().ComboCalculatorBookJG, "2");
        enter(field, ".");
        save();
        // The message names the field by the text of its Ticket label.
        const QString caption = field->Ticket()->text();
        EXPECT_EQ(messages(), QStringList{"输入或修改失败！" + caption + "不符合数值型格式。"});
        EXPECT_EQ(form().focusWidget(), field);
        EXPECT_EQ(stored("my_library", "L1", "jg").toDouble(), 1.5) << caption.toStdString();
        // Reloading the row resets the fields before the next round.
        moveTo(QStringLiteral("L1"));
    }
}

TEST_F(MaterialEditorTest, TheDateCaptionsSetToday) {
    openStock();
    QTest::mouseClick(editor().LblBookCalendarCG, Qt::LeftButton);
    QTest::mouseClick(editor().LblBookCalendarRK, Qt::LeftButton);
    // Each date caption sets its calendar to today.
    EXPECT_EQ(editor().ComboCalendarCG->CalendarDate(), QDate::currentDate());
    EXPECT_EQ(editor().ComboCalendarRK->CalendarDate(), QDate::currentDate());
}

TEST_F(MaterialEditorTest, TheSupplierFieldsAreFilledOnlyFromTheSupplierList) {
    openStock();
    for (controls::TDefineEdit* field :
         {editor().EditBookDW, editor().EditBookLX, editor().EditBookDH})
        EXPECT_TRUE(field->isReadOnly());
    // Each caption opens the supplier list.
    for (QLabel* label : {editor().LblBookDW, editor().LblBookLX, editor().LblBookDH}) {
        bool opened = false;
        // The handler is registered before the click because the supplier list opens modally and
        // would block the test otherwise.
        whenModal<records::TFormSupplier>([&opened](records::TFormSupplier& list) {
            opened = true;
            list.close();
        });
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(opened) << label->text().toStdString();
    }
}

TEST_F(MaterialEditorTest, TheFileHoldsTheValuesWrittenAfterARestart) {
    openStock();
    editor().ComboCalculatorBookJS->setValue(2);
    editor().ComboCalculatorBookJG->setValue(12.345);
    editor().ComboCalendarRK->setCalendarDate(QDate(2024, 5, 20));
    editor().EditBookWL->setText(QStringLiteral("物流 ' or '1'='1"));
    save();
    ASSERT_TRUE(messages().isEmpty());
    // The price shown may be rounded; what matters is that the same text shows after the restart.
    const QString priceShown = editor().ComboCalculatorBookJG->text();

    mainForm.reset();
    ASSERT_TRUE(openMainWindow(QStringLiteral("tesmora"), core::initialAccountPassword()));
    select(controls().TreeCorvel,
           {QStringLiteral("物料管理－采购日历"), QStringLiteral("当前库存")});
    moveTo(QStringLiteral("L1"));
    EXPECT_EQ(editor().ComboCalculatorBookJS->text(), QStringLiteral("2"));
    EXPECT_EQ(editor().ComboCalculatorBookJG->text(), priceShown);
    EXPECT_EQ(editor().ComboCalendarRK->CalendarDate(), QDate(2024, 5, 20));
    EXPECT_EQ(editor().EditBookWL->text(), QStringLiteral("物流 ' or '1'='1"));
    // The stored price keeps all its digits, and zj uses it times the sample quantity 100.
    EXPECT_EQ(stored("my_library", "L1", "jg").toDouble(), 12.345) << "not as it shows";
    EXPECT_EQ(stored("my_library", "L1", "zj").toDouble(), 12.345 * 100);
}

} // namespace
