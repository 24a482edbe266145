/*
 * Moves or merges tree records through popup cut and paste. A cut stores the active tree's
 * selection in the workspace's FCutNodes and the selected node in FCutNode. A paste finds the rule
 * for the current node's kind and writes each accepted cut node through PasteNode inside one
 * transaction. After commit, it moves the nodes that re-parent and runs the rule's follow-up. Grid
 * rows on the row clipboard take precedence and go to the record hooks instead.
 */
#include "core/node_cut_paste.h"

#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/category_path.h"
#include "core/command_states.h"
#include "core/document_store.h"
#include "core/main_controls.h"
#include "core/owner_check.h"
#include "core/paste_refusals.h"
#include "core/record_hooks.h"
#include "core/tree_loading.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::ui::Dialogs;
using platform::ui::Icon;
using platform::widgets::NodeRef;

namespace {

// Passed to MayChangeOwned for a folder or stored file the current user may not change.
const QString kForeignFolder = QStringLiteral("节点移动失败！只能移动本人创建的资料类别。");
const QString kForeignFile = QStringLiteral("节点移动失败！只能移动本人上传的资料文档。");

// Re-parenting updates take the target key first and the moved key second.
const QString kMovePlan = QStringLiteral("Update my_plan Set parentid=%1 Where id=%2");
const QString kMoveStoredFile = QStringLiteral("Update my_docx Set bb=%1 Where id=%2");
const QString kMoveFileToFolder = QStringLiteral("Update my_docx Set bb=%1,[note]=%2 Where id=%3");
const QString kMoveFolder = QStringLiteral("Update my_doct Set bb=%1 Where id=%2");
const QString kMoveSupportItem = QStringLiteral("Update my_support Set ParentID=%1 Where ID=%2");
// The diary table is named at run time from the login state.
const QString kMoveDiaryNote = QStringLiteral("Update %1 Set ParentID=%2 Where ID=%3");
const QString kMoveArticle = QStringLiteral("Update my_article Set parentid=%1 Where id=%2");
// Merge updates set the target's value where the cut's value stands. For example, kMergeSubject
// moves every money row whose projectid is the cut caption to the target caption.
const QString kMergeSubject = QStringLiteral("Update my_money Set projectid=%1 Where projectid=%2");
const QString kMergeAccount = QStringLiteral("Update my_money Set accountid=%1 Where accountid=%2");
// Both clauses come from categoryColumns: a comma list of assignments for Set and an And list of
// conditions for Where.
const QString kMergeCategory = QStringLiteral("Update my_Library Set %1 Where %2");

// The three material category levels. Any level accepts a cut from any level.
const std::vector<TNodeKind> kCategories = {nkCategory1, nkCategory2, nkCategory3};

} // namespace

NodeCutPaste::NodeCutPaste(Workspace& workspace, QWidget& window,
                           const NavigatorControls& navigator, const ContextMenuControls& popup,
                           CommandStates& commandStates, TreeLoading& treeLoading,
                           ViewDispatch& viewDispatch, DocumentStore& documentStore,
                           RecordHooks& records)
    : m_workspace(workspace), m_window(window), m_navigator(navigator),
      m_commandStates(commandStates), m_treeLoading(treeLoading), m_viewDispatch(viewDispatch),
      m_documentStore(documentStore), m_records(records), m_members(workspace) {
    bindAction(popup.item(PopupItem::CutNode), &window, this, &NodeCutPaste::PopupMenuCutNodeClick);
    bindAction(popup.item(PopupItem::PasteNode), &window, this,
               &NodeCutPaste::PopupMenuPasteNodeClick);
}

