/*
 * Carries the grids' delete command from the context menu to the database. The current node's kind
 * picks a Case, which says what the rows are, which grid's marked rows count, what to ask the user
 * and whether the rows' nodes leave the tree. PopupMenuDeleteRowClick first checks the current row
 * for refusals, then collects the ids, asks, and writes each row through DeleteRow inside one
 * transaction. After the commit it removes nodes, requeries rsCorvel and updates the status line.
 */
#include "records/row_deletion.h"

#include "core/account_name.h"
#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/owner_check.h"
#include "core/status_line.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/chosen_rows.h"

#include <optional>
#include <vector>

namespace records {

using core::PopupItem;
using core::RecordGrid;
using core::TNodeKind;
using platform::db::sqlText;
using platform::ui::Dialogs;
using platform::ui::Icon;

namespace {

// This question is shared by the member and support cases; the other cases write theirs in the
// table.
const QString kChosenRecords = QStringLiteral("是否删除当前选定记录，请确认？");

// The work and file refusals are checked per row through MayChangeOwned, the issue and review
// refusals before the question, and the requested-material refusal in DeleteMaterial.
const QString kForeignWork = QStringLiteral("删除失败！工作记录只能由本人删除。");
const QString kRequested = QStringLiteral("删除失败！已有申领记录的物料禁止删除。");
const QString kOwnIssue = QStringLiteral("删除失败！禁止删除本人出库的项目。");
const QString kForeignFile = QStringLiteral("删除失败！只能删除本人上传的资料文档。");
const QString kForeignReview = QStringLiteral("删除失败！用户只能删除本人对资料文档的评论。");

// %1 takes the sqlText form of an id. In kDeleteReview, %2 follows the reader column directly, so
// it takes a whole comparison from sqlIsAccount.
const QString kDeleteWork = QStringLiteral("Delete From my_work Where id=%1");
const QString kDeleteMoney = QStringLiteral("Delete From my_Money Where id=%1");
const QString kSelectStock = QStringLiteral("Select sl,sy From qs_Library Where id=%1");
const QString kDeleteRequest = QStringLiteral("Delete From my_application Where ID=%1");
const QString kDeleteReview = QStringLiteral("Delete From my_reader Where bb=%1 and reader%2");
const QString kDeleteSupportItem = QStringLiteral("Delete From my_support Where id=%1");

} // namespace

struct RowDeletion::Case {
    std::vector<TNodeKind> kinds;
    RowKind rows;
    // The grid whose marked rows count; none: the current row alone.
    std::optional<RecordGrid> grid;
    // Empty: the rows go without a question.
    QString question;
    Icon icon;
    // Whether the node of a deleted row leaves the tree.
    bool nodeGoes;
};

RowDeletion::RowDeletion(core::Workspace& workspace, QWidget& window,
                         const core::RecordGridControls& grids,
                         const core::ContextMenuControls& popup, core::CommandStates& commandStates,
                         core::StatusLine& statusLine)
    : m_workspace(workspace), m_window(window), m_grids(grids), m_commandStates(commandStates),
      m_statusLine(statusLine), m_cascades(workspace) {
    core::bindAction(popup.item(PopupItem::DeleteRow), &window, this,
                     &RowDeletion::PopupMenuDeleteRowClick);
}

const RowDeletion::Case* RowDeletion::CaseOf(int kind) {
    using namespace core;
    // Each kind appears in exactly one case. Cases without a grid (bank account, issued item, file
    // review) act on the current row alone, and the work case deletes without asking.
    static const Case cases[] = {
        {{nkProjectRoot, nkPlan},
         RowKind::Plan,
         RecordGrid::Plan,
         QStringLiteral("是否删除当前记录，请确认？"),
         Icon::Question,
         true},
        {{nkMyProject}, RowKind::Work, RecordGrid::Work, {}, Icon::None, false},
        {{nkDepartment}, RowKind::Member, RecordGrid::Friend, kChosenRecords, Icon::Warning, false},
        {{nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject, nkBankAccount},
         RowKind::Money,
         RecordGrid::Money,
         QStringLiteral("是否删除当前选定项目，请确认？"),
         Icon::Warning,
         false},
        {{nkBankRoot},
         RowKind::Bank,
         std::nullopt,
         QStringLiteral(
             "删除当前账号，与当前账号有关的收支记录更改为现金帐号。您确认删除当前账号吗？"),
         Icon::Warning,
         true},
        {{nkStock, nkCategory1, nkCategory2, nkCategory3},
         RowKind::Material,
         RecordGrid::Library,
         QStringLiteral("当前库存选定项目将被删除，请确认？"),
         Icon::Warning,
         false},
        {{nkIssuedThisMonth},
         RowKind::Issued,
         std::nullopt,
         QStringLiteral("删除已出库项目可能导致库存数量与实际不符，请确认？"),
         Icon::Warning,
         false},
        {{nkFolderRoot, nkFolder},
         RowKind::File,
         RecordGrid::File,
         QStringLiteral("当前选定资料文档将被删除，请确认？"),
         Icon::Warning,
         true},
        {{nkFile},
         RowKind::Review,
         std::nullopt,
         QStringLiteral("当前资料文档的评论将被删除，请确认？"),
         Icon::Warning,
         false},
        {{nkSupportRoot, nkSupportItem},
         RowKind::Support,
         RecordGrid::Support,
         kChosenRecords,
         Icon::Warning,
         true},
    };
    for (const Case& c : cases)
        if (isKindOf(kind, c.kinds))
            return &c;
    return nullptr;
}

void RowDeletion::PopupMenuDeleteRowClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::DeleteRow, sender))
        return;
    // rsCorvel is the rowset of the current node's view and must be open with at least one row.
    TreeNode* node = m_workspace.FCurrentNode;
    platform::db::Query& rows = m_workspace.rsCorvel;
    if (!node || !rows.isActive() || rows.isEmpty())
        return;
    const Case* c = CaseOf(node->imageIndex());
    // A refusal here ends the command before the user is asked anything.
    if (!c || RefusedBeforeAsking(c->rows))
        return;
    // Collecting the marked rows walks the cursor through them; declining
    // puts it back, so that nothing has changed.
    const int current = rows.currentRow();
    const QStringList ids = ChosenIds(*c);
    if (!c->question.isEmpty() &&
        !Dialogs::askYesNo(&m_window, c->question, false, Dialogs::kCaption, c->icon)) {
        rows.moveTo(current);
        return;
    }
    QStringList deleted;
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    // With one row, a refusal returns without reaching the commit. With several rows, refused and
    // kept rows are passed over and the rest are deleted.
    for (const QString& id : ids) {
        const Outcome outcome = DeleteRow(c->rows, id, node);
        if (outcome == Outcome::Refused && ids.size() == 1)
            return;
        // Kept is not a refusal: a single kept material still goes on to the commit, the requery
        // and the status update.
        if (outcome == Outcome::Deleted)
            deleted << id;
    }
    transaction.commit();
    // Nodes are removed only for cases with nodeGoes, and only for rows actually deleted, found
    // among the current node's children by key.
    if (c->nodeGoes)
        for (const QString& id : std::as_const(deleted))
            if (TreeNode* child = node->childWithKey(id))
                child->tree()->removeNode(child);
    // The view is read again after every delete, so the grid shows the rows that are left.
    rows.requery();
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

