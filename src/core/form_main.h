/*
 * Declares the main window class, which holds the workspace, the controls and one owning pointer
 * per behaviour helper, and exposes each helper through a reference accessor. Member order puts
 * the workspace, handler guard, controls and relay ahead of the helpers, so they exist before the
 * constructor body creates the helpers. Members are destroyed in reverse order, so the record
 * subsystem goes first and the workspace last. The private Create functions build the widget tree
 * that the helpers are wired to.
 */
#pragma once

#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/main_window_parts.h"
#include "core/record_hooks_relay.h"
#include "core/workspace.h"
#include "platform/neo_form.h"

#include <memory>

namespace core {

// Forward declarations suffice because these types are held only through unique_ptr; the
// destructor defined in the source file deletes them where their full types are visible.
class BatchExchange;
class CalendarPanel;
class AddButton;
class CommandStates;
class ContentViews;
class DiaryArticleCommands;
class DocumentStore;
class ImagePreview;
class MainFormLifetime;
class MainTray;
class PasswordChange;
class PrintCommand;
class NodeAdd;
class NodeCutPaste;
class NodeDelete;
class NodeRefresh;
class NodeRename;
class SectionBarEvents;
class ShellCommands;
class StatusLine;
class TreeEvents;
class TreeLoading;
class UserSettings;
class ViewCommands;
class ViewDispatch;

// The main window: it owns the workspace and the controls, builds the
// behaviours that act on them, and builds the record subsystem last.
class TFormMain : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    // records is called once, at the end of construction, to build the record subsystem.
    TFormMain(const TLoginState& state, RecordHooksFactory records, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Each accessor below dereferences its unique_ptr, so it may be used only once the constructor
    // has built that helper.
    Workspace& workspace() { return m_workspace; }
    MainControls& controls() { return m_controls; }
    MainFormLifetime& lifetime() { return *m_lifetime; }
    TreeLoading& treeLoading() { return *m_treeLoading; }
    StatusLine& statusLine() { return *m_statusLine; }
    ViewDispatch& viewDispatch() { return *m_viewDispatch; }
    ViewCommands& viewCommands() { return *m_viewCommands; }
    UserSettings& userSettings() { return *m_userSettings; }
    SectionBarEvents& sectionBarEvents() { return *m_sectionBarEvents; }
    MainTray& tray() { return *m_tray; }
    ShellCommands& shellCommands() { return *m_shellCommands; }
    PasswordChange& passwordChange() { return *m_passwordChange; }
    PrintCommand& printCommand() { return *m_printCommand; }
    ContentViews& contentViews() { return *m_contentViews; }
    CommandStates& commandStates() { return *m_commandStates; }
    CalendarPanel& calendarPanel() { return *m_calendarPanel; }
    DiaryArticleCommands& diaryArticleCommands() { return *m_diaryArticleCommands; }
    NodeAdd& nodeAdd() { return *m_nodeAdd; }
    NodeRefresh& nodeRefresh() { return *m_nodeRefresh; }
    TreeEvents& treeEvents() { return *m_treeEvents; }
    DocumentStore& documentStore() { return *m_documentStore; }
    // Returns the subsystem built by the factory, not the relay in m_recordHooks.
    RecordHooks& records() { return *m_records; }

    void MenuFileExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMainMenu();
    void CreatePopupMenu();
    void CreateTrayMenu();
    void CreateToolsBar(QWidget* parent);
    void CreateNavigator(QWidget* parent);
    void CreateWorkArea(QWidget* parent);
    void CreateImagePanel(QStackedWidget* grids);
    void CreateRecordGrids(QStackedWidget* grids);
    void CreateStatusBar(QWidget* parent);
    void CreateFilterBar(QWidget* parent);
    void CreatePieChartPanel(QWidget* parent);
    void CreateEditPanels(QWidget* parent);
    void BindTreeEvents();

    // Declared first and built from the login state, so every helper can take a reference to it.
    Workspace m_workspace;
    // Passed to the tree-event lambdas and to several helpers, which run their handlers through
    // it.
    EventHandlerGuard m_handlers;
    // Value-initialised here, then filled by CreateControls before any helper is built.
    MainControls m_controls{};
    // Declared before the helpers, so it exists when they receive a reference to it and outlives
    // all of them.
    RecordHooksRelay m_recordHooks;
    std::unique_ptr<TreeLoading> m_treeLoading;
    std::unique_ptr<ContentViews> m_contentViews;
    std::unique_ptr<CommandStates> m_commandStates;
    std::unique_ptr<StatusLine> m_statusLine;
    std::unique_ptr<ImagePreview> m_imagePreview;
    std::unique_ptr<ViewDispatch> m_viewDispatch;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<UserSettings> m_userSettings;
    std::unique_ptr<DocumentStore> m_documentStore;
    std::unique_ptr<NodeRename> m_nodeRename;
    std::unique_ptr<NodeDelete> m_nodeDelete;
    std::unique_ptr<NodeAdd> m_nodeAdd;
    std::unique_ptr<NodeRefresh> m_nodeRefresh;
    std::unique_ptr<NodeCutPaste> m_nodeCutPaste;
    std::unique_ptr<DiaryArticleCommands> m_diaryArticleCommands;
    std::unique_ptr<BatchExchange> m_batchExchange;
    std::unique_ptr<AddButton> m_addButton;
    std::unique_ptr<TreeEvents> m_treeEvents;
    std::unique_ptr<SectionBarEvents> m_sectionBarEvents;
    std::unique_ptr<CalendarPanel> m_calendarPanel;
    std::unique_ptr<MainTray> m_tray;
    std::unique_ptr<ShellCommands> m_shellCommands;
    std::unique_ptr<PasswordChange> m_passwordChange;
    std::unique_ptr<PrintCommand> m_printCommand;
    std::unique_ptr<MainFormLifetime> m_lifetime;
    // Declared last, so it is destroyed first, before the helpers it was given references to.
    std::unique_ptr<RecordHooks> m_records;
};

} // namespace core
