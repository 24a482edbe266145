#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

namespace core {

class CommandStates;
class ContentViews;
class NodeAdd;
class NodeRename;
class TreeLoading;
class Workspace;
struct CalendarControls;
struct ContextMenuControls;
struct DocumentControls;
struct NavigatorControls;

// The commands that create and label the rich-text nodes of the diary and
// document trees. Each creating command writes its row first, then adds and
// selects its node, so that the view opens the row, and seeds the editor
// from the template. Each re-tests its context-menu rule when a menu item,
// a tree key or the add button reached it.
class DiaryArticleCommands {
public:
    using DCTree = platform::widgets::DCTree;
    using TreeNode = platform::widgets::TreeNode;

    DiaryArticleCommands(Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
                         const DocumentControls& document, const CalendarControls& calendar,
                         const ContextMenuControls& popup, TreeLoading& treeLoading,
                         ContentViews& contentViews, CommandStates& commandStates, NodeAdd& nodeAdd,
                         NodeRename& nodeRename);

    // The diary entry of the calendar's date when the calendar asks, else of
    // today; an existing entry is only selected.
    void PopupMenuAddDiaryClick(QObject* sender);
    // A note under the selected day, or beside the selected note.
    void PopupMenuAddDiaryNoteClick(QObject* sender);
    // A document beside the selected one; on a stored file, the user's
    // review of it instead.
    void PopupMenuAddArticleNeighbourClick(QObject* sender);
    // A document under the selected one, or at the top level.
    void PopupMenuAddArticleClick(QObject* sender);
    // The weather of the selected day (the item that sent it): its icon and
    // first line at once, its stored weather with the next save of the text.
    void PopupMenuWeatherClick(QObject* sender);
    // The editor's selected text as the title of the selected note or
    // document.
    void PopupMenuSetTitleClick(QObject* sender);

private:
    void AddArticle(TreeNode* parent, QObject* sender);
    // Selects the new node as a click would, so the text of the node being
    // left is stored first; seeds the editor only when the new node's view
    // opened.
    void SelectAndSeed(DCTree* tree, TreeNode* node, const QString& firstLine, QObject* sender);
    void SeedIfOpened(TreeNode* node, const QString& firstLine, QObject* sender);
    // Today's date and the user: the first line of a new note or document.
    QString ByLine() const;

    Workspace& m_workspace;
    const NavigatorControls& m_navigator;
    const DocumentControls& m_document;
    const CalendarControls& m_calendar;
    const ContextMenuControls& m_popup;
    TreeLoading& m_treeLoading;
    ContentViews& m_contentViews;
    CommandStates& m_commandStates;
    NodeAdd& m_nodeAdd;
    NodeRename& m_nodeRename;
};

} // namespace core
