#pragma once

class QWidget;

namespace core {

class ContentViews;
class EventHandlerGuard;
class DiaryArticleCommands;
class ViewDispatch;
class Workspace;
struct CalendarControls;
struct MainMenuControls;
struct NavigatorControls;

// The section bar's two events and the View menu's section items: leaving a
// section saves pending rich text; entering one shows the view of its
// tree's selected node and checks the section's menu item.
class SectionBarEvents {
public:
    SectionBarEvents(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                     const NavigatorControls& navigator, const CalendarControls& calendar,
                     ContentViews& contentViews, ViewDispatch& viewDispatch,
                     DiaryArticleCommands& diaryArticleCommands, EventHandlerGuard& guard);

    void TabBarChanging(bool& allowChange);
    void TabBarChange();
    void MenuViewCorvelClick();
    void MenuViewDiaryClick();
    void MenuViewArticleClick();

private:
    Workspace& m_workspace;
    QWidget& m_window;
    const MainMenuControls& m_menu;
    const NavigatorControls& m_navigator;
    const CalendarControls& m_calendar;
    ContentViews& m_contentViews;
    ViewDispatch& m_viewDispatch;
    DiaryArticleCommands& m_diaryArticleCommands;
};

} // namespace core
