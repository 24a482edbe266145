/*
 * Deletes the selected tree nodes and their records once the user confirms. The active section
 * picks the tree and the record routine: information nodes by kind, articles and their files,
 * diary notes, or a diary day, month or year. Each node's records go through the cascades object
 * in their own transaction, and the node leaves the tree only after commit. A refused node stops
 * all remaining deletes. Diary date deletes also remove month and year nodes that would be left
 * empty.
 */
#include "core/node_delete.h"

#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/category_path.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/owner_check.h"
#include "core/record_hooks.h"
#include "core/workspace.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::ui::Dialogs;
using platform::widgets::NodeRef;

namespace {

// Messages for the confirmation and for records owned by someone else.
const QString kConfirmDelete = QStringLiteral("将删除选定节点且无法恢复，请确认？");
const QString kForeignFolder = QStringLiteral("删除失败！只能删除本人创建的资料类别。");
const QString kForeignFile = QStringLiteral("删除失败！只能删除本人上传的资料文档。");
const QString kForeignDocument = QStringLiteral("删除失败！只能删除本人创建的文档。");

// The node itself, or the month or year above it that would be left
// without a child once it goes.
platform::widgets::TreeNode* emptiedBy(platform::widgets::TreeNode* node) {
    platform::widgets::TreeNode* top = node;
    // Climbs while each month or year parent has only one child. For example, the only day in the
    // only month of a year gives the year node, while a month holding two days leaves the day
    // itself.
    for (platform::widgets::TreeNode* parent = top->parentNode();
         parent && parent->childCount() == 1 &&
         isKindOf(parent->imageIndex(), {nkDiaryMonth, nkDiaryYear});
         parent = parent->parentNode())
        top = parent;
    return top;
}

} // namespace

NodeDelete::NodeDelete(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                       const ContextMenuControls& popup, CommandStates& commandStates,
                       RecordHooks& records)
    : m_workspace(workspace), m_window(window), m_navigator(navigator),
      m_commandStates(commandStates), m_records(records), m_cascades(workspace) {
    bindAction(popup.item(PopupItem::DeleteNode), &window, this,
               &NodeDelete::PopupMenuDeleteNodeClick);
}

void NodeDelete::PopupMenuDeleteNodeClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::DeleteNode, sender))
        return;
    if (!m_workspace.FCurrentNode)
        return;
    // Declining ends the command before anything is written.
    if (!Dialogs::askYesNo(&m_window, kConfirmDelete, false, Dialogs::kCaption,
                           platform::ui::Icon::Warning))
        return;
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel) {
        DeleteSelected(*m_navigator.TreeCorvel, &NodeDelete::DeleteCorvelRecords);
    } else if (section == m_navigator.TabBarArticle) {
        DeleteSelected(*m_navigator.TreeArticle, &NodeDelete::DeleteArticleRecords);
    } else if (section == m_navigator.TabBarDiary) {
        DCTree& tree = *m_navigator.TreeDiary;
        // The last selected node decides the diary branch. A note deletes every selected node as a
        // note, while a date deletes only that node's range.
        TreeNode* last = tree.selection(tree.selectionCount() - 1);
        if (!last)
            return;
        if (last->imageIndex() == nkDiaryNote)
            DeleteSelected(tree, &NodeDelete::DeleteDiaryNoteRecords);
        else if (isDiaryDay(last->imageIndex()) ||
                 isKindOf(last->imageIndex(), {nkDiaryMonth, nkDiaryYear}))
            DeleteDiaryDate(last);
    }
}

void NodeDelete::DeleteSelected(DCTree& tree, RecordsDelete deleteRecords) {
    // Taken once: removing the node that holds the selection makes the tree
    // select a neighbour, which the user never chose to delete.
    QList<NodeRef> chosen;
    for (int i = 0; i < tree.selectionCount(); ++i)
        chosen << NodeRef(tree.selection(i));
    while (!chosen.isEmpty()) {
        // Taken from the end, so the last selected node goes first.
        TreeNode* node = chosen.takeLast();
        // Null once it went with a node deleted before it.
        if (!node)
            continue;
        platform::db::Transaction transaction(m_workspace.ADOConnection);
        // A refusal returns without commit. The refused node and every one not yet reached stay in
        // the tree.
        if (!(this->*deleteRecords)(node))
            return;
        transaction.commit();
        // Removed only after commit, so the tree never drops a node whose records were kept.
        tree.removeNode(node);
    }
}

