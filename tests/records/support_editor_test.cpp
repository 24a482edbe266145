/*
 * Drives the support editor of the filled main window against a small tree of my_support rows and
 * checks what the file holds afterwards. Each test fills the file through items, opens the window,
 * selects a path in TreeCorvel under kSupport and moves the record cursor to a row. It then edits
 * and saves through the fixture, or calls the roll-up and subtree sums of RecordBehaviours
 * directly. Values are read back per row and column, and messages() collects the texts of the
 * dialogs shown, so an empty list means the save or sum went through without complaint.
 */
#include "controls/combo_calculator.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"
#include "records/support_editor.h"
#include "support/editor_fixture.h"

#include <QLabel>
#include <QTest>

using namespace core;
using platform::db::Connection;
using platform::widgets::TreeNode;

namespace {

// Caption of the tree's top node for support items; every path selected in these tests starts with
// it.
const QString kSupport = QStringLiteral("保障条件－保障日历");

// A set T1 of two items, T11 (quantity 1, amount 10) and T12 (2, 20), T11
// itself a set of one item of 5 and 50; and a top-level item without
// values, whose key holds a quote.
void items(Connection& c) {
    const QString insert = QStringLiteral(
        "insert into my_support (id,parentid,bh,mc,taitao,quantity,price_rmb,amount_rmb,"
        "amount_dollar) values (?,?,?,?,?,?,?,?,?)");
    // T1's own quantity, price and amounts (1, 99, 99, 7) match no sum of its children, so a test
    // that finds 30 or 0 there knows the sums replaced them.
    c.execute(insert, {"T1", "07", "1", "雷达站", "台", 1, 99, 99, 7});
    c.execute(insert, {"T11", "T1", "1.1", "天线", "台", 1, 10, 10, 0});
    c.execute(insert, {"T12", "T1", "1.2", "电源", "台", 2, 10, 20, 0});
    c.execute(insert, {"T111", "T11", "1.1.1", "馈线", "根", 5, 10, 50, 0});
    // The doubled quote inside the SQL literal stores the key T'2, so every later lookup of that
    // key has to quote it.
    c.execute("insert into my_support (id,parentid,bh,mc) values ('T''2','07','2','空项')");
    // T21 leaves quantity, price and amounts null: the empty values that the subtree sums count as
    // zero.
    c.execute("insert into my_support (id,parentid,bh,mc) values ('T21','T''2','2.1','空子项')");
}

// The unit, quantity and RMB amount of a row: the three values the sums set on a set.
struct Totals {
    QString taitao;
    double quantity;
    double amountRmb;
};

class SupportEditorTest : public EditorFixture {
protected:
    records::SupportEditor& editor() { return records().supportEditor(); }

    Totals totals(const QString& id) {
        return {stored("my_support", id, "taitao").toString(),
                stored("my_support", id, "quantity").toDouble(),
                stored("my_support", id, "amount_rmb").toDouble()};
    }
    // Each mismatch is tagged with the row id, since one test checks several rows.
    void expectTotals(const QString& id, const char* taitao, double quantity, double amount) {
        const Totals t = totals(id);
        EXPECT_EQ(t.taitao, QString::fromUtf8(taitao)) << id.toStdString();
        EXPECT_EQ(t.quantity, quantity) << id.toStdString();
        EXPECT_EQ(t.amountRmb, amount) << id.toStdString();
    }
    // Walks only the direct children of parent, in sibling order, comparing the key each node
    // carries; null when none matches.
    TreeNode* childOf(TreeNode* parent, const QString& key) {
        for (TreeNode* child = parent->firstChild(); child; child = child->nextSibling())
            if (child->dataText() == key)
                return child;
        return nullptr;
    }
};

struct Pricing {
    friend void PrintTo(const Pricing& p, std::ostream* out) {
        *out << p.quantity << "×" << p.price << "@" << p.rate;
    }
    // Aggregate order is quantity, rate and price as entered, then the four values expected in the
    // file.
    double quantity, rate, price;
    double priceDollar, amountDollar, priceRmb, amountRmb;
};

class SupportPricingTest : public SupportEditorTest,
                           public ::testing::WithParamInterface<Pricing> {};

TEST_P(SupportPricingTest, TheRateMakesThePriceForeign) {
    const Pricing& p = GetParam();
    openFilled(items);
    select(controls().TreeCorvel, {kSupport, QStringLiteral("雷达站")});
    moveTo(QStringLiteral("T12"));
    // The panel must be showing, or the values set below would go to hidden controls.
    ASSERT_TRUE(controls().panel(EditPanel::Support)->isVisible());
    editor().ComboCalculatorQuantity->setValue(p.quantity);
    editor().ComboCalculatorExchange->setValue(p.rate);
    editor().ComboCalculatorPrice->setValue(p.price);
    save();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored("my_support", "T12", "price_dollar").toDouble(), p.priceDollar);
    EXPECT_EQ(stored("my_support", "T12", "amount_dollar").toDouble(), p.amountDollar);
    EXPECT_EQ(stored("my_support", "T12", "price_rmb").toDouble(), p.priceRmb);
    EXPECT_EQ(stored("my_support", "T12", "amount_rmb").toDouble(), p.amountRmb);
    EXPECT_EQ(stored("my_support", "T12", "exchange").toDouble(), p.rate);
    // Reloaded, the price shows as it was entered.
    moveTo(QStringLiteral("T11"));
    moveTo(QStringLiteral("T12"));
    EXPECT_EQ(editor().ComboCalculatorPrice->Value(), p.price);
}