bool RowDeletion::RefusedBeforeAsking(RowKind kind) {
    platform::db::Query& row = m_workspace.rsCorvel;
    const QString& user = m_workspace.LoginState.CurrentUser;
    QString refusal;
    // Only the current row is checked, and for these two grid-less kinds it is the only row. An
    // issued row whose ck is the user's own is refused; a review is refused unless the user is an
    // administrator or its reader.
    if (kind == RowKind::Issued && core::isAccountName(row.field("ck").asString(), user))
        refusal = kOwnIssue;
    else if (kind == RowKind::Review && !core::isAdministrator(user) &&
             !core::isAccountName(row.field("reader").asString(), user))
        refusal = kForeignReview;
    if (refusal.isEmpty())
        return false;
    Dialogs::message(&m_window, refusal, Icon::Error);
    return true;
}

QStringList RowDeletion::ChosenIds(const Case& c) {
    platform::db::Query& rows = m_workspace.rsCorvel;
    if (c.grid)
        return chosenRowIds(*m_grids.grid(*c.grid), rows);
    // A row of the issued list is a material; its request is `bb`.
    return {rows.field(c.rows == RowKind::Issued ? "bb" : "id").asString()};
}

RowDeletion::Outcome RowDeletion::DeleteRow(RowKind kind, const QString& id, TreeNode* node) {
    platform::db::Command& command = m_workspace.ADOCommand;
    const QString row = sqlText(id);
    switch (kind) {
    case RowKind::Plan:
        // Plan, member, bank, material, file and support sub-item deletions are handed to
        // m_cascades.
        m_cascades.DeletePlan(id);
        break;
    case RowKind::Work:
        if (!core::MayChangeOwned(m_workspace, m_window, core::OwnedRecord::WorkRow, id,
                                  kForeignWork))
            return Outcome::Refused;
        command.execute(kDeleteWork.arg(row));
        break;
    case RowKind::Member:
        // A member is deleted from the department named by the current node's data text.
        m_cascades.DeleteMember(id, node->dataText());
        break;
    case RowKind::Money:
        command.execute(kDeleteMoney.arg(row));
        break;
    case RowKind::Bank:
        // The bank case acts on the current row, so its account column is read straight from
        // rsCorvel.
        m_cascades.DeleteBankAccount(id, m_workspace.rsCorvel.field("account").asString());
        break;
    case RowKind::Material:
        return DeleteMaterial(id);
    case RowKind::Issued:
        // For an issued row the id is its bb, so the request row is deleted.
        command.execute(kDeleteRequest.arg(row));
        break;
    case RowKind::File:
        if (!core::MayChangeOwned(m_workspace, m_window, core::OwnedRecord::StoredFile, id,
                                  kForeignFile))
            return Outcome::Refused;
        m_cascades.DeleteStoredFile(id);
        break;
    case RowKind::Review:
        // This removes the reviews whose bb equals the row's id and whose reader matches the row's
        // reader.
        command.execute(kDeleteReview.arg(
            row, core::sqlIsAccount(m_workspace.rsCorvel.field("reader").asString())));
        break;
    case RowKind::Support:
        // Sub-items are deleted before the item itself.
        m_cascades.DeleteSubSupportItems(id);
        command.execute(kDeleteSupportItem.arg(row));
        break;
    }
    return Outcome::Deleted;
}

RowDeletion::Outcome RowDeletion::DeleteMaterial(const QString& id) {
    // Read now rather than from the grid: a request made since the list was
    // shown counts too.
    platform::db::Query& stock = m_workspace.rsTemp;
    stock.close();
    stock.setSql(kSelectStock.arg(sqlText(id)));
    stock.open();
    // A material missing from qs_Library is kept without a message.
    if (stock.isEmpty())
        return Outcome::Kept;
    // When sl and sy differ, the material is kept and kRequested is shown. Equal values, such as
    // 10 and 10, let it be deleted.
    if (stock.field("sl").asInteger() != stock.field("sy").asInteger()) {
        Dialogs::message(&m_window, kRequested, Icon::Error);
        return Outcome::Kept;
    }
    m_cascades.DeleteMaterial(id);
    return Outcome::Deleted;
}

} // namespace records
