/*
 * Fills the status bar with totals for the given or current node: money figures for the finance
 * tree, and counts, quantities and values for the material tree. Every query runs in the
 * workspace's shared rsTemp query, which openTemp closes, re-targets and reopens, so a field must
 * be read before the next openTemp call. Sums stay in 64-bit integers of ten-thousandths. A sum
 * that arrives as a floating value, or a difference outside the 64-bit range, shows as
 * platform::kCannotSum rather than a rounded number.
 */
#include "records/record_summaries.h"

#include "core/main_controls.h"
#include "core/money_sides.h"
#include "core/node_kind.h"
#include "core/record_view.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/money.h"
#include "platform/widgets/dc_tree.h"

#include <QLabel>

#include <limits>
#include <optional>

namespace records {

using namespace core;
using platform::db::sqlDate;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

// Money is summed as exact_sum's ten-thousandths, which cannot overflow.
// A row counts on its category's side (core/money_sides.h); deposits and
// withdrawals move money between cash and the bank and count only on the
// account they move.
const QString kSelectTotalIn =
    QStringLiteral("Select exact_sum(%1,4) as TotalIn From my_Money Where %2 And AtDate<=%3")
        .arg(kIncomeValue, incomeRows());
// The first arg fills %1 with the value column and %2 with the row condition, leaving %3 for the
// date that ShowFinanceSummary fills on each call. The totals therefore run up to and including
// that date.
const QString kSelectTotalOut =
    QStringLiteral("Select exact_sum(%1,4) as TotalOut From my_Money Where %2 And AtDate<=%3")
        .arg(kExpenseValue, expenseRows());
const QString kSelectBankTotals =
    QStringLiteral("Select exact_sum(Amount,4) as TotalSave, exact_sum(TotalRate,4) As "
                   "TotalInterest From qs_Bank");
// Here %3 takes the node's own rows and %2 the side's condition, joined by And.
const QString kSelectCurIn =
    QStringLiteral("Select exact_sum(%1,4) As TotalCurIn From my_Money Where %3 And %2");
const QString kSelectCurOut =
    QStringLiteral("Select exact_sum(%1,4) As TotalCurOut From my_Money Where %3 And %2");

// A material's value is its price as money times its quantity, each
// product exact.
const QString kSelectRequests =
    QStringLiteral("Select Count(ID) As SumID,exact_sum(SLSQ) As SumSL,"
                   "exact_sum_product(JG,SLSQ,4) As SumZJ From qs_Application Where ");
// This query already ends in a condition, stock above zero, so category filters append with And.
// kSelectRequests ends in Where, so each of its cases supplies the first condition.
const QString kSelectStock =
    QStringLiteral("Select Count(ID) As SumID,exact_sum(SY) As SumSL,exact_sum_product(JG,SY,4) "
                   "As SumZJ From qs_Library Where SY>0");

const QString kSeparator = QStringLiteral("　");

// Money in ten-thousandths, as a currency field holds it in 64 bits, so that
// the differences of the line are exact; none where the sum cannot be held
// so (a file with numbers beyond every field's range).
using Money = std::optional<qint64>;

// A sum of exact_sum: an integer, null for no rows (0), floating when it
// could not be made exactly.
std::optional<qint64> wholeSum(const platform::db::Field& field) {
    // Example: no rows gives null, read as 0; a sum of 1.5 money units arrives as the integer
    // 15000; a floating result gives none.
    const QVariant value = field.value();
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    return std::nullopt;
}

// A sum of exact_sum_product: as exact_sum's, or its digits where only
// 128 bits hold it.
std::optional<platform::Money> productSum(const platform::db::Field& field) {
    const QVariant value = field.value();
    // A text result is exact_sum_product's digit string for a sum beyond 64 bits, and
    // platform::wholeOf reads it; any other result is handled as exact_sum's.
    if (value.typeId() == QMetaType::QString)
        return platform::wholeOf(value.toString());
    return wholeSum(field);
}

Money difference(Money a, Money b) {
    if (!a || !b)
        return std::nullopt;
    // Subtracting in 128 bits cannot overflow. A result outside qint64, such as the largest qint64
    // minus -1, gives none, as does a missing operand, so one unknown sum carries into every
    // difference built on it.
    const __int128 rest = __int128(*a) - *b;
    if (rest < std::numeric_limits<qint64>::min() || rest > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return qint64(rest);
}

QString moneyText(Money value) {
    return value ? platform::moneyText(*value) : platform::kCannotSum;
}

QString textOf(const platform::widgets::TreeNode* node) {
    return node ? node->text() : QString();
}

} // namespace

RecordSummaries::RecordSummaries(Workspace& workspace, const ViewDispatch& viewDispatch,
                                 const NavigatorControls& navigator, const StatusControls& status)
    : m_workspace(workspace), m_viewDispatch(viewDispatch), m_navigator(navigator),
      m_status(status) {
}

// Closes any earlier result first. Every call returns the same object, so callers must read their
// fields at once.
platform::db::Query& RecordSummaries::openTemp(const QString& sql, const QDateTime& date) {
    platform::db::Query& temp = m_workspace.rsTemp;
    temp.close();
    temp.setSql(sql);
    temp.setDateParameter(date);
    temp.open();
    return temp;
}

void RecordSummaries::ShowFinanceSummary() {
    TreeNode* node = m_workspace.FCurrentNode;
    // With no current node, the status bar keeps its text.
    if (!node)
        return;
    const ViewContext context = m_viewDispatch.contextOf(node);
    const QString upTo = sqlDate(context.date);

    const Money totalIn =
        wholeSum(openTemp(kSelectTotalIn.arg(upTo)).field(QStringLiteral("TotalIn")));
    const Money totalOut =
        wholeSum(openTemp(kSelectTotalOut.arg(upTo)).field(QStringLiteral("TotalOut")));
    // Both bank fields come from this one open query and are read before the next openTemp call.
    platform::db::Query& banks = openTemp(kSelectBankTotals, QDateTime(context.date, QTime(0, 0)));
    const Money totalSave = wholeSum(banks.field(QStringLiteral("TotalSave")));
    const Money totalInterest = wholeSum(banks.field(QStringLiteral("TotalInterest")));

    // Kinds outside the money and account list leave the current figures at 0 rather than unknown.
    Money curIn = 0;
    Money curOut = 0;
    if (isKindOf(context.kind, {nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear,
                                nkMoneySubject, nkBankAccount})) {
        // An account's own rows count its deposits and withdrawals too.
        const bool account = context.kind == nkBankAccount;
        const QString rows = moneyRowsOf(context);
        curIn = wholeSum(openTemp(kSelectCurIn.arg(kIncomeValue, incomeRows(account), rows))
                             .field(QStringLiteral("TotalCurIn")));
        curOut = wholeSum(openTemp(kSelectCurOut.arg(kExpenseValue, expenseRows(account), rows))
                              .field(QStringLiteral("TotalCurOut")));
    }

    // Cash is the balance minus savings; if either part is unknown, so is cash.
    const Money balance = difference(totalIn, totalOut);
    m_status.StatusBar->setText(
        QStringLiteral(" 总收入：") + moneyText(totalIn) + kSeparator + QStringLiteral("总支出：") +
        moneyText(totalOut) + kSeparator + QStringLiteral("总结余：") + moneyText(balance) +
        kSeparator + QStringLiteral("总存款：") + moneyText(totalSave) + kSeparator +
        QStringLiteral("总现金：") + moneyText(difference(balance, totalSave)) + kSeparator +
        QStringLiteral("当前利息：") + moneyText(totalInterest) + kSeparator +
        QStringLiteral("当前收入：") + moneyText(curIn) + kSeparator +
        QStringLiteral("当前支出：") + moneyText(curOut) + kSeparator +
        QStringLiteral("当前结余：") + moneyText(difference(curIn, curOut)));
}

void RecordSummaries::ShowMaterialSummary(TreeNode* node) {
    if (!node)
        return;
    const ViewContext context = m_viewDispatch.contextOf(node);
    // The category texts are those of the selected node, whatever was passed.
    const TreeNode* selected = m_navigator.TreeCorvel->selectedNode();
    const TreeNode* parent = selected ? selected->parentNode() : nullptr;
    const TreeNode* grand = parent ? parent->parentNode() : nullptr;
    // Example: at a second-level category node, the parent's text filters C1 and the node's own
    // text filters C2. A missing ancestor gives an empty text.
    QString sql;
    switch (context.kind) {
    case nkIssuedThisMonth:
        // Issued requests whose issue date RQCK falls in the context date's year and month.
        sql = kSelectRequests + QStringLiteral("CK is not null And Year(RQCK)=") +
              sqlNumber(qlonglong(context.date.year())) + QStringLiteral(" and Month(RQCK)=") +
              sqlNumber(qlonglong(context.date.month()));
        break;
    case nkIssueApproval:
        sql = kSelectRequests + QStringLiteral("SH is Null");
        break;
    case nkIssueDelivery: // every request not yet issued, approved or not
        sql = kSelectRequests + QStringLiteral("CK is Null");
        break;
    case nkCategory1:
        sql = kSelectStock + QStringLiteral(" And C1=") + sqlText(textOf(selected));
        break;
    case nkCategory2:
        sql = kSelectStock + QStringLiteral(" And C1=") + sqlText(textOf(parent)) +
              QStringLiteral(" And C2=") + sqlText(textOf(selected));
        break;
    case nkCategory3:
        sql = kSelectStock + QStringLiteral(" And C1=") + sqlText(textOf(grand)) +
              QStringLiteral(" And C2=") + sqlText(textOf(parent)) + QStringLiteral(" And C3=") +
              sqlText(textOf(selected));
        break;
    case nkPurchaseCalendar:
    case nkStock:
        sql = kSelectStock;
        break;
    default:
        // Any other kind leaves the status bar unchanged.
        return;
    }
    platform::db::Query& sums = openTemp(sql);
    // The quantity is a plain exact_sum, so wholeSum reads it; the value may need productSum's
    // 128-bit digits.
    const std::optional<qint64> quantity = wholeSum(sums.field(QStringLiteral("SumSL")));
    const std::optional<platform::Money> value = productSum(sums.field(QStringLiteral("SumZJ")));
    m_status.StatusBar->setText(
        QLatin1Char(' ') + sums.field(QStringLiteral("SumID")).asString() +
        QStringLiteral("种物料") +
        (quantity ? QStringLiteral("共计%1件").arg(*quantity)
                  : QStringLiteral("数量") + platform::kCannotSum) +
        QStringLiteral("，价值") +
        (value ? platform::moneyText(*value) + u'元' : platform::kCannotSum) +
        QStringLiteral("。"));
}

} // namespace records
