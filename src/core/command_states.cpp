/*
 * Turns the workspace's current node, login and record state into a CommandContext and applies the
 * shared rules to the widgets. ApplyCommandStates sets the main-menu, tool-bar and filter-bar
 * states after a view change. PopupMenuPopup sets the shared context menu's items when the menu
 * opens. The constructor wires each tree, the editor, the image box and every record grid to
 * openMenu, which fills the menu and shows it only if some item is visible. PopupMenuPopup records
 * the opening place in m_lastOrigin, and Allows reads it back, so a command triggered from the
 * menu tests the rule for that same place again.
 */
#include "core/command_states.h"

#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/picture_box.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "platform/widgets/shift_f10_menu.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>

namespace core {

// The control groups are kept as references, so they must outlive this object; the document
// controls are used only here, to route the editor's menu requests.
CommandStates::CommandStates(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                             const ToolsBarControls& toolsBar, const NavigatorControls& navigator,
                             const DocumentControls& document, const RecordGridControls& grids,
                             const FilterBarControls& filterBar, const ContextMenuControls& popup)
    : m_workspace(workspace), m_menu(menu), m_toolsBar(toolsBar), m_navigator(navigator),
      m_grids(grids), m_filterBar(filterBar), m_popup(popup) {
    // Makes `on` send its context-menu requests to openMenu, with `area` the widget whose
    // coordinates the position is given in; the window is the connection's context, so the
    // connection ends with the window.
    auto offer = [this, &window](QWidget* on, QWidget* area, MenuOrigin origin) {
        on->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(on, &QWidget::customContextMenuRequested, &window,
                         [this, area, origin](const QPoint& pos) { openMenu(origin, area, pos); });
    };
    // A scroll area reports the place within its viewport.
    auto offerOnView = [&offer](QAbstractScrollArea* view, MenuOrigin origin) {
        offer(view, view->viewport(), origin);
    };
    offerOnView(navigator.TreeCorvel, {MenuSurface::TreeCorvel});
    offerOnView(navigator.TreeDiary, {MenuSurface::TreeDiary});
    offerOnView(navigator.TreeArticle, {MenuSurface::TreeArticle});
    offerOnView(document.RichViewEdit, {MenuSurface::Editor});
    // The image box is not a scroll area, so it is both the source of the request and the widget
    // its position is mapped from.
    offer(grids.ImageFile, grids.ImageFile, MenuOrigin{MenuSurface::ImageFile});
    // All record grids share the one Grid surface and are told apart by their RecordGrid value,
    // which contextOf uses to count the marked rows of that grid alone.
    for (RecordGrid which : kRecordGrids)
        offerOnView(grids.grid(which), {MenuSurface::Grid, which});
    platform::widgets::openContextMenusWithShiftF10();
}

void CommandStates::openMenu(const MenuOrigin& origin, QWidget* area, const QPoint& pos) {
    // A tree that kept its selection off the node under the pointer (its
    // pending text could not be saved) would have the commands act on
    // another node than the one pointed at.
    if (const platform::widgets::DCTree* tree = treeOf(origin.surface)) {
        // A click on empty space gives no node and goes on to the menu.
        const TreeNode* under = tree->nodeAt(pos);
        if (under && !under->isSelected())
            return;
    }
    PopupMenuPopup(origin);
    // A menu with no item would still open and take the next click.
    const QList<QAction*> items = m_popup.PopupMenu->actions();
    if (std::none_of(items.begin(), items.end(),
                     [](const QAction* a) { return a->isVisible() && !a->isSeparator(); }))
        return;
    // The position is in the area's coordinates, so it is mapped to the screen before the menu
    // pops up.
    m_popup.PopupMenu->popup(area->mapToGlobal(pos));
}

// Built from live state on each call. Kind and finished come from the workspace's current node,
// not from the node under the pointer; with no current node, kind stays kNoNode. Only a tree
// origin sets selectedNodes and only a grid origin sets markedRows; any other origin leaves both
// at zero.
CommandContext CommandStates::contextOf(const MenuOrigin& origin) const {
    CommandContext c;
    if (TreeNode* node = m_workspace.FCurrentNode) {
        c.kind = node->imageIndex();
        c.finished = node->overlayIndex() == nkFinishedOverlay;
    }
    c.user = m_workspace.LoginState.CurrentUser;
    c.role = m_workspace.LoginState.CurrentRole;
    c.origin = origin;
    if (const platform::widgets::DCTree* tree = treeOf(origin.surface))
        c.selectedNodes = tree->selectionCount();
    else if (origin.surface == MenuSurface::Grid)
        c.markedRows = int(m_grids.grid(origin.grid)->selectedRows().size());
    // The row count and status come from rsCorvel whatever the origin. An inactive query leaves
    // rows at 0 and the status empty, and a query without a Status field also leaves the status
    // empty.
    platform::db::Query& rows = m_workspace.rsCorvel;
    if (rows.isActive()) {
        c.rows = rows.recordCount();
        if (!rows.isEmpty() && rows.hasField(QStringLiteral("Status")))
            c.rowStatus = rows.field(QStringLiteral("Status")).asString();
    }
    return c;
}

// Callers use the null result for non-tree surfaces to tell tree origins apart from the rest.
platform::widgets::DCTree* CommandStates::treeOf(MenuSurface surface) const {
    switch (surface) {
    case MenuSurface::TreeCorvel:
        return m_navigator.TreeCorvel;
    case MenuSurface::TreeDiary:
        return m_navigator.TreeDiary;
    case MenuSurface::TreeArticle:
        return m_navigator.TreeArticle;
    default:
        return nullptr;
    }
}

bool CommandStates::Allows(PopupItem item, const MenuOrigin& origin) const {
    return popupItemVisible(item, contextOf(origin));
}

// Judges the sender by its type or identity. Any QAction counts as a context-menu item and is
// judged at m_lastOrigin, which is a default origin until the menu has opened once. The add button
// is judged by the AddNode view rule, not by the popup item's rule. Any other sender, null
// included, is allowed.
bool CommandStates::Allows(PopupItem item, QObject* sender) const {
    if (qobject_cast<QAction*>(sender))
        return Allows(item, m_lastOrigin);
    if (sender == m_navigator.TreeCorvel)
        return Allows(item, {MenuSurface::TreeCorvel});
    if (sender == m_navigator.TreeDiary)
        return Allows(item, {MenuSurface::TreeDiary});
    if (sender == m_navigator.TreeArticle)
        return Allows(item, {MenuSurface::TreeArticle});
    if (sender == m_toolsBar.BtnAddNode)
        return viewCommandOn(ViewCommand::AddNode, contextOf({}));
    return true;
}

void CommandStates::PopupMenuPopup(const MenuOrigin& origin) {
    m_lastOrigin = origin;
    const CommandContext c = contextOf(origin);
    // Items are visited by index from 0 to kPopupItemCount - 1, so the PopupItem values must run
    // contiguously from zero.
    for (int i = 0; i < kPopupItemCount; ++i)
        m_popup.item(PopupItem(i))->setVisible(popupItemVisible(PopupItem(i), c));
    m_popup.item(PopupItem::PlanFinished)->setChecked(planFinishedChecked(c));
    m_popup.item(PopupItem::PlanAssigned)->setEnabled(planAssignedEnabled(c));
    // The weather items are checked from the current node's kind, so only the one matching a day's
    // weather is checked, and none is checked for other kinds.
    m_popup.PopupMenuSunny->setChecked(c.kind == nkDiarySunny);
    m_popup.PopupMenuCloudy->setChecked(c.kind == nkDiaryCloudy);
    m_popup.PopupMenuRainy->setChecked(c.kind == nkDiaryRainy);
    m_popup.PopupMenuSnowy->setChecked(c.kind == nkDiarySnowy);
}

// A null node leaves every state as it was. Kind and finished are taken from the node passed in,
// so the states follow that node even if it is not the workspace's current node.
void CommandStates::UpdateCommandStates(TreeNode* node) {
    if (!node)
        return;
    CommandContext c = contextOf({});
    c.kind = node->imageIndex();
    c.finished = node->overlayIndex() == nkFinishedOverlay;
    ApplyCommandStates(c);
}

void CommandStates::UpdateNoNodeStates() {
    CommandContext c = contextOf({});
    // Forced to kNoNode even if the workspace still holds a current node.
    c.kind = kNoNode;
    ApplyCommandStates(c);
}

void CommandStates::ApplyCommandStates(const CommandContext& c) {
    auto on = [&c](ViewCommand command) { return viewCommandOn(command, c); };
    m_menu.MenuFileBatchInputCorvel->setEnabled(on(ViewCommand::BatchInputCorvel));
    m_menu.MenuFileBatchOutputCorvel->setEnabled(on(ViewCommand::BatchOutputCorvel));
    m_menu.MenuFileBatchInputDiary->setEnabled(on(ViewCommand::BatchInputDiary));
    m_menu.MenuFileBatchOutputDiary->setEnabled(on(ViewCommand::BatchOutputDiary));
    m_menu.MenuFileBatchInputArticle->setEnabled(on(ViewCommand::BatchInputArticle));
    m_menu.MenuFileBatchOutputArticle->setEnabled(on(ViewCommand::BatchOutputArticle));
    m_menu.MenuFileBatchInputDiaryNote->setEnabled(on(ViewCommand::BatchInputDiaryNote));
    m_menu.MenuToolsSearch->setEnabled(on(ViewCommand::Search));
    m_toolsBar.BtnAddNode->setEnabled(on(ViewCommand::AddNode));
    // These choices are shown or hidden rather than enabled. The four person radios share one rule
    // and are shown together. The six money radios and the category box follow the money rule
    // together.
    m_filterBar.BtnGanttPie->setVisible(on(ViewCommand::GanttPie));
    for (QRadioButton* b : {m_filterBar.RBtnPersonDaysMonth, m_filterBar.RBtnPersonDaysYear,
                            m_filterBar.RBtnPersonPlanMonth, m_filterBar.RBtnPersonPlanYear})
        b->setVisible(on(ViewCommand::PersonPies));
    for (QRadioButton* b : {m_filterBar.RBtnMoneyOutMonth, m_filterBar.RBtnMoneyOutYear,
                            m_filterBar.RBtnMoneyOutPerMonth, m_filterBar.RBtnMoneyInMonth,
                            m_filterBar.RBtnMoneyInYear, m_filterBar.RBtnMoneyInPerMonth})
        b->setVisible(on(ViewCommand::MoneyPies));
    m_filterBar.ComboBoxCategory->setVisible(on(ViewCommand::MoneyPies));
}

} // namespace core
