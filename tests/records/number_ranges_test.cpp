/*
 * Checks that each numeric field of the record editors keeps to its range. Each case names a tree
 * node, a row and a field, given by a function that picks the field's calculator from the record
 * behaviours. The test first types two numbers that are too large, saves, and expects one refusal
 * naming the field's label and its largest value, with nothing stored. It then types the largest
 * value and expects it saved. A case may run one SQL statement on the sample data before the
 * window opens, so that another rule does not refuse the largest value first.
 */
#include "controls/combo_calculator.h"
#include "platform/db/connection.h"
#include "records/bank_editor.h"
#include "records/material_editor.h"
#include "records/money_editor.h"
#include "records/plan_editor.h"
#include "records/record_behaviours.h"
#include "records/support_editor.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"

#include <QLabel>
#include <QTest>

namespace {

using Calculator = controls::TFlatComboCalculator* (*)(records::RecordBehaviours&);

struct EditorRangeCase {
    const char* name;
    // Captions from the tree's top level down; each one must match the node text exactly.
    QStringList path; // the node whose grid lists the row
    const char* row;
    // Runs inside the fill function before the editor opens, so the row's starting value already
    // includes its effect.
    const char* before; // a statement on the sample data first; may be null
    // Picks the field from the editors reached through the record behaviours once the row is
    // current.
    Calculator calculator;
    // Together with row and column, this locates the stored value that the test compares before
    // and after each save.
    const char* table;
    const char* column;
    const char* largest;
    const char* beyond;
};

// Google Test calls this to print a failing parameter, so a failure shows the case name instead of
// the struct's raw bytes.
void PrintTo(const EditorRangeCase& c, std::ostream* out) {
    *out << c.name;
}

// Top-level captions of the information tree, used as the first step of each case's path.
const QString kPlans = QStringLiteral("计划安排－计划日历");
const QString kFinance = QStringLiteral("迷你财务－财务日历");
const QString kMaterials = QStringLiteral("物料管理－采购日历");
const QString kSupport = QStringLiteral("保障条件－保障日历");

class EditorRanges : public EditorFixture, public ::testing::WithParamInterface<EditorRangeCase> {
protected:
    // Types a number over what the calculator shows, key by key.
    static void enter(controls::TFlatComboCalculator* calculator, const QString& number) {
        // Focus comes first so that the key clicks reach the calculator.
        calculator->setFocus();
        // Selecting everything makes the typed keys replace the value shown instead of being added
        // to it.
        calculator->selectAll();
        QTest::keyClicks(calculator, number);
    }
    // Reads the current case's cell from the database, not from the widget, so it shows what a
    // save really stored.
    double storedNumber() {
        const EditorRangeCase& c = GetParam();
        return stored(c.table, c.row, c.column).toDouble();
    }
};

} // namespace

// Each field takes the largest number of its range and refuses one just
// beyond it, and a number of 400 digits, as too large, storing nothing.
TEST_P(EditorRanges, TakeTheLargestNumberAndRefuseALargerOneAsTooLarge) {
    // The reference stays valid for the whole test because Google Test keeps the parameter for the
    // test's lifetime.
    const EditorRangeCase& c = GetParam();
    // The lambda captures the case by reference; it only runs inside openFilled, while the case is
    // still alive.
    openFilled([&c](platform::db::Connection& db) {
        fillSampleData(db);
        if (c.before)
            db.execute(QString::fromUtf8(c.before));
    });
    // Selecting the node fills the grid that lists the row, and moveTo needs that grid.
    select(controls().TreeCorvel, c.path);
    moveTo(QString::fromLatin1(c.row));
    controls::TFlatComboCalculator* field = c.calculator(records());
    // Taken before any typing, so each refused attempt can be checked to leave the same stored
    // number.
    const double before = storedNumber();
    // The refusal names the field by its label's text and states the case's largest value. For the
    // personDays case the message is built from that field's label and "999999999".
    const QString refusal = QStringLiteral("输入或修改失败！%1超出范围（最大 %2）。")
                                .arg(field->Ticket()->text(), QString::fromLatin1(c.largest));
    // The second candidate is 400 nines, a number far larger than a double can hold. Both
    // candidates must give the same refusal.
    for (const QString& tooLarge : {QString::fromLatin1(c.beyond), QString(400, u'9')}) {
        // Clearing the recorded dialogs makes messages() and asked.last() cover this attempt only.
        dialogs.asked.clear();
        enter(field, tooLarge);
        save();
        // On failure only the first 20 characters of the input are printed, so the 400-digit case
        // stays readable.
        EXPECT_EQ(messages(), QStringList{refusal}) << tooLarge.left(20).toStdString();
        EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
        // After a refusal the field keeps the focus, so the user can correct the number straight
        // away.
        EXPECT_EQ(form().focusWidget(), field);
        // Exact equality with the starting value shows that a refused save writes nothing, not
        // even a rounded number.
        EXPECT_EQ(storedNumber(), before);
    }
    // Dialogs are cleared again, so the empty check below cannot see the refusals from the loop.
    dialogs.asked.clear();
    enter(field, QString::fromLatin1(c.largest));
    save();
    // Any message at all fails the test here, not only a range refusal, so the largest value must
    // get past every other check on the save.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // A money entry stores an expense below zero.
    EXPECT_EQ(std::abs(storedNumber()), QByteArray(c.largest).toDouble());
}

