#pragma once

class QObject;

namespace core {

class ContentViews;
class TreeLoading;
class Workspace;
struct CalendarControls;
struct NavigatorControls;

// The commands that create the rich-text nodes of the diary and document
// trees: each writes its row first, then adds and selects its node, so that
// the view opens the row, and seeds the editor from the template.
class DiaryArticleCommands {
public:
    DiaryArticleCommands(Workspace& workspace, const NavigatorControls& navigator,
                         const CalendarControls& calendar, TreeLoading& treeLoading,
                         ContentViews& contentViews);

    // The diary entry of the calendar's date when the calendar asks, else of
    // today; an existing entry is only selected.
    void PopupMenuAddDiaryClick(QObject* sender);
    // A document under the selected one, or at the top level.
    void PopupMenuAddArticleClick(QObject* sender);

private:
    Workspace& m_workspace;
    const NavigatorControls& m_navigator;
    const CalendarControls& m_calendar;
    TreeLoading& m_treeLoading;
    ContentViews& m_contentViews;
};

} // namespace core
