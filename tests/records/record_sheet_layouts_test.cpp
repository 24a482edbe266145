/*
 * Tests the record sheet tables and how an import rule is picked. A parameterised suite checks
 * each of the nine layouts: its sheet name, ordered headers and target table. Single tests check
 * that imported layouts read column 2, the stock quantity and price formats, and the map from node
 * kind to export sheet. A second parameterised suite gives recogniseSheet a one-row sheet and a
 * node kind, then compares the chosen rule and the node fields that apply to that kind.
 */
#include "core/node_kind.h"
#include "records/record_sheet_layouts.h"

#include <gtest/gtest.h>

using namespace core;
using namespace records;
using platform::sheets::Cell;
using platform::sheets::CellType;
using platform::sheets::Sheet;

namespace {

// Gathers the header text of each column in layout order, so comparing it with the expected list
// checks the names and their order together.
QStringList headers(RecordSheet sheet) {
    QStringList out;
    for (const SheetColumn& c : sheetLayout(sheet).columns)
        out << c.header;
    return out;
}

// One row of the layout table; name becomes the test's suffix through the lambda that ends the
// instantiation.
struct LayoutCase {
    const char* name;
    RecordSheet sheet;
    const char* sheetName;
    QStringList headers;
    const char* table; // "" when not imported
};

class RecordSheetLayouts : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

// Checks that the layout reports the sheet it was asked for, then its name, headers and table.
TEST_P(RecordSheetLayouts, HaveTheirNameHeadersAndTable) {
    const LayoutCase& c = GetParam();
    const SheetLayout& layout = sheetLayout(c.sheet);
    EXPECT_EQ(layout.sheet, c.sheet);
    EXPECT_EQ(layout.sheetName, QString::fromUtf8(c.sheetName));
    EXPECT_EQ(headers(c.sheet), c.headers);
    EXPECT_EQ(layout.table, QString::fromLatin1(c.table));
    // A layout must have a table exactly when at least one column is imported; workLog, with table
    // "", must therefore have no imported column.
    bool imported = false;
    for (const SheetColumn& column : layout.columns)
        imported = imported || column.imported;
    EXPECT_EQ(imported, !layout.table.isEmpty());
}

// One case per RecordSheet value, with the headers written out in full so that any rename or
// reordering of columns fails here.
INSTANTIATE_TEST_SUITE_P(
    Nine, RecordSheetLayouts,
    ::testing::Values(
        LayoutCase{"plans",
                   RecordSheet::Plans,
                   "计划安排",
                   {"唯一标识", "上级标识", "开始日期", "结束日期", "项目名称", "项目负责",
                    "完成状态", "人月神话", "备注说明"},
                   "my_plan"},
        LayoutCase{"workLog",
                   RecordSheet::WorkLog,
                   "日程安排",
                   {"序号", "日期", "项目", "完成人", "完成内容"},
                   ""},
        LayoutCase{"contacts",
                   RecordSheet::Contacts,
                   "友情通讯",
                   {"序号", "姓名", "生日", "移动电话", "固定电话", "电子信箱", "毕业学校", "公司",
                    "部门", "职务", "工号", "参加工作时间"},
                   "my_friend"},
        LayoutCase{"bank",
                   RecordSheet::BankAccounts,
                   "家庭银行",
                   {"序号", "账号", "存单类型", "姓名", "存入日期", "到期日期", "余额", "利息",
                    "年利率", "税率", "开户银行"},
                   ""},
        LayoutCase{"money",
                   RecordSheet::Money,
                   "日常收支",
                   {"序号", "收支科目", "支付日期", "金额", "支出类别", "收入类别", "备注说明",
                    "支付方式"},
                   "my_money"},
        LayoutCase{"stock",
                   RecordSheet::Stock,
                   "我的库存",
                   {"序号",     "1级分类",      "2级分类",    "3级分类",  "部件名称",
                    "型号规格", "图纸编号",     "单机用量",   "采购数量", "单价",
                    "运费",     "总价",         "采购日期",   "物流编号", "入库日期",
                    "供应商",   "供应商联系人", "供应商电话", "备注",     "库存数量"},
                   "my_library"},
        LayoutCase{"issued",
                   RecordSheet::IssuedThisMonth,
                   "本月出库",
                   {"序号", "物料名称", "型号规格", "申领数量", "库存余量", "应用部门", "应用项目",
                    "报领人", "报领日期", "审核人", "审核日期", "出库人", "出库日期"},
                   ""},
        LayoutCase{"files",
                   RecordSheet::StoredFiles,
                   "资料管理",
                   {"序号", "文件名称", "作者", "文件来源", "评阅人数", "总分", "评分", "评语"},
                   ""},
        LayoutCase{"support",
                   RecordSheet::Support,
                   "保障条件",
                   {"编号", "设备名称", "规格型号", "供应(商/国)", "单位(台/套)", "数量",
                    "单价(人民币,万)", "单价(外汇,万)", "总价(人民币,万)", "总价(外汇,万)",
                    "汇率(人民币/美元)", "性能指标", "招标情况", "备注说明", "提前启动",
                    "项目制表"},
                   "my_support"}),
    [](const auto& info) { return std::string(info.param.name); });

// The import stops at the first row whose column 2 is empty, so every
// importable layout reads column 2.
TEST(RecordSheetLayoutsTest, EveryImportedLayoutReadsColumnTwoOrTakesItFromTheNode) {
    // Index 1 is the second column. Plans is exempt because, as the test name says, it takes that
    // value from the node.
    for (const ImportRule& rule : importRules()) {
        const SheetColumn& second = sheetLayout(rule.sheet).columns[1];
        EXPECT_TRUE(second.imported || rule.sheet == RecordSheet::Plans)
            << second.header.toStdString();
    }
}

// In the stock headers, index 8 is 采购数量 and index 9 is 单价; they must export as an integer with
// format "0" and as a float with format "0.00".
TEST(RecordSheetLayoutsTest, StockQuantityIsWholeAndThePriceHasCents) {
    const SheetLayout& stock = sheetLayout(RecordSheet::Stock);
    EXPECT_EQ(stock.columns[8].source, u"sl");
    EXPECT_EQ(stock.columns[8].numberFormat, u"0");
    EXPECT_EQ(stock.columns[8].type, ValueType::Integer);
    EXPECT_EQ(stock.columns[9].source, u"jg");
    EXPECT_EQ(stock.columns[9].numberFormat, u"0.00");
    EXPECT_EQ(stock.columns[9].type, ValueType::Float);
}

TEST(RecordSheetLayoutsTest, EachExportKindHasItsSheet) {
    // Each entry pairs node kinds with their expected export sheet; the kinds in the last row must
    // give nullopt, meaning no export sheet.
    const std::pair<std::vector<TNodeKind>, std::optional<RecordSheet>> table[] = {
        {{nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear, nkProjectRoot, nkPlan},
         RecordSheet::Plans},
        {{nkWorkToday, nkWorkWeek, nkWorkMonth, nkWorkYear}, RecordSheet::WorkLog},
        {{nkBirthdayCalendar, nkAnniversary, nkDepartment}, RecordSheet::Contacts},
        {{nkBankRoot}, RecordSheet::BankAccounts},
        {{nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject, nkBankAccount},
         RecordSheet::Money},
        {{nkStock, nkCategory1, nkCategory2, nkCategory3}, RecordSheet::Stock},
        {{nkIssuedThisMonth}, RecordSheet::IssuedThisMonth},
        {{nkFolder}, RecordSheet::StoredFiles},
        {{nkSupportItem}, RecordSheet::Support},
        {{nkPlanCalendar, nkWorkCalendar, nkMyProject, nkMoneyRoot, nkFinanceCalendar,
          nkIssueApproval, nkIssueDelivery, nkFolderRoot, nkFile, nkSupportRoot, nkDiaryYear},
         std::nullopt},
    };
    // Each kind is checked on its own, and the failure message names the kind.
    for (const auto& [kinds, sheet] : table)
        for (TNodeKind kind : kinds)
            EXPECT_EQ(exportSheetOf(kind), sheet) << "kind " << kind;
}

namespace {

// Builds a header row with 序号 in column 1 and the given header at (1, column) when column is past
// 1; with column 1, as in emptySheet, the sheet holds only 序号.
Sheet headerRow(int column, const QString& header) {
    std::vector<Sheet::Entry> entries = {{1, 1, {CellType::Text, QStringLiteral("序号")}}};
    if (column > 1)
        entries.push_back({1, column, {CellType::Text, header}});
    return Sheet(QStringLiteral("任意"), std::move(entries));
}

struct RecognitionCase {
    const char* name;
    int column;
    const char* header;
    // Kept as int because recogniseSheet and isKindOf take the kind as an int here.
    int kind;
    std::optional<RecordSheet> sheet;
    const char* nodeField; // the field the node gives, "" for none
};

class Recognition : public ::testing::TestWithParam<RecognitionCase> {};

} // namespace

TEST_P(Recognition, TakesTheLayoutOfTheHeaderCellAndTheNodeKind) {
    const RecognitionCase& c = GetParam();
    const ImportRule* rule =
        recogniseSheet(headerRow(c.column, QString::fromUtf8(c.header)), c.kind);
    // The ASSERT ends the test on a mismatch, so *c.sheet is read only when a rule was both
    // expected and found.
    ASSERT_EQ(rule != nullptr, c.sheet.has_value());
    if (!rule)
        return;
    EXPECT_EQ(rule->sheet, *c.sheet);
    QStringList fields;
    // A node value with an empty kinds list applies to any kind; otherwise it counts only when
    // isKindOf matches. Example: the money rule at nkBankAccount gives "accountid", at
    // nkMoneySubject "projectid", and at nkMoneyRoot nothing.
    for (const NodeValue& v : rule->nodeValues)
        if (v.kinds.empty() || isKindOf(c.kind, v.kinds))
            fields << v.field;
    EXPECT_EQ(fields.join(u','), QString::fromLatin1(c.nodeField));
}

// The misses show which checks apply. 开始日期 in column 4 instead of 3 finds no rule. 型号规格 in column
// 3 at nkStock finds none, since the stock rule looks at column 6. The right header at the wrong
// kind, such as nkMoneyMonth, nkAnniversary or nkSupportRoot, also finds none. " 开始日期 " with
// blanks still matches, so the header is trimmed before it is compared.
INSTANTIATE_TEST_SUITE_P(
    SixRules, Recognition,
    ::testing::Values(
        RecognitionCase{"planAtProjectRoot", 3, "开始日期", nkProjectRoot, RecordSheet::Plans,
                        "parentid"},
        RecognitionCase{"planAtPlan", 3, "开始日期", nkPlan, RecordSheet::Plans, "parentid"},
        RecognitionCase{"planHeaderWithBlanks", 3, " 开始日期 ", nkPlan, RecordSheet::Plans,
                        "parentid"},
        RecognitionCase{"planAtDepartment", 3, "开始日期", nkDepartment, std::nullopt, ""},
        RecognitionCase{"planHeaderInAnotherColumn", 4, "开始日期", nkPlan, std::nullopt, ""},
        RecognitionCase{"contactAtDepartment", 4, "移动电话", nkDepartment, RecordSheet::Contacts,
                        ""},
        RecognitionCase{"contactAtAnniversaries", 4, "移动电话", nkAnniversary, std::nullopt, ""},
        RecognitionCase{"moneyAtMoneyRoot", 2, "收支科目", nkMoneyRoot, RecordSheet::Money, ""},
        RecognitionCase{"moneyAtSubject", 2, "收支科目", nkMoneySubject, RecordSheet::Money,
                        "projectid"},
        RecognitionCase{"moneyAtAccount", 2, "收支科目", nkBankAccount, RecordSheet::Money,
                        "accountid"},
        RecognitionCase{"moneyAtMonth", 2, "收支科目", nkMoneyMonth, std::nullopt, ""},
        RecognitionCase{"stockAtStock", 6, "型号规格", nkStock, RecordSheet::Stock, ""},
        RecognitionCase{"stockAtCategory3", 6, "型号规格", nkCategory3, RecordSheet::Stock, ""},
        RecognitionCase{"issuedSheetAtStock", 3, "型号规格", nkStock, std::nullopt, ""},
        RecognitionCase{"supportAtItem", 2, "设备名称", nkSupportItem, RecordSheet::Support,
                        "parentid"},
        RecognitionCase{"supportAtSupportRoot", 2, "设备名称", nkSupportRoot, std::nullopt, ""},
        RecognitionCase{"workLogAtPlan", 2, "日期", nkPlan, std::nullopt, ""},
        RecognitionCase{"filesAtFolder", 2, "文件名称", nkFolder, std::nullopt, ""},
        RecognitionCase{"bankAtAccount", 2, "账号", nkBankAccount, std::nullopt, ""},
        RecognitionCase{"emptySheet", 1, "", nkPlan, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the one header cell counts: a contact sheet whose other headers all
// differ is still a contact sheet.
TEST(RecordSheetLayoutsTest, OnlyTheRuleHeaderCellIsCompared) {
    // Twelve header cells 别的1 to 别的12. entries[3] is column 4, replaced by 移动电话, the contact
    // rule's header cell. The sheet name is left empty.
    std::vector<Sheet::Entry> entries;
    for (int c = 1; c <= 12; ++c)
        entries.push_back({1, c, {CellType::Text, QStringLiteral("别的%1").arg(c)}});
    entries[3].cell.value = QStringLiteral("移动电话");
    const ImportRule* rule = recogniseSheet(Sheet({}, entries), nkDepartment);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->sheet, RecordSheet::Contacts);
}
