/*
 * Carries the record grids' copy, cut and paste commands from the context menu to the database and
 * the navigator tree. Copy or cut stores the chosen row ids in FRowIds and the source node in
 * FCopyNode or FCutNode, all held by the workspace. Paste reads them back and picks a RowMove from
 * the kinds of the source and target nodes. It then writes each row through PasteRow inside one
 * transaction, moves the nodes PasteRow reports, and refreshes the view in ShowPasted. Every move
 * except a department member copy needs a cut, not a copy, before the paste.
 */
#include "records/row_clipboard.h"

#include "core/account_name.h"
#include "core/action_binding.h"
#include "core/category_path.h"
#include "core/command_states.h"
#include "core/document_store.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/owner_check.h"
#include "core/paste_refusals.h"
#include "core/tree_loading.h"
#include "core/user_role.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/chosen_rows.h"
#include "records/node_reload.h"
#include "records/support_totals.h"

#include <vector>

namespace records {

using core::PopupItem;
using core::TNodeKind;
using platform::db::sqlText;
using platform::ui::Dialogs;
using platform::ui::Icon;

namespace {

// Refusals for rows that belong to another user: the work one is shown by PasteWorkRow, and the
// file one is handed to MayChangeOwned.
const QString kForeignWork = QStringLiteral("移动失败！非管理员用户只能移动本人的工作记录。");
const QString kForeignFile = QStringLiteral("移动失败！只能移动本人上传的资料文档。");

// Each %1 and %2 takes a value already passed through sqlText, except kSetCategory's %1, which
// takes a whole column assignment list.
const QString kMovePlan = QStringLiteral("Update my_plan Set ParentID=%1 Where ID=%2");
const QString kSelectWork =
    QStringLiteral("Select id,projectid,person,note From my_work Where id=%1");
const QString kSetSubject = QStringLiteral("Update my_money Set projectid=%1 Where ID=%2");
const QString kSetAccount = QStringLiteral("Update my_money Set accountid=%1 Where ID=%2");
const QString kSetCategory = QStringLiteral("Update my_Library Set %1 Where ID=%2");
const QString kMoveFile = QStringLiteral("Update my_docx Set bb=%1,[note]=%2 Where id=%3");
const QString kMoveSupportItem = QStringLiteral("Update my_support Set ParentID=%1 Where ID=%2");

} // namespace

RowClipboard::RowClipboard(core::Workspace& workspace, QWidget& window,
                           const core::NavigatorControls& navigator,
                           const core::RecordGridControls& grids,
                           const core::ContextMenuControls& popup,
                           core::CommandStates& commandStates, core::TreeLoading& treeLoading,
                           core::ViewDispatch& viewDispatch, core::DocumentStore& documentStore,
                           SupportTotals& supportTotals)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_grids(grids),
      m_popup(popup), m_commandStates(commandStates), m_treeLoading(treeLoading),
      m_viewDispatch(viewDispatch), m_documentStore(documentStore), m_supportTotals(supportTotals),
      m_members(workspace) {
    core::bindAction(popup.item(PopupItem::CopyRow), &window, this,
                     &RowClipboard::PopupMenuCopyCutRowClick);
    core::bindAction(popup.item(PopupItem::CutRow), &window, this,
                     &RowClipboard::PopupMenuCopyCutRowClick);
    core::bindAction(popup.item(PopupItem::PasteRow), &window, this,
                     &RowClipboard::PopupMenuPasteRowClick);
}

const RowClipboard::RowMove* RowClipboard::RowMoveOf(int targetKind, int sourceKind, bool copied) {
    using namespace core;
    // A paste matches a case when its copied flag is equal and both node kinds are in the case's
    // lists.
    struct Case {
        std::vector<TNodeKind> targets;
        std::vector<TNodeKind> sources;
        bool copied;
        RowMove move;
    };
    const std::vector<TNodeKind> categories = {nkCategory1, nkCategory2, nkCategory3};
    // The array is static, so the returned pointer stays valid after the call, and the first
    // matching case wins. Example: a cut row from an nkMoneyWeek view pasted on an nkMoneySubject
    // node gives Subject. A copied row can only match the department case, which gives MemberCopy.
    static const Case cases[] = {
        {{nkProjectRoot, nkPlan}, {nkProjectRoot, nkPlan}, false, RowMove::Plan},
        {{nkMyProject}, {nkMyProject}, false, RowMove::Work},
        {{nkDepartment}, {nkDepartment}, false, RowMove::Member},
        {{nkDepartment}, {nkDepartment}, true, RowMove::MemberCopy},
        {{nkMoneySubject},
         {nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject},
         false,
         RowMove::Subject},
        {{nkBankAccount}, {nkBankAccount}, false, RowMove::Account},
        {categories, categories, false, RowMove::Category},
        {{nkFolderRoot, nkFolder}, {nkFolderRoot, nkFolder}, false, RowMove::File},
        {{nkSupportRoot, nkSupportItem}, {nkSupportRoot, nkSupportItem}, false, RowMove::Support},
    };
    for (const Case& c : cases)
        if (c.copied == copied && isKindOf(targetKind, c.targets) &&
            isKindOf(sourceKind, c.sources))
            return &c.move;
    // No case matches: this pair of kinds, or a copy outside departments, cannot be pasted.
    return nullptr;
}

void RowClipboard::PopupMenuCopyCutRowClick(QObject* sender) {
    // Both menu items reach this handler, and only the copy item as sender sets copy.
    const bool copy = sender == m_popup.item(PopupItem::CopyRow);
    // FRowIds is the workspace's shared id list; without it there is nowhere to keep the ids.
    if (!m_commandStates.Allows(copy ? PopupItem::CopyRow : PopupItem::CutRow, sender) ||
        !m_workspace.FRowIds)
        return;
    const core::MenuOrigin origin = m_commandStates.LastMenuOrigin();
    platform::db::Query& rows = m_workspace.rsCorvel;
    // Only a menu opened on a grid with an open, non-empty rowset can copy or cut, because the ids
    // come from that grid's chosen rows.
    if (origin.surface != core::MenuSurface::Grid || !rows.isActive() || rows.isEmpty())
        return;
    // Both pointers are cleared first so that exactly one of them is set. Paste relies on this: a
    // null FCutNode means the rows were copied.
    m_workspace.FCutNode = nullptr;
    m_workspace.FCopyNode = nullptr;
    (copy ? m_workspace.FCopyNode : m_workspace.FCutNode) = m_navigator.TreeCorvel->selectedNode();
    *m_workspace.FRowIds = chosenRowIds(*m_grids.grid(origin.grid), rows);
}

void RowClipboard::PopupMenuPasteRowClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::PasteRow, sender) || !m_workspace.FRowIds)
        return;
    const bool copied = !m_workspace.FCutNode;
    TreeNode* source = copied ? m_workspace.FCopyNode : m_workspace.FCutNode;
    TreeNode* target = m_workspace.FCurrentNode;
    QStringList& ids = *m_workspace.FRowIds;
    if (!source || !target || ids.isEmpty())
        return;
    // The nodes' image indexes serve as their kinds, as RowMoveOf's parameters expect.
    const RowMove* move = RowMoveOf(target->imageIndex(), source->imageIndex(), copied);
    if (!move) {
        // The rows stay on the clipboard for another target.
        Dialogs::message(&m_window, core::kPasteMismatch, Icon::Error);
        return;
    }
    m_treeLoading.LoadChildrenBeforeAdding(target);
    QStringList moving;
    // Every row's statement goes into this one transaction, and nodes move only after the commit.
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    // From the last id back; a refused one is dropped like the others.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        if (PasteRow(*move, *it, source, target))
            moving << *it;
    transaction.commit();
    // The clipboard empties after any paste that gets this far, refused rows included. Moved rows
    // are looked up among the source's children by key, and an id with no node there is skipped.
    ids.clear();
    for (const QString& id : std::as_const(moving))
        if (TreeNode* node = source->childWithKey(id))
            target->tree()->moveNode(node, target);
    (copied ? m_workspace.FCopyNode : m_workspace.FCutNode) = nullptr;
    ShowPasted(*move, source, target);
}

