#include "records/record_summaries.h"

#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_view.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/field_format.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"

#include <QLabel>

#include <cmath>
#include <limits>
#include <optional>

namespace records {

using namespace core;
using platform::db::sqlDate;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

// Money is summed as exact_sum's ten-thousandths, which cannot overflow.
// Deposits and withdrawals move money between cash and the bank: they are
// neither income nor expense.
const QString kSelectTotalIn =
    QStringLiteral("Select exact_sum(Amount,4) as TotalIn From my_Money Where Amount>0 And "
                   "CategoryIn<>'存款' And AtDate<=%1");
const QString kSelectTotalOut =
    QStringLiteral("Select exact_sum(-1*Amount,4) as TotalOut From my_Money Where Amount<0 And "
                   "CategoryOut<>'取款' And AtDate<=%1");
const QString kSelectBankTotals =
    QStringLiteral("Select exact_sum(Amount,4) as TotalSave, exact_sum(TotalRate,4) As "
                   "TotalInterest From qs_Bank");
const QString kSelectCurIn =
    QStringLiteral("Select exact_sum(Amount,4) As TotalCurIn From my_Money Where %1 And Amount>0");
const QString kSelectCurOut = QStringLiteral(
    "Select exact_sum(-1*Amount,4) As TotalCurOut From my_Money Where %1 And Amount<0");
const QString kNoDeposits = QStringLiteral(" And CategoryIn<>'存款'");
const QString kNoWithdrawals = QStringLiteral(" And CategoryOut<>'取款'");

const QString kSelectRequests = QStringLiteral("Select Count(ID) As SumID,exact_sum(SLSQ) As SumSL,"
                                               "Sum(JG*SLSQ) As SumZJ From qs_Application Where ");
const QString kSelectStock =
    QStringLiteral("Select Count(ID) As SumID,exact_sum(SY) As SumSL,Sum(JG*SY) "
                   "As SumZJ From qs_Library Where SY>0");

const QString kSeparator = QStringLiteral("　");
// Stands where a sum too large to be held would be.
const QString kNoSum = QStringLiteral("无法合计");

// Money in ten-thousandths, as a currency field holds it in 64 bits, so that
// the differences of the line are exact; none where the sum cannot be held
// so (a file with numbers beyond every field's range).
using Money = std::optional<qint64>;

// A sum of exact_sum: an integer, null for no rows (0), floating when it
// could not be made exactly.
std::optional<qint64> wholeSum(const platform::db::Field& field) {
    const QVariant value = field.value();
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    return std::nullopt;
}

Money difference(Money a, Money b) {
    if (!a || !b)
        return std::nullopt;
    const __int128 rest = __int128(*a) - *b;
    if (rest < std::numeric_limits<qint64>::min() || rest > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return qint64(rest);
}

// "0.00", rounded half away from zero from the exact ten-thousandths.
QString moneyText(Money value) {
    if (!value)
        return kNoSum;
    const quint64 units = *value < 0 ? 0 - quint64(*value) : quint64(*value);
    const quint64 cents = units / 100 + (units % 100 >= 50 ? 1 : 0);
    return QStringLiteral("%1%2.%3")
        .arg(*value < 0 && cents > 0 ? QStringLiteral("-") : QString())
        .arg(cents / 100)
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString formatted(double value, const char* format) {
    return platform::db::formatDisplay(value, QString::fromLatin1(format), false);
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
    if (!node)
        return;
    const ViewContext context = m_viewDispatch.contextOf(node);
    const QString upTo = sqlDate(context.date);

    const Money totalIn =
        wholeSum(openTemp(kSelectTotalIn.arg(upTo)).field(QStringLiteral("TotalIn")));
    const Money totalOut =
        wholeSum(openTemp(kSelectTotalOut.arg(upTo)).field(QStringLiteral("TotalOut")));
    platform::db::Query& banks = openTemp(kSelectBankTotals, QDateTime(context.date, QTime(0, 0)));
    const Money totalSave = wholeSum(banks.field(QStringLiteral("TotalSave")));
    const Money totalInterest = wholeSum(banks.field(QStringLiteral("TotalInterest")));

    Money curIn = 0;
    Money curOut = 0;
    if (isKindOf(context.kind, {nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear,
                                nkMoneySubject, nkBankAccount})) {
        // An account's own rows count its deposits and withdrawals too.
        const bool account = context.kind == nkBankAccount;
        const QString rows = moneyRowsOf(context);
        curIn = wholeSum(openTemp(kSelectCurIn.arg(rows) + (account ? QString() : kNoDeposits))
                             .field(QStringLiteral("TotalCurIn")));
        curOut = wholeSum(openTemp(kSelectCurOut.arg(rows) + (account ? QString() : kNoWithdrawals))
                              .field(QStringLiteral("TotalCurOut")));
    }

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
    QString sql;
    switch (context.kind) {
    case nkIssuedThisMonth:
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
        return;
    }
    platform::db::Query& sums = openTemp(sql);
    const std::optional<qint64> quantity = wholeSum(sums.field(QStringLiteral("SumSL")));
    const double value = sums.field(QStringLiteral("SumZJ")).asFloat();
    m_status.StatusBar->setText(
        QLatin1Char(' ') + formatted(sums.field(QStringLiteral("SumID")).asFloat(), "0") +
        QStringLiteral("种物料") +
        (quantity ? QStringLiteral("共计%1件").arg(*quantity) : QStringLiteral("数量") + kNoSum) +
        QStringLiteral("，价值") +
        (std::isfinite(value) ? formatted(value, "0.00") + u'元' : kNoSum) + QStringLiteral("。"));
}

} // namespace records
