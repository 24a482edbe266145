/*
 * Binds the context menu's refresh item and, when the command state allows it, rebuilds the
 * selected node's children in the tree of the active section. Every rebuild goes through
 * ReplaceChildren, which clears the children, runs the given loader, reruns the expansion handler
 * and expands the node. On a Corvel project root or plan for role "A", the loader is loadSubPlans,
 * with the child kind chosen by a yes/no question. After support nodes reload, the support totals
 * are summed again.
 */
#include "core/node_refresh.h"

#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_hooks.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

namespace core {

namespace {

const QString kProjectRootText = QStringLiteral("项目管理");
const QString kAskWorkRecordView = QStringLiteral("是否将当前计划分解模式切换到工作记录模式？");

// Only Corvel nodes of these kinds refresh; any other kind, such as a calendar node, is left as it
// is.
const TNodeKind kRefreshedKinds[] = {nkProjectRoot, nkPlan,       nkMyProject,  nkBirthdayCalendar,
                                     nkMoneyRoot,   nkBankRoot,   nkStock,      nkCategory1,
                                     nkCategory2,   nkCategory3,  nkFolderRoot, nkFolder,
                                     nkSupportRoot, nkSupportItem};

} // namespace

NodeRefresh::NodeRefresh(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                         const ContextMenuControls& popup, TreeLoading& treeLoading,
                         CommandStates& commandStates, RecordHooks& records)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_treeLoading(treeLoading),
      m_commandStates(commandStates), m_records(records) {
    bindAction(popup.item(PopupItem::RefreshNode), &window, this,
               &NodeRefresh::PopupMenuRefreshNodeClick);
}

void NodeRefresh::PopupMenuRefreshNodeClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::RefreshNode, sender))
        return;
    // Only the Corvel and article sections have a branch, so in any other section the command does
    // nothing.
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel) {
        RefreshCorvelNode(m_navigator.TreeCorvel->selectedNode());
    } else if (section == m_navigator.TabBarArticle) {
        // An article node of any kind refreshes; with no selection, nothing happens.
        if (TreeNode* node = m_navigator.TreeArticle->selectedNode())
            ReplaceChildren(node, [this, node] { m_treeLoading.loadChildrenOf(node); });
    }
}

void NodeRefresh::RefreshCorvelNode(TreeNode* node) {
    if (!node || !isKindOf(node->imageIndex(), kRefreshedKinds))
        return;
    const int kind = node->imageIndex();
    if (isKindOf(kind, {nkProjectRoot, nkPlan}) &&
        m_workspace.LoginState.CurrentRole == QLatin1String("A")) {
        // The question is asked only on the node whose text equals the project root text, and &&
        // skips it otherwise. On a plan, or after a no, the children load as nkPlan; a yes loads
        // them as nkMyProject.
        const bool workRecords = node->text() == kProjectRootText &&
                                 platform::ui::Dialogs::askYesNo(
                                     &m_window, kAskWorkRecordView, false,
                                     platform::ui::Dialogs::kCaption, platform::ui::Icon::Warning);
        ReplaceChildren(node, [this, node, workRecords] {
            m_treeLoading.loadSubPlans(node, workRecords ? nkMyProject : nkPlan);
        });
        return;
    }
    ReplaceChildren(node, [this, node, kind] {
        m_treeLoading.loadChildrenOf(node);
        TreeNode* current = m_workspace.FCurrentNode;
        // The totals are computed from the workspace's current node, which need not be the
        // refreshed node.
        if (current && isKindOf(kind, {nkSupportRoot, nkSupportItem})) {
            m_records.SumSupportTree(current->dataText());
            m_records.RollUpSupportTotals(current);
        }
    });
}

template <class Load> void NodeRefresh::ReplaceChildren(TreeNode* node, Load&& load) {
    platform::widgets::DCTree* tree = node->tree();
    // The old children are removed before `load` runs, so a loader only appends and never finds
    // stale nodes.
    tree->beginUpdate();
    tree->removeChildren(node);
    load();
    // The new children show whether they expand, as after an expansion,
    // even when the node was expanded already and expands no more.
    m_treeLoading.TreeExpanded(*tree, node);
    tree->endUpdate();
    tree->expandNode(node, true);
}

} // namespace core