bool RowClipboard::PasteRow(RowMove move, const QString& id, TreeNode* source, TreeNode* target) {
    platform::db::Command& command = m_workspace.ADOCommand;
    // Only the Plan, File and Support branches can return true, so only those rows' nodes move in
    // the tree.
    const QString row = sqlText(id);
    const QString targetKey = sqlText(target->dataText());
    switch (move) {
    case RowMove::Plan:
        // A plan or support item cannot be placed under itself or under one of its own
        // descendants.
        if (IsInsideMovedRow(id))
            return false;
        command.execute(kMovePlan.arg(targetKey, row));
        return true;
    case RowMove::Work:
        return PasteWorkRow(id, source, target);
    case RowMove::Member:
        // Member moves and the moves below change database rows only; returning false leaves their
        // nodes where they are.
        m_members.MoveMember(id, source->dataText(), target->dataText());
        return false;
    case RowMove::MemberCopy:
        m_members.AddMember(id, target->dataText());
        return false;
    case RowMove::Subject:
        // Subject writes the target node's text, not its data text, into projectid.
        command.execute(kSetSubject.arg(sqlText(target->text()), row));
        return false;
    case RowMove::Account:
        command.execute(kSetAccount.arg(targetKey, row));
        return false;
    case RowMove::Category:
        // categoryColumns builds the Set clause from the target's category path, joined by commas.
        command.execute(kSetCategory.arg(
            core::categoryColumns(core::categoryPath(target), QStringLiteral(",")), row));
        return false;
    case RowMove::File:
        // MayChangeOwned is given kForeignFile for a file the user may not move.
        if (!core::MayChangeOwned(m_workspace, m_window, core::OwnedRecord::StoredFile, id,
                                  kForeignFile))
            return false;
        // The target key goes into bb, and the document store's folder path for the target goes
        // into the note.
        command.execute(kMoveFile.arg(
            targetKey, sqlText(m_documentStore.GetFolderPath(target->dataText())), row));
        return true;
    case RowMove::Support:
        if (IsInsideMovedRow(id))
            return false;
        command.execute(kMoveSupportItem.arg(targetKey, row));
        return true;
    }
    return false;
}

