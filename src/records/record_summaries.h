#pragma once

#include <QDateTime>
#include <QString>

namespace platform::db {
class Query;
}
namespace platform::widgets {
class TreeNode;
}
namespace core {
class ViewDispatch;
class Workspace;
struct NavigatorControls;
struct StatusControls;
} // namespace core

namespace records {

// The money and material figures the status line shows for a finance or
// material node, up to or around the calendar date.
class RecordSummaries {
public:
    using TreeNode = platform::widgets::TreeNode;

    RecordSummaries(core::Workspace& workspace, const core::ViewDispatch& viewDispatch,
                    const core::NavigatorControls& navigator, const core::StatusControls& status);

    // Totals up to the calendar date, and the income and expense of the
    // current node's period, subject or account.
    void ShowFinanceSummary();
    // Count, quantity and value of the materials or requests `node` lists.
    void ShowMaterialSummary(TreeNode* node);

private:
    // rsTemp opened on `sql`; `date` is the parameter of a view that takes one.
    platform::db::Query& openTemp(const QString& sql, const QDateTime& date = QDateTime());

    core::Workspace& m_workspace;
    const core::ViewDispatch& m_viewDispatch;
    const core::NavigatorControls& m_navigator;
    const core::StatusControls& m_status;
};

} // namespace records