// Each case's name becomes its test name, so names must be valid identifiers. The homePrice case's
// largest value, 900000000000, equals 10000 (the exchange case's largest) times 90000000 (the
// foreignPrice case's largest). The last two cases use the same calculator: with no rate it is
// stored in price_rmb, and once the statement sets a rate of 7 it is stored in price_dollar, where
// 90000001 is already too large.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditorRanges,
    ::testing::Values(
        // The parent has room for the largest days of its one sub-plan.
        EditorRangeCase{
            "personDays",
            {kPlans, "项目管理", "岚舟项目"},
            "P3",
            "update my_plan set persondays=999999999 where id='P1'",
            [](records::RecordBehaviours& r) { return r.planEditor().ComboCalculatorPersondays; },
            "my_plan",
            "persondays",
            "999999999",
            "1000000000"},
        EditorRangeCase{
            "pieces",
            {kMaterials, "当前库存"},
            "L1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookJS; },
            "my_library",
            "js",
            "999999999",
            "1000000000"},
        EditorRangeCase{
            "quantityBought",
            {kMaterials, "当前库存"},
            "L1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookSL; },
            "my_library",
            "sl",
            "999999999",
            "1000000000"},
        EditorRangeCase{
            "unitPrice",
            {kMaterials, "当前库存"},
            "L1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookJG; },
            "my_library",
            "jg",
            "90000000",
            "90000000.01"},
        EditorRangeCase{
            "freight",
            {kMaterials, "当前库存"},
            "L1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.materialEditor().ComboCalculatorBookYF; },
            "my_library",
            "yf",
            "90000000",
            "6222021234567890"},
        EditorRangeCase{
            "amount",
            {kFinance, "日常收支", "房租"},
            "M3",
            nullptr,
            [](records::RecordBehaviours& r) { return r.moneyEditor().ComboCalculatorAmount; },
            "my_money",
            "amount",
            "90000000",
            "6222021234567890"},
        EditorRangeCase{
            "interestRate",
            {kFinance, "银行帐号"},
            "B1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.bankEditor().ComboCalculatorInterestRate; },
            "my_bank",
            "interestrate",
            "100",
            "100.01"},
        EditorRangeCase{
            "interestTaxRate",
            {kFinance, "银行帐号"},
            "B1",
            nullptr,
            [](records::RecordBehaviours& r) { return r.bankEditor().ComboCalendarInerestTaxRate; },
            "my_bank",
            "interesttaxrate",
            "100",
            "101"},
        EditorRangeCase{
            "supportQuantity",
            {kSupport, "服务器"},
            "S2",
            nullptr,
            [](records::RecordBehaviours& r) { return r.supportEditor().ComboCalculatorQuantity; },
            "my_support",
            "quantity",
            "999999999",
            "999999999.0001"},
        EditorRangeCase{
            "exchangeRate",
            {kSupport, "服务器"},
            "S2",
            nullptr,
            [](records::RecordBehaviours& r) { return r.supportEditor().ComboCalculatorExchange; },
            "my_support",
            "exchange",
            "10000",
            "10000.0001"},
        // Without a rate the price is the home one, which has room for the
        // largest rate times the largest foreign price.
        EditorRangeCase{
            "homePrice",
            {kSupport, "服务器"},
            "S2",
            nullptr,
            [](records::RecordBehaviours& r) { return r.supportEditor().ComboCalculatorPrice; },
            "my_support",
            "price_rmb",
            "900000000000",
            "900000000001"},
        EditorRangeCase{
            "foreignPrice",
            {kSupport, "服务器"},
            "S2",
            "update my_support set exchange=7,price_dollar=1 where id='S2'",
            [](records::RecordBehaviours& r) { return r.supportEditor().ComboCalculatorPrice; },
            "my_support",
            "price_dollar",
            "90000000",
            "90000001"}),
    [](const auto& info) { return std::string(info.param.name); });
