/*
 * Connects the navigator's tab bar events and the three View menu section items to handlers.
 * Before the section changes, the current content is saved, and a failed save vetoes the change.
 * After the change, the pending cut is cleared and ViewDispatch shows the view for the new
 * section's selected node; in the diary or article section with no selected node, that section's
 * add command runs instead. The section's menu item is then checked. The menu handlers only call
 * SetActiveSection and do no saving or view work themselves.
 */
#include "core/section_bar_events.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/content_views.h"
#include "core/diary_article_commands.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/view_dispatch.h"
#include "core/workspace.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>

namespace core {

SectionBarEvents::SectionBarEvents(Workspace& workspace, QWidget& window,
                                   const MainMenuControls& menu, const NavigatorControls& navigator,
                                   const CalendarControls& calendar, ContentViews& contentViews,
                                   ViewDispatch& viewDispatch,
                                   DiaryArticleCommands& diaryArticleCommands,
                                   EventHandlerGuard& guard)
    : m_workspace(workspace), m_window(window), m_menu(menu), m_navigator(navigator),
      m_calendar(calendar), m_contentViews(contentViews), m_viewDispatch(viewDispatch),
      m_diaryArticleCommands(diaryArticleCommands) {
    // The guard is captured by reference, so it must stay alive as long as the window keeps these
    // connections; each handler runs inside guard.run with the window.
    QObject::connect(navigator.TabBar, &controls::TQelTabBar::OnChanging, &window,
                     [this, &guard](bool& allowChange) {
                         // allowChange is passed through by reference, so the value TabBarChanging
                         // stores reaches the tab bar that emitted OnChanging.
                         guard.run(&m_window, [&] { TabBarChanging(allowChange); });
                     });
    QObject::connect(navigator.TabBar, &controls::TQelTabBar::OnChange, &window,
                     [this, &guard] { guard.run(&m_window, [this] { TabBarChange(); }); });
    // Each View item is bound with the window as its parent and this object as the receiver of the
    // click.
    bindAction(menu.MenuViewCorvel, &window, this, &SectionBarEvents::MenuViewCorvelClick);
    bindAction(menu.MenuViewDiary, &window, this, &SectionBarEvents::MenuViewDiaryClick);
    bindAction(menu.MenuViewArticle, &window, this, &SectionBarEvents::MenuViewArticleClick);
}

void SectionBarEvents::TabBarChanging(bool& allowChange) {
    // A body that could not be stored keeps its section, so it is not lost.
    allowChange = m_contentViews.SaveContent();
}

void SectionBarEvents::TabBarChange() {
    // A pending cut does not reach into another section.
    m_workspace.FCutNode = nullptr;
    controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    // The Corvel section resets the calendar to today before dispatching its tree's selected node,
    // and it checks its own menu item.
    if (section == m_navigator.TabBarCorvel) {
        m_calendar.CnCalendar->SetCalendarDate(QDate::currentDate());
        m_viewDispatch.TreeChange(m_navigator.TabBar, m_navigator.TreeCorvel->selectedNode());
        m_menu.MenuViewCorvel->setChecked(true);
        return;
    }
    // Any section other than Corvel and Diary is handled as the article section.
    const bool diary = section == m_navigator.TabBarDiary;
    platform::widgets::DCTree* tree = diary ? m_navigator.TreeDiary : m_navigator.TreeArticle;
    // With no selected node, the section's add command runs with the tab bar, so entering a diary
    // tree with nothing selected starts adding a diary.
    if (platform::widgets::TreeNode* node = tree->selectedNode())
        m_viewDispatch.TreeChange(m_navigator.TabBar, node);
    else if (diary)
        m_diaryArticleCommands.PopupMenuAddDiaryClick(m_navigator.TabBar);
    else
        m_diaryArticleCommands.PopupMenuAddArticleClick(m_navigator.TabBar);
    (diary ? m_menu.MenuViewDiary : m_menu.MenuViewArticle)->setChecked(true);
}

void SectionBarEvents::MenuViewCorvelClick() {
    m_navigator.TabBar->SetActiveSection(m_navigator.TabBarCorvel);
}

void SectionBarEvents::MenuViewDiaryClick() {
    m_navigator.TabBar->SetActiveSection(m_navigator.TabBarDiary);
}

void SectionBarEvents::MenuViewArticleClick() {
    m_navigator.TabBar->SetActiveSection(m_navigator.TabBarArticle);
}

} // namespace core