// Quantity 2, rate 6.5, price 100 takes the price as dollars: 100 and 2 × 100 = 200 in dollars,
// 100 × 6.5 = 650 and 2 × 650 = 1300 in RMB. With rate 0 the price is taken as RMB, 100 and 200,
// and both dollar values are 0.
INSTANTIATE_TEST_SUITE_P(Prices, SupportPricingTest,
                         ::testing::Values(Pricing{2, 6.5, 100, 100, 200, 650, 1300},
                                           Pricing{2, 0, 100, 0, 0, 100, 200}));

TEST_F(SupportEditorTest, SavingRenamesTheNodeAndTheSetFollows) {
    openFilled(items);
    TreeNode* set = select(controls().TreeCorvel, {kSupport, QStringLiteral("雷达站")});
    moveTo(QStringLiteral("T12"));
    editor().EditSupportMC->setFocus();
    editor().EditSupportMC->selectAll();
    // The name carries quotes and an or-clause, so the checks below see it stored and shown as
    // plain text.
    type(editor().EditSupportMC, QStringLiteral("稳压电源 ' or '1'='1"));
    editor().ComboCalculatorQuantity->setValue(4);
    editor().ComboCalculatorPrice->setValue(10);
    // Return in the name field saves through the same question, answered Yes beforehand.
    dialogs.answer(true);
    QTest::keyClick(editor().EditSupportMC, Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_NE(childOf(set, "T12"), nullptr);
    EXPECT_EQ(childOf(set, "T12")->text(), QStringLiteral("稳压电源 ' or '1'='1"));
    // The record cursor is still on the saved row after the save.
    EXPECT_EQ(workspace().rsCorvel.field("id").asString(), QStringLiteral("T12"));
    // The status line after the save makes the set of its sub-items.
    expectTotals("T1", "套", 1 + 4, 10 + 40);
}

TEST_F(SupportEditorTest, AnItemWithoutNameIsRefused) {
    openFilled(items);
    // Only the top node is selected, so T1 is edited as a row of the top level.
    select(controls().TreeCorvel, {kSupport});
    moveTo(QStringLiteral("T1"));
    editor().EditSupportMC->clear();
    save();
    EXPECT_EQ(messages(), QStringList{"输入或修改失败！必须输入保障条件名称！"});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("操作失败！"));
    // The refused save leaves the stored name as it was.
    EXPECT_EQ(stored("my_support", "T1", "mc").toString(), QStringLiteral("雷达站"));
}

