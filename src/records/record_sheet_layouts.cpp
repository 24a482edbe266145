/*
 * Holds the fixed description of the nine record sheets and the tables that pick a sheet for a
 * node kind of the information tree. Each column records its header, data-file field, cell type,
 * number format, alignment and whether the import reads it back. The export asks exportSheetOf for
 * a node's sheet and sheetLayout for its columns. The import asks recogniseSheet, which matches a
 * row-1 header cell against importRules; the matched rule's sheet then names the layout whose
 * imported columns are read and whose table receives the rows. All three tables are built once, on
 * first use, as function-local statics.
 */
#include "records/record_sheet_layouts.h"

#include "core/node_kind.h"
#include "records/record_sheet_values.h"

#include <algorithm>

namespace records {

using namespace core;
using platform::sheets::Alignment;

namespace {

// Short names for the alignments and the imported flag, so each column of makeLayouts fits on one
// line.
constexpr Alignment L = Alignment::Left;
constexpr Alignment R = Alignment::Right;
constexpr Alignment General = Alignment::General;
constexpr bool In = true; // read back by the import

// The record's position column: it has no data-file field, is never imported and is left-aligned.
// Its format defaults to "000", so the fifth row shows as 005; passing "" keeps the workbook's
// default format.
SheetColumn rowNumber(const char* format = "000") {
    return {QStringLiteral("序号"),      {}, ValueType::RowNumber,
            QString::fromLatin1(format), L,  false};
}

// A column that is only exported: it has no number format, and `imported` stays false, so the
// import does not read it back.
SheetColumn text(const char* header, const char* source, Alignment align = General) {
    return {QString::fromUtf8(header), QString::fromLatin1(source), ValueType::Text, {}, align};
}

// A text column the import reads back.
SheetColumn input(const char* header, const char* source, Alignment align = General,
                  const char* format = "") {
    return {QString::fromUtf8(header),
            QString::fromLatin1(source),
            ValueType::Text,
            QString::fromLatin1(format),
            align,
            true};
}

// Every date column uses the "yyyy.mm.dd" format and left alignment. Only those passed `In` are
// read back: the Plans start and end dates are, but the work log's date is not.
SheetColumn date(const char* header, const char* source, bool imported = false) {
    return {QString::fromUtf8(header),
            QString::fromLatin1(source),
            ValueType::Date,
            QStringLiteral("yyyy.mm.dd"),
            L,
            imported};
}

// Shared by whole and real. A non-empty format right-aligns the column and an empty one leaves it
// General, so whole(h, s, "0") is right-aligned. The two count columns of IssuedThisMonth have no
// format yet align right, so they are spelled out in full.
SheetColumn number(const char* header, const char* source, ValueType type, const char* format,
                   bool imported = false) {
    return {QString::fromUtf8(header),   QString::fromLatin1(source), type,
            QString::fromLatin1(format), format[0] ? R : General,     imported};
}

SheetColumn whole(const char* header, const char* source, const char* format,
                  bool imported = false) {
    return number(header, source, ValueType::Integer, format, imported);
}

SheetColumn real(const char* header, const char* source, const char* format,
                 bool imported = false) {
    return number(header, source, ValueType::Float, format, imported);
}

// Entries must stay in RecordSheet's order, because sheetLayout indexes this vector by the enum's
// value: Plans is entry 0 and Support is entry 8. A layout with an empty table name (WorkLog,
// BankAccounts, IssuedThisMonth, StoredFiles) is only exported. Column order is the sheet's column
// order, and importRules' header positions depend on it.
std::vector<SheetLayout> makeLayouts() {
    return {
        {RecordSheet::Plans,
         QStringLiteral("计划安排"),
         QStringLiteral("my_plan"),
         {text("唯一标识", "id"), text("上级标识", "parentid"), date("开始日期", "datebegin", In),
          date("结束日期", "dateend", In), input("项目名称", "project"),
          input("项目负责", "person"), input("完成状态", "status"),
          whole("人月神话", "persondays", "0", In), input("备注说明", "input")}},
        {RecordSheet::WorkLog,
         QStringLiteral("日程安排"),
         {},
         {rowNumber(), date("日期", "atdate"), text("项目", "project"), text("完成人", "person"),
          text("完成内容", "note")}},
        {RecordSheet::Contacts,
         QStringLiteral("友情通讯"),
         QStringLiteral("my_friend"),
         {rowNumber(), input("姓名", "name", L), date("生日", "birthday", In),
          input("移动电话", "mobile", L, "@"), input("固定电话", "telephone", L, "@"),
          input("电子信箱", "email", L), input("毕业学校", "college", L),
          input("公司", "company", L), input("部门", "department", L), input("职务", "post", L),
          input("工号", "employeeid", L, "@"), date("参加工作时间", "employeedate", In)}},
        {RecordSheet::BankAccounts,
         QStringLiteral("家庭银行"),
         {},
         {rowNumber(), text("账号", "account"), text("存单类型", "type"), text("姓名", "name"),
          date("存入日期", "dateinput"), date("到期日期", "dateexpire"),
          real("余额", "amount", "0.00"), real("利息", "totalrate", "0.00"),
          real("年利率", "interestrate", "0.00"), real("税率", "interesttaxrate", "0.00"),
          text("开户银行", "bankname")}},
        {RecordSheet::Money,
         QStringLiteral("日常收支"),
         QStringLiteral("my_money"),
         {rowNumber(), input("收支科目", "projectid"), date("支付日期", "atdate", In),
          real("金额", "amount", "0.00", In), input("支出类别", "categoryout"),
          input("收入类别", "categoryin"), input("备注说明", "note"),
          input("支付方式", "accountid")}},
        // The quantity is a whole number and the price has cents: each shows
        // in its own type's format.
        {RecordSheet::Stock,
         QStringLiteral("我的库存"),
         QStringLiteral("my_library"),
         {rowNumber(),
          input("1级分类", "c1"),
          input("2级分类", "c2"),
          input("3级分类", "c3"),
          input("部件名称", "mc"),
          input("型号规格", "ph"),
          input("图纸编号", "th"),
          whole("单机用量", "js", "0", In),
          whole("采购数量", "sl", "0", In),
          real("单价", "jg", "0.00", In),
          real("运费", "yf", "0.00", In),
          real("总价", "zj", "0.00"),
          date("采购日期", "rqcg", In),
          input("物流编号", "wl"),
          date("入库日期", "rqrk", In),
          input("供应商", "dw"),
          input("供应商联系人", "lx"),
          input("供应商电话", "dh", L),
          input("备注", "nt"),
          whole("库存数量", "sy", "0")}},
        {RecordSheet::IssuedThisMonth,
         QStringLiteral("本月出库"),
         {},
         {rowNumber(""),
          text("物料名称", "mc", L),
          text("型号规格", "ph", L),
          {QStringLiteral("申领数量"), QStringLiteral("slsq"), ValueType::Integer, {}, R, false},
          {QStringLiteral("库存余量"), QStringLiteral("sy"), ValueType::Integer, {}, R, false},
          text("应用部门", "bm", L),
          text("应用项目", "xm", L),
          text("报领人", "sq", L),
          date("报领日期", "rqsq"),
          text("审核人", "sh", L),
          date("审核日期", "rqsh"),
          text("出库人", "ck", L),
          date("出库日期", "rqck")}},
        {RecordSheet::StoredFiles,
         QStringLiteral("资料管理"),
         {},
         {rowNumber(), text("文件名称", "filen"), text("作者", "suser"), text("文件来源", "files"),
          whole("评阅人数", "sumreader", "0"), real("总分", "sumscore", "0"),
          real("评分", "score", "0"), text("评语", "remark")}},
        {RecordSheet::Support,
         QStringLiteral("保障条件"),
         QStringLiteral("my_support"),
         {input("编号", "bh", L, "@"), input("设备名称", "mc"), input("规格型号", "ph"),
          input("供应(商/国)", "supplier"), input("单位(台/套)", "taitao"),
          real("数量", "quantity", "0.0", In), real("单价(人民币,万)", "price_rmb", "0.00", In),
          real("单价(外汇,万)", "price_dollar", "0.00", In),
          real("总价(人民币,万)", "amount_rmb", "0.00", In),
          real("总价(外汇,万)", "amount_dollar", "0.00", In),
          real("汇率(人民币/美元)", "exchange", "0.00", In), input("性能指标", "performance"),
          input("招标情况", "tender"), input("备注说明", "memo"), input("提前启动", "priority"),
          input("项目制表", "responsible")}},
    };
}

// Pairs a list of node kinds with the sheet the export writes for any of them.
struct KindSheet {
    std::vector<TNodeKind> kinds;
    RecordSheet sheet;
};

// In the order the export tests them.
const std::vector<KindSheet>& exportSheets() {
    // Tested top to bottom, so the first entry whose kinds isKindOf accepts decides which sheet is
    // written.
    static const std::vector<KindSheet> table = {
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
    };
    return table;
}

} // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The enum's value is the index, which holds only while makeLayouts lists one entry per sheet, in
// order.
const SheetLayout& sheetLayout(RecordSheet sheet) {
    static const std::vector<SheetLayout> layouts = makeLayouts();
    return layouts[size_t(sheet)];
}

// A kind that fits none of the lists has no export sheet.
std::optional<RecordSheet> exportSheetOf(int kind) {
    for (const KindSheet& entry : exportSheets())
        if (isKindOf(kind, entry.kinds))
            return entry.sheet;
    return std::nullopt;
}

// headerColumn is the column's position within its layout, counting from 1. For Plans it is 3 for
// 开始日期, after 唯一标识 and 上级标识; for Money it is 2 for 收支科目, after the row number. The two money rules
// share a header and differ only in kinds, so the node decides which field comes from the tree.
// The NodeValue limited to nkMoneySubject fills projectid only at a subject node; at the money
// root the sheet's own subjects stay.
const std::vector<ImportRule>& importRules() {
    using From = NodeValue::From;
    static const std::vector<ImportRule> rules = {
        {3,
         QStringLiteral("开始日期"),
         {nkProjectRoot, nkPlan},
         RecordSheet::Plans,
         {{QStringLiteral("parentid"), From::Key, {}}}},
        {4, QStringLiteral("移动电话"), {nkDepartment}, RecordSheet::Contacts, {}},
        {2,
         QStringLiteral("收支科目"),
         {nkMoneyRoot, nkMoneySubject},
         RecordSheet::Money,
         {{QStringLiteral("projectid"), From::Text, {nkMoneySubject}}}},
        // At an account the subjects stay as the sheet names them.
        {2,
         QStringLiteral("收支科目"),
         {nkBankAccount},
         RecordSheet::Money,
         {{QStringLiteral("accountid"), From::Key, {}}}},
        {6,
         QStringLiteral("型号规格"),
         {nkStock, nkCategory1, nkCategory2, nkCategory3},
         RecordSheet::Stock,
         {}},
        {2,
         QStringLiteral("设备名称"),
         {nkSupportItem},
         RecordSheet::Support,
         {{QStringLiteral("parentid"), From::Key, {}}}},
    };
    return rules;
}

// A rule holds only when the node's kind fits its kinds and the row-1 cell at its headerColumn,
// once trimmed, equals its header exactly. Otherwise the result is null. The returned pointer
// refers into importRules' static vector and stays valid.
const ImportRule* recogniseSheet(const platform::sheets::Sheet& sheet, int kind) {
    for (const ImportRule& rule : importRules())
        if (isKindOf(kind, rule.kinds) &&
            cellText(sheet.cell(1, rule.headerColumn)).trimmed() == rule.header)
            return &rule;
    return nullptr;
}

} // namespace records
