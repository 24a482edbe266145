#pragma once

#include "core/command_rules.h"

class QObject;
class QPoint;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class Workspace;
struct ContextMenuControls;
struct DocumentControls;
struct FilterBarControls;
struct MainMenuControls;
struct NavigatorControls;
struct RecordGridControls;
struct ToolsBarControls;

// Which commands the user is offered: the states of the menu items, the
// add button and the chart choices after each view change, and the items of
// the shared context menu each time it opens. The same rules answer the
// commands themselves, which test them again before they act.
class CommandStates {
public:
    using TreeNode = platform::widgets::TreeNode;

    CommandStates(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                  const ToolsBarControls& toolsBar, const NavigatorControls& navigator,
                  const DocumentControls& document, const RecordGridControls& grids,
                  const FilterBarControls& filterBar, const ContextMenuControls& popup);

    void UpdateCommandStates(TreeNode* node);
    // With no current node: everything that needs a node is disabled or hidden.
    void UpdateNoNodeStates();
    // Sets the context menu's items for a menu opened on `origin`.
    void PopupMenuPopup(const MenuOrigin& origin);
    // Whether the context menu opened on `origin` would offer `item` now.
    bool Allows(PopupItem item, const MenuOrigin& origin) const;
    // Whether the command of `item` may act when `sender` reached it: a menu
    // item tests the rule where the menu last opened, a tree (its keys) the
    // rule on that tree, the add button its own state's rule. The window's
    // own callers (the section bar, the calendar, another command) pass.
    bool Allows(PopupItem item, QObject* sender) const;
    CommandContext contextOf(const MenuOrigin& origin) const;
    // Where the context menu last opened: its commands act there.
    MenuOrigin LastMenuOrigin() const { return m_lastOrigin; }

private:
    void ApplyCommandStates(const CommandContext& c);
    void openMenu(const MenuOrigin& origin, QWidget* on, const QPoint& pos);
    platform::widgets::DCTree* treeOf(MenuSurface surface) const;

    Workspace& m_workspace;
    const MainMenuControls& m_menu;
    const ToolsBarControls& m_toolsBar;
    const NavigatorControls& m_navigator;
    const RecordGridControls& m_grids;
    const FilterBarControls& m_filterBar;
    const ContextMenuControls& m_popup;
    MenuOrigin m_lastOrigin;
};

} // namespace core