bool NodeDelete::DeleteCorvelRecords(TreeNode* node) {
    const QString key = node->dataText();
    // Unlisted kinds write nothing, yet their node is still removed.
    switch (node->imageIndex()) {
    case nkPlan:
    case nkMyProject:
        m_cascades.DeletePlan(key);
        break;
    case nkDepartment:
        m_cascades.DeleteDepartment(key);
        break;
    case nkMoneySubject:
        // Subjects are deleted by caption, and bank accounts by both key and caption.
        m_cascades.DeleteMoneySubject(node->text());
        break;
    case nkBankAccount:
        m_cascades.DeleteBankAccount(key, node->text());
        break;
    case nkCategory1:
    case nkCategory2:
    case nkCategory3:
        m_cascades.DeleteCategory(categoryPath(node));
        break;
    case nkFolder:
        if (!MayChangeOwned(m_workspace, m_window, OwnedRecord::Folder, key, kForeignFolder))
            return false;
        m_cascades.DeleteFolder(key);
        break;
    case nkFile:
        if (!MayChangeOwned(m_workspace, m_window, OwnedRecord::StoredFile, key, kForeignFile))
            return false;
        m_cascades.DeleteStoredFile(key);
        break;
    case nkSupportItem: {
        TreeNode* parent = node->parentNode();
        m_cascades.DeleteSupportItem(key, parent ? parent->dataText() : QString());
        // Rolled up after the item's records go, so the parent's totals no longer count it.
        m_records.RollUpSupportTotals(parent);
        break;
    }
    default:
        break;
    }
    return true;
}

bool NodeDelete::DeleteArticleRecords(TreeNode* node) {
    const QString key = node->dataText();
    switch (node->imageIndex()) {
    case nkArticle:
        // False means the article was not deleted, and the user is told it is not theirs.
        if (!m_cascades.DeleteArticle(key)) {
            Dialogs::message(&m_window, kForeignDocument, platform::ui::Icon::Error);
            return false;
        }
        break;
    case nkFile:
        m_cascades.DeleteStoredFile(key);
        break;
    default:
        break;
    }
    return true;
}

bool NodeDelete::DeleteDiaryNoteRecords(TreeNode* node) {
    m_cascades.DeleteDiaryNote(node->dataText());
    return true;
}

void NodeDelete::DeleteDiaryDate(TreeNode* node) {
    const QString key = node->dataText();
    QDate from;
    QDate until;
    if (node->imageIndex() == nkDiaryYear) {
        // A year key spans its own year, and until is the first day of the next year.
        from = QDate(key.toInt(), 1, 1);
        until = from.addYears(1);
    } else if (node->imageIndex() == nkDiaryMonth) {
        // The month's own dates: its day nodes need not be in date order.
        const TreeNode* year = node->parentNode();
        // A month with no year parent gets year 0, which QDate holds invalid, so nothing is
        // deleted.
        from = QDate(year ? year->dataText().toInt() : 0, key.toInt(), 1);
        until = from.addMonths(1);
    } else {
        from = platform::parseShortDate(key);
        until = from.addDays(1);
    }
    // An unparsable key ends the delete with nothing written.
    if (!from.isValid())
        return;
    // Found before the delete, while child counts still include the node.
    const TreeNode* removed = emptiedBy(node);
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    m_cascades.DeleteDiaryDays(from, until);
    // The year summary goes only when the whole year node is left empty.
    if (removed->imageIndex() == nkDiaryYear)
        m_cascades.DeleteDiarySummary(removed->dataText());
    transaction.commit();
    DeleteDiaryNode(node);
}

void NodeDelete::DeleteDiaryNode(TreeNode* node) {
    // Removing the emptied month or year takes the chosen node with it.
    m_navigator.TreeDiary->removeNode(emptiedBy(node));
}

} // namespace core