const NodeCutPaste::PasteTarget* NodeCutPaste::PasteTargetOf(int kind) {
    // Tried in order, and the first rule whose targets hold the kind wins. For example, a folder
    // target takes folders and files and then shows the view. A kind found in no rule gives null.
    static const PasteTarget targets[] = {
        {{nkProjectRoot, nkPlan}, {nkPlan, nkFile}, AfterPaste::ShowView},
        {{nkMyProject}, {nkMyProject, nkFile}, AfterPaste::ShowView},
        {{nkDepartment}, {nkDepartment}, AfterPaste::ShowView},
        {{nkMoneySubject}, {nkMoneySubject}, AfterPaste::ShowView},
        {{nkBankAccount}, {nkBankAccount}, AfterPaste::ShowView},
        {kCategories, kCategories, AfterPaste::ReloadChildren},
        {{nkFolderRoot, nkFolder}, {nkFolder, nkFile}, AfterPaste::ShowView},
        {{nkSupportRoot, nkSupportItem}, {nkSupportItem}, AfterPaste::RollUpSupport},
        {{nkDiarySunny, nkDiaryCloudy, nkDiaryRainy, nkDiarySnowy},
         {nkDiaryNote},
         AfterPaste::Nothing},
        {{nkArticle}, {nkArticle, nkFile}, AfterPaste::Nothing},
    };
    for (const PasteTarget& target : targets)
        if (isKindOf(kind, target.targets))
            return &target;
    return nullptr;
}

NodeCutPaste::DCTree* NodeCutPaste::ActiveTree() const {
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    // The diary and article sections have their own trees. Any other section uses the information
    // tree.
    if (section == m_navigator.TabBarDiary)
        return m_navigator.TreeDiary;
    if (section == m_navigator.TabBarArticle)
        return m_navigator.TreeArticle;
    return m_navigator.TreeCorvel;
}

void NodeCutPaste::PopupMenuCutNodeClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::CutNode, sender) || !m_workspace.FCutNodes)
        return;
    // Clearing FRowIds makes the next paste treat the clipboard as nodes rather than grid rows.
    m_workspace.FRowIds->clear();
    m_workspace.FCutNodes->clear();
    DCTree* tree = ActiveTree();
    // The selected node decides the paste rule, while the whole selection is what is written and
    // moved.
    m_workspace.FCutNode = tree->selectedNode();
    for (int i = 0; i < tree->selectionCount(); ++i)
        m_workspace.FCutNodes->append(tree->selection(i));
}

void NodeCutPaste::PopupMenuPasteNodeClick(QObject* sender) {
    // With no cut list, there is nothing to cut or paste.
    if (!m_commandStates.Allows(PopupItem::PasteNode, sender) || !m_workspace.FCutNodes)
        return;
    // Rows cut or copied from the grid are pasted by the record hooks, and the node cut stays as
    // it is.
    if (!m_workspace.FRowIds->isEmpty() && (m_workspace.FCutNode || m_workspace.FCopyNode)) {
        m_records.PopupMenuPasteRowClick();
        return;
    }
    TreeNode* cut = m_workspace.FCutNode;
    TreeNode* target = m_workspace.FCurrentNode;
    if (!cut || !target)
        return;
    const PasteTarget* rule = PasteTargetOf(target->imageIndex());
    if (!rule) {
        // The cut stays for another target.
        Dialogs::message(&m_window, kPasteMismatch, Icon::Error);
        return;
    }
    // Only the selected cut node's kind gates the paste. The other nodes are filtered one by one
    // in Paste.
    if (isKindOf(cut->imageIndex(), rule->accepted))
        Paste(*rule, cut, target);
    // Cleared once a rule matched, whether or not the cut kind was accepted.
    m_workspace.FCutNode = nullptr;
}

void NodeCutPaste::Paste(const PasteTarget& rule, TreeNode* cut, TreeNode* target) {
    // Kept as a NodeRef so the former parent can still have its support totals rolled up after the
    // move.
    const NodeRef formerParent = cut->parentNode();
    // Taken as they are now: a refresh or a delete since the cut made the
    // handles of the nodes it removed null.
    const QList<NodeRef> nodes = *m_workspace.FCutNodes;
    m_treeLoading.LoadChildrenBeforeAdding(target);
    QList<NodeRef> moving;
    // Every record is written in one transaction. Tree moves happen only after commit, so an
    // exception leaves the tree and the cut list as they were.
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    // From the last cut back, so they arrive in the reverse order.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        TreeNode* node = *it;
        // Skipped when the node was nulled since the cut, lies in another tree, or is of a kind
        // the rule does not accept.
        if (node && node->tree() == target->tree() && isKindOf(node->imageIndex(), rule.accepted) &&
            PasteNode(node, target))
            moving << node;
    }
    transaction.commit();
    m_workspace.FCutNodes->clear();
    // Only nodes whose records were re-parented move. Merged nodes stay where they are.
    for (TreeNode* node : std::as_const(moving))
        target->tree()->moveNode(node, target);

    switch (rule.after) {
    case AfterPaste::Nothing:
        return;
    case AfterPaste::ReloadChildren:
        // Category merges rewrite the material rows, and the target's children are reloaded to
        // show them.
        m_treeLoading.ReloadChildren(target);
        break;
    case AfterPaste::RollUpSupport: {
        // The totals of both the new and the former support parent are rolled up in their own
        // transaction.
        platform::db::Transaction totals(m_workspace.ADOConnection);
        m_records.RollUpSupportTotals(target);
        m_records.RollUpSupportTotals(formerParent);
        totals.commit();
        break;
    }
    case AfterPaste::ShowView:
        break;
    }
    // Every rule except Nothing ends by refreshing the view for the target.
    m_viewDispatch.TreeChange(target->tree(), target);
}

