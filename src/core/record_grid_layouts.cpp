/*
 * Describes the columns of each of the nine record grids as compact rows and turns them into
 * controls::GridColumn. recordGridColumns puts an unbound row-number column first and then the
 * columns of layout in their order. Each of these takes its title, bound field and width, and one
 * alignment for both its title and its cells.
 */
#include "core/record_grid_layouts.h"

namespace core {

namespace {

// One column as a literal: a UTF-8 title, a Latin-1 field name, a width and an alignment letter.
// The layouts write 0 for left.
struct Column {
    const char* title;
    const char* field;
    int width;
    char align; // 'R' right, 'C' centred, else left
};

controls::GridColumn make(const Column& c) {
    controls::GridColumn column;
    // Titles are Chinese text and need UTF-8; field names are plain ASCII.
    column.title = QString::fromUtf8(c.title);
    column.fieldName = QString::fromLatin1(c.field);
    column.width = c.width;
    // Any letter other than 'R' or 'C', including the 0 the layouts use, aligns left.
    const Qt::Alignment a = c.align == 'R'   ? Qt::AlignRight
                            : c.align == 'C' ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    column.alignment = a;
    // The title takes the same alignment as the cells, so a right-aligned amount has a
    // right-aligned heading.
    column.titleAlignment = a;
    return column;
}

// Columns appear in this order after the number column. Field names are given as the views name
// them, and their case differs between grids, such as "DateBegin" in the plan grid and "atdate" in
// the work grid.
QVector<Column> layout(RecordGrid grid) {
    switch (grid) {
    case RecordGrid::Plan:
        // WorkDays is qs_plan's sum of the sub-plans' persondays, or the plan's own days when it
        // has no sub-plans.
        return {{"开始日期", "DateBegin", 96, 0},
                {"完成日期", "DateEnd", 96, 0},
                {"项目名称", "Project", 96, 0},
                {"负责人", "Person", 96, 0},
                {"工作量(计划)", "PersonDays", 94, 'R'},
                {"工作量(平衡)", "WorkDays", 90, 'R'},
                {"备注说明", "Input", 445, 0}};
    case RecordGrid::Work:
        return {{"日期", "atdate", 140, 0},
                {"项目名称", "project", 128, 0},
                {"完成人", "person", 120, 0},
                {"完成内容", "note", 753, 0}};
    case RecordGrid::Friend:
        return {{"姓名", "Name", 96, 0},
                {"工号", "EmployeeID", 124, 0},
                {"职务", "Post", 127, 0},
                {"移动电话", "Mobile", 128, 0},
                {"固定电话", "Telephone", 128, 0},
                {"电子信箱", "Email", 164, 0},
                {"参加工作", "EmployeeDate", 120, 0},
                {"出生日期", "Birthday", 120, 0},
                {"来自...", "College", 229, 0}};
    case RecordGrid::Money:
        return {{"记账日期", "AtDate", 96, 0},
                {"金额(元)", "Amount", 96, 'R'},
                {"支出类别", "CategoryOut", 96, 0},
                {"收入类别", "CategoryIn", 96, 0},
                {"备注", "Note", 678, 0}};
    case RecordGrid::Bank:
        return {{"帐号", "Account", 140, 0},
                {"类型", "Type", 72, 'C'},
                {"开户日期", "DateInput", 96, 0},
                {"存取/到期", "DateExpire", 96, 0},
                {"姓名", "Name", 89, 0},
                {"金额(元)", "Amount", 96, 'R'},
                {"年利率", "InterestRate", 72, 'R'},
                {"税率", "InterestTaxRate", 72, 'R'},
                {"今日利息(元)", "TotalRate", 96, 'R'},
                {"备注", "BankName", 256, 0}};
    // In qs_library, SY is the material's stock left: its bought quantity less all requests for
    // it.
    case RecordGrid::Library:
        return {
            {"物料名称", "MC", 180, 0},  {"型号规格", "PH", 180, 0},  {"图纸编号", "TH", 180, 0},
            {"单机件数", "JS", 70, 'R'}, {"采购数量", "SL", 70, 'R'}, {"单件价格", "JG", 70, 'R'},
            {"运输费用", "YF", 70, 'R'}, {"采购总价", "ZJ", 70, 'R'}, {"库存数量", "SY", 70, 'R'},
            {"采购日期", "RQCG", 90, 0}, {"入库日期", "RQRK", 90, 0}, {"物流编号", "WL", 120, 0}};
    // In qs_application, SLSQ is the request's own quantity and SY the stock left of the requested
    // material, so several requests for one material show the same SY.
    case RecordGrid::Application:
        return {
            {"物料名称", "MC", 180, 0},  {"型号规格", "PH", 150, 0},  {"申领数量", "SLSQ", 60, 'R'},
            {"库存余量", "SY", 60, 'R'}, {"申领部门", "BM", 120, 0},  {"应用项目", "XM", 120, 0},
            {"报领人", "SQ", 80, 0},     {"报领日期", "RQSQ", 80, 0}, {"审核人", "SH", 80, 0},
            {"审核日期", "RQSH", 80, 0}, {"出库人", "CK", 80, 0},     {"出库日期", "RQCK", 80, 0}};
    // sumreader and sumscore are qs_docxscore's count and score sum of a file's reviews; score and
    // remark are the user's own review.
    case RecordGrid::File:
        return {{"文件名称", "filen", 180, 0},      {"大小  ", "fsize", 80, 'R'},
                {"文件来源", "files", 120, 0},      {"作者", "suser", 80, 0},
                {"上传人", "fileu", 80, 0},         {"上传日期", "sdate", 120, 0},
                {"评阅人数", "sumreader", 70, 'R'}, {"总分", "sumscore", 70, 'R'},
                {"评阅人", "reader", 80, 0},        {"我的评分", "score", 70, 'R'},
                {"我的评语", "remark", 140, 0}};
    // The money columns are in units of ten thousand, as their titles say; exchange is the rate
    // between the two currencies.
    case RecordGrid::Support:
        return {{"编号", "bh", 70, 0},
                {"设备名称", "mc", 70, 0},
                {"规格型号", "ph", 70, 0},
                {"供应(商/国)", "supplier", 70, 0},
                {"数量", "quantity", 70, 'R'},
                {"单位(台/套)", "taitao", 70, 0},
                {"单价(人民币,万)", "price_rmb", 100, 'R'},
                {"总价(人民币,万)", "amount_rmb", 97, 'R'},
                {"单价(外汇,万)", "price_dollar", 85, 'R'},
                {"总价(外汇,万)", "amount_dollar", 82, 'R'},
                {"汇率(￥/美元)", "exchange", 83, 'R'},
                {"提前启动", "priority", 70, 0},
                {"制表人", "responsible", 173, 0}};
    }
    // Reached only for a value outside the enum, which then gets just the row-number column.
    return {};
}

} // namespace

QVector<controls::GridColumn> recordGridColumns(RecordGrid grid) {
    // The number column is given no field name, so no data is bound to it.
    controls::GridColumn number;
    number.title = QStringLiteral("序号");
    number.width = 48;
    number.titleAlignment = Qt::AlignHCenter;
    number.alignment = Qt::AlignHCenter;
    QVector<controls::GridColumn> columns{number};
    for (const Column& c : layout(grid))
        columns.append(make(c));
    return columns;
}

} // namespace core
