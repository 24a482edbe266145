/*
 * Maps the filter labels to how they are compared and to the columns they stand for. The form is
 * told from the label text alone, by fixed label lists checked in turn: date, number, contains,
 * participant, and text when none holds it. The column comes from a table of node-kind groups
 * whose column lists follow the order of the labels, so a label's position in a view picks its
 * column.
 */
#include "records/filter_fields.h"

#include "core/node_kind.h"

#include <QStringList>

#include <vector>

namespace records {

using namespace core;

namespace {

// The columns of the filter labels of a group of kinds, in the order the
// view dispatch lists the labels.
struct FilterColumns {
    // The kinds whose views share one list of labels.
    std::vector<TNodeKind> kinds;
    // Columns by label position; the first label is index 0.
    QStringList columns;
};

// Built once on the first call. Rows are tried in order and the first group holding the kind
// answers; for nkMyProject, index 1 gives "Person".
const std::vector<FilterColumns>& columnTable() {
    static const std::vector<FilterColumns> table = {
        {{nkPlanCalendar, nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
          nkProjectRoot, nkPlan},
         {"DateBegin", "DateEnd", "Project", "Person", "Id"}},
        {{nkWorkToday, nkWorkWeek, nkWorkMonth, nkWorkYear},
         {"a.AtDate", "b.Project", "a.Person", "a.Note"}},
        {{nkMyProject}, {"AtDate", "Person", "Note"}},
        {{nkAnniversary, nkDepartment},
         {"Name", "Birthday", "EmployeeDate", "College", "Mobile", "Telephone", "Email", "Post",
          "EmployeeID"}},
        {{nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject, nkBankAccount},
         {"AtDate", "Amount", "ProjectId", "CategoryOut", "CategoryIn", "Note"}},
        {{nkBankRoot}, {"Type", "Name", "Account", "Amount", "DateInput", "DateExpire"}},
        {{nkStock, nkCategory1, nkCategory2, nkCategory3},
         {"MC", "PH", "TH", "WL", "RQCG", "RQRK", "SY"}},
        {{nkIssuedThisMonth, nkIssueApproval, nkIssueDelivery},
         {"MC", "PH", "RQSQ", "BM", "XM", "SQ", "SH", "CK"}},
        {{nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear, nkFolderRoot, nkFolder, nkFile},
         {"a.filen", "a.files", "a.fileu", "a.suser", "b.remark", "a.sdate", "a.note"}},
        {{nkSupportRoot, nkSupportItem},
         {"MC", "PH", "SUPPLIER", "PRICE_RMB", "AMOUNT_RMB", "PRICE_DOLLAR", "AMOUNT_DOLLAR",
          "PRIORITY", "RESPONSIBLE"}},
    };
    return table;
}

// A label here takes its value from the date edit rather than the value edit.
const QStringList kDateLabels = {"开始日期", "完成日期", "记账日期", "开户日期",
                                 "存取日期", "出生日期", "工作日期", "申领日期",
                                 "采购日期", "入库日期", "上传日期"};
// The support prices and amounts are numbers in the file, so they are
// compared as numbers too.
const QStringList kNumberLabels = {"收支金额",     "金额",       "库存数量",  "单价(人民币)",
                                   "总价(人民币)", "单价(外汇)", "总价(外汇)"};
// These labels look for the text anywhere in the column whatever operator is chosen.
const QStringList kContainsLabels = {"文件用途", "评语"};
const QString kParticipantLabel = QStringLiteral("项目参与人");

} // namespace

// The lists are tried in order, so a label in two lists takes the first list's form.
FilterForm filterFormOf(const QString& label) {
    if (kDateLabels.contains(label))
        return FilterForm::Date;
    if (kNumberLabels.contains(label))
        return FilterForm::Number;
    if (kContainsLabels.contains(label))
        return FilterForm::Contains;
    if (label == kParticipantLabel)
        return FilterForm::Participant;
    return FilterForm::Text;
}

// QStringList::value gives an empty string for an index outside the list, so nkMyProject with
// index 3 (three columns) yields empty; a kind in no group also yields empty.
QString filterColumnOf(int kind, int index) {
    for (const FilterColumns& row : columnTable())
        if (isKindOf(kind, row.kinds))
            return row.columns.value(index);
    return QString();
}

} // namespace records