bool RowClipboard::PasteWorkRow(const QString& id, TreeNode* source, TreeNode* target) {
    // rsTemp is a shared scratch rowset, so it is closed and reopened on this one work row for
    // each id.
    platform::db::Query& work = m_workspace.rsTemp;
    work.close();
    work.setSql(kSelectWork.arg(sqlText(id)));
    work.open();
    // A work id that is no longer in my_work is skipped without a message.
    if (work.isEmpty())
        return false;
    const core::TLoginState& login = m_workspace.LoginState;
    // A manager may move anyone's rows; other users may only move rows whose person matches their
    // account name. Each refused row shows its own message.
    if (!core::hasRole(login, core::urManager) &&
        !core::isAccountName(work.field(QStringLiteral("person")).asString(), login.CurrentUser)) {
        Dialogs::message(&m_window, kForeignWork, Icon::Error);
        return false;
    }
    work.edit();
    work.field(QStringLiteral("projectid")).setString(target->dataText());
    // A new work row's note is its project's name until someone writes one:
    // that follows the project, a note written since stays as it is.
    if (work.field(QStringLiteral("note")).asString() == source->text())
        work.field(QStringLiteral("note")).setString(target->text());
    work.post();
    // The work row is rewritten in place, but its node does not move with the paste.
    return false;
}

void RowClipboard::ShowPasted(RowMove move, TreeNode* source, TreeNode* target) {
    // A category paste reloads the target node and skips TreeChange.
    if (move == RowMove::Category) {
        reloadNode(m_treeLoading, m_viewDispatch, target);
        return;
    }
    if (move == RowMove::Support) {
        // Support totals are rolled up for both the branch left and the branch joined, in a second
        // transaction after the paste's commit.
        platform::db::Transaction totals(m_workspace.ADOConnection);
        m_supportTotals.RollUpSupportTotals(source);
        m_supportTotals.RollUpSupportTotals(target);
        totals.commit();
    }
    m_viewDispatch.TreeChange(target->tree(), target);
}

bool RowClipboard::IsInsideMovedRow(const QString& id) {
    // The root of a branch carries an area code, never a record's id.
    for (const TreeNode* up = m_workspace.FCurrentNode; up && up->parentNode();
         up = up->parentNode())
        if (up->dataText() == id) {
            Dialogs::message(&m_window, core::kMoveIntoItself, Icon::Error);
            return true;
        }
    return false;
}

} // namespace records