bool NodeCutPaste::PasteNode(TreeNode* node, TreeNode* target) {
    const QString key = sqlText(node->dataText());
    const QString targetKey = sqlText(target->dataText());
    platform::db::Command& command = m_workspace.ADOCommand;
    const int targetKind = target->imageIndex();
    // A name shared by many rows: they take the target's, the node stays.
    if (targetKind == nkDepartment) {
        // Department members are moved by raw keys, while the other merges use quoted values.
        m_members.MoveMembers(node->dataText(), target->dataText());
        return false;
    }
    if (targetKind == nkMoneySubject) {
        command.execute(kMergeSubject.arg(sqlText(target->text()), sqlText(node->text())));
        return false;
    }
    if (targetKind == nkBankAccount) {
        command.execute(kMergeAccount.arg(targetKey, key));
        return false;
    }
    // Set assigns the target's category path and Where matches the cut node's path, so its
    // material rows join the target category.
    if (isKindOf(targetKind, kCategories)) {
        command.execute(
            kMergeCategory.arg(categoryColumns(categoryPath(target), QStringLiteral(",")),
                               categoryColumns(categoryPath(node), QStringLiteral(" And "))));
        return false;
    }
    // A record moves under the target: never into its own subtree.
    if (IsInsideMovedNode(node))
        return false;
    // A file pasted into a folder needs the owner check, and the folder path is written to note as
    // well. Anywhere else, a file only changes parent.
    const bool intoFolder = isKindOf(targetKind, {nkFolderRoot, nkFolder});
    switch (node->imageIndex()) {
    case nkPlan:
    case nkMyProject:
        command.execute(kMovePlan.arg(targetKey, key));
        return true;
    case nkFile:
        if (!intoFolder) {
            command.execute(kMoveStoredFile.arg(targetKey, key));
            return true;
        }
        if (!MayChangeOwned(m_workspace, m_window, OwnedRecord::StoredFile, node->dataText(),
                            kForeignFile))
            return false;
        command.execute(kMoveFileToFolder.arg(
            targetKey, sqlText(m_documentStore.GetFolderPath(target->dataText())), key));
        return true;
    case nkFolder:
        if (!MayChangeOwned(m_workspace, m_window, OwnedRecord::Folder, node->dataText(),
                            kForeignFolder))
            return false;
        command.execute(kMoveFolder.arg(targetKey, key));
        // Runs on the moved folder's key after its parent has changed.
        m_documentStore.UpdateFolderPaths(node->dataText());
        return true;
    case nkSupportItem:
        command.execute(kMoveSupportItem.arg(targetKey, key));
        return true;
    case nkDiaryNote:
        // A diary note's new parent is the target day's date, parsed from its data text as a short
        // date.
        command.execute(kMoveDiaryNote.arg(sqlName(m_workspace.LoginState.DiaryNoteTable),
                                           sqlDate(platform::parseShortDate(target->dataText())),
                                           key));
        return true;
    case nkArticle:
        command.execute(kMoveArticle.arg(targetKey, key));
        return true;
    // Any other kind is neither written nor moved.
    default:
        return false;
    }
}

bool NodeCutPaste::IsInsideMovedNode(const TreeNode* node) {
    // Walks up from the current node, which is the paste target, to the root. For example, pasting
    // a plan onto its own sub-plan meets the plan on the way up.
    for (const TreeNode* up = m_workspace.FCurrentNode; up; up = up->parentNode())
        if (up == node) {
            Dialogs::message(&m_window, kMoveIntoItself, Icon::Error);
            return true;
        }
    return false;
}

} // namespace core