// Each of the three numbers that reads as no number is refused, naming its
// field, rather than saved as the number shown before.
TEST_F(SupportEditorTest, ANumberThatIsNoNumberIsRefused) {
    openFilled(items);
    select(controls().TreeCorvel, {kSupport, QStringLiteral("雷达站")});
    for (controls::TFlatComboCalculator* field :
         {editor().ComboCalculatorQuantity, editor().ComboCalculatorExchange,
          editor().ComboCalculatorPrice}) {
        moveTo(QStringLiteral("T12"));
        dialogs.asked.clear();
        // Quantity is set to 7 before each try, so a save that went through would show up as a
        // change from the stored 2.
        editor().ComboCalculatorQuantity->setValue(7);
        field->setFocus();
        field->selectAll();
        // A lone period replaces the field's text and reads as no number.
        QTest::keyClick(field, Qt::Key_Period);
        save();
        // The message names the field by the text of its caption label.
        const QString caption = field->Ticket()->text();
        EXPECT_EQ(messages(), QStringList{"输入或修改失败！" + caption + "不符合数值型格式。"});
        EXPECT_EQ(form().focusWidget(), field);
        EXPECT_EQ(stored("my_support", "T12", "quantity").toDouble(), 2) << caption.toStdString();
    }
}

TEST_F(SupportEditorTest, TheViewOfAnItemMakesItTheSetOfItsSubItems) {
    openFilled(items);
    select(controls().TreeCorvel, {kSupport, QStringLiteral("雷达站")});
    // Selecting 雷达站 sums its direct children: quantity 1 + 2 = 3, amount 10 + 20 = 30, unit 套, and
    // sets T1's RMB price and dollar amount to 0.
    expectTotals("T1", "套", 3, 30);
    EXPECT_EQ(stored("my_support", "T1", "price_rmb").toDouble(), 0.0);
    EXPECT_EQ(stored("my_support", "T1", "amount_dollar").toDouble(), 0.0);
    // Only the item shown and those above it.
    expectTotals("T11", "台", 1, 10);
}

TEST_F(SupportEditorTest, TheRollUpFromALeafSkipsItAndStopsBelowTheRoot) {
    openFilled(items);
    TreeNode* leaf =
        select(controls().TreeCorvel, {kSupport, QStringLiteral("雷达站"), QStringLiteral("天线"),
                                       QStringLiteral("馈线")});
    ASSERT_NE(leaf, nullptr);
    // From T111 the roll-up leaves the leaf as it is and sets each set above it: T11 to T111's 5
    // and 50, then T1 to 5 + 2 and 50 + 20.
    records().RollUpSupportTotals(leaf);
    expectTotals("T111", "根", 5, 50);
    expectTotals("T11", "套", 5, 50);
    expectTotals("T1", "套", 5 + 2, 50 + 20);
    // Three steps up from the leaf is the kSupport node; rolling up from there shows no message.
    records().RollUpSupportTotals(leaf->parentNode()->parentNode()->parentNode());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SupportEditorTest, TheSubtreeSumsGoDeepestFirstAndCountEmptyValuesAsZero) {
    openFilled(items);
    // T11 is summed from T111 before T1 is summed, so T1 gets 5 + 2 = 7 and 50 + 20 = 70 rather
    // than the stored 1 + 2 and 10 + 20.
    records().SumSupportTree(QStringLiteral("T1"));
    expectTotals("T11", "套", 5, 50);
    expectTotals("T1", "套", 7, 70);
    expectTotals("T111", "根", 5, 50);
    // T'2's only child has null values, which count as zero and still turn T'2 into a set.
    records().SumSupportTree(QStringLiteral("T'2"));
    EXPECT_TRUE(messages().isEmpty());
    expectTotals("T'2", "套", 0, 0);
    EXPECT_TRUE(stored("my_support", "T21", "quantity").isNull()) << "a leaf keeps its values";
}

TEST_F(SupportEditorTest, ACycleOfParentsEndsTheSums) {
    openFilled([](Connection& c) {
        items(c);
        // T1 now hangs below its own grandchild T111, closing the loop T1, T11, T111.
        c.execute("update my_support set parentid='T111' where id='T1'");
    });
    records().SumSupportTree(QStringLiteral("T1"));
    EXPECT_TRUE(messages().isEmpty());
    // The sum still ends, without a message, and marks T1 as a set.
    EXPECT_EQ(stored("my_support", "T1", "taitao").toString(), QStringLiteral("套"));
}

} // namespace
