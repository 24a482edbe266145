/*
 * Rolls sub-item totals of the support tree up into their parent sets in my_support.
 * SumSupportTree walks a subtree depth first, so each child is made a set before its parent sums
 * it. RollUpSupportTotals instead remakes a node and its ancestors, nearest first, and stops at
 * the support root. Both end in makeSet, which reads the sums through the workspace's shared
 * rsTemp query and writes them with one update.
 */
#include "records/support_totals.h"

#include "core/workspace.h"
#include "platform/db/sql_text.h"

namespace records {

using platform::db::sqlText;

namespace {

const QString kSupportRoot = QStringLiteral("07");

const QString kSelectSubItems = QStringLiteral("Select id From my_support Where parentid=%1");
// Total() counts a sub-item without a quantity or amount as 0.
const QString kSelectSums =
    QStringLiteral("Select Count(id) As items,Total(quantity) As sumquantity,Total(amount_rmb) "
                   "As sumrmb,Total(amount_dollar) As sumdollar From my_support Where parentid=%1");
const QString kMakeSet = QStringLiteral(
    "Update my_support Set taitao='套',price_rmb=0,price_dollar=0,exchange=0,quantity=?,"
    "amount_rmb=?,amount_dollar=? Where id=?");

} // namespace

SupportTotals::SupportTotals(core::Workspace& workspace) : m_workspace(workspace) {
}

void SupportTotals::SumSupportTree(const QString& itemId) {
    QSet<QString> visited;
    sumSubtree(itemId, visited);
}

void SupportTotals::sumSubtree(const QString& itemId, QSet<QString>& visited) {
    // An item met again (a cycle of parents in the file) is not summed twice.
    if (visited.contains(itemId))
        return;
    visited.insert(itemId);
    platform::db::Query children(m_workspace.ADOConnection);
    children.setSql(kSelectSubItems.arg(sqlText(itemId)));
    children.open();
    if (children.isEmpty())
        return;
    // The child rows are walked from the last back to the first, and each child's subtree is
    // finished before makeSet here reads the children's totals.
    for (int i = children.recordCount() - 1; i >= 0; --i)
        sumSubtree(children.value(i, 0).toString(), visited);
    makeSet(itemId);
}

void SupportTotals::RollUpSupportTotals(const platform::widgets::TreeNode* node) {
    // The loop remakes `node` itself as well, and it also ends at a null parent.
    for (; node && node->dataText() != kSupportRoot; node = node->parentNode())
        makeSet(node->dataText());
}

void SupportTotals::makeSet(const QString& itemId) {
    platform::db::Query& sums = m_workspace.rsTemp;
    // rsTemp is shared workspace state, so it is closed before it takes new SQL.
    sums.close();
    sums.setSql(kSelectSums.arg(sqlText(itemId)));
    sums.open();
    if (sums.field(QStringLiteral("items")).asInteger() == 0)
        return;
    m_workspace.ADOConnection.execute(kMakeSet,
                                      {sums.field(QStringLiteral("sumquantity")).asFloat(),
                                       sums.field(QStringLiteral("sumrmb")).asFloat(),
                                       sums.field(QStringLiteral("sumdollar")).asFloat(), itemId});
}

} // namespace records
