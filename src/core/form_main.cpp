/*
 * Builds the main window. It creates the controls first, then helper objects that each handle one
 * area of behaviour. Each helper is wired to the shared workspace, to the controls and to helpers
 * built before it. The record subsystem comes last, from the factory passed in, and only then is
 * the hooks relay that earlier helpers hold bound to it. Show, state-change and close events are
 * forwarded to MainFormLifetime and MainTray, and an accepted close ends the application.
 */
#include "core/form_main.h"

#include "core/add_button.h"
#include "core/batch_exchange.h"
#include "core/calendar_panel.h"
#include "core/command_states.h"
#include "core/content_views.h"
#include "core/diary_article_commands.h"
#include "core/document_store.h"
#include "core/error_report.h"
#include "core/image_preview.h"
#include "core/main_form_lifetime.h"
#include "core/main_tray.h"
#include "core/node_add.h"
#include "core/node_cut_paste.h"
#include "core/node_delete.h"
#include "core/node_refresh.h"
#include "core/node_rename.h"
#include "core/password_change.h"
#include "core/print_command.h"
#include "core/product_texts.h"
#include "core/section_bar_events.h"
#include "core/shell_commands.h"
#include "core/status_line.h"
#include "core/tree_events.h"
#include "core/tree_loading.h"
#include "core/user_settings.h"
#include "core/view_commands.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>

namespace core {

namespace {

// No border style or window state is set, so both keep NeoFormDesign's defaults, unlike the login
// and about dialogs.
platform::NeoFormDesign mainDesign() {
    platform::NeoFormDesign design;
    design.caption = kApplicationTitle;
    design.panelSize = QSize(1004, 705);
    return design;
}

} // namespace

TFormMain::TFormMain(const TLoginState& state, RecordHooksFactory records, QWidget* parent)
    : TwkmNeoForm(mainDesign(), parent), m_workspace(state) {
    setMinimisesApplication(true);
    // Must run before any helper is built, since every helper receives m_controls and the widgets
    // in it.
    CreateControls();
    // c is passed once per reference parameter, so each helper gets the same controls object in
    // every role its constructor asks for.
    MainControls& c = m_controls;
    // Order matters: each helper takes references to helpers built earlier, e.g. ViewDispatch
    // needs ContentViews, CommandStates, StatusLine and ImagePreview, so these lines cannot be
    // reordered freely.
    m_treeLoading = std::make_unique<TreeLoading>(m_workspace, *c.TreeDiary);
    m_contentViews = std::make_unique<ContentViews>(m_workspace, *this, c, c, c, c, c);
    m_commandStates = std::make_unique<CommandStates>(m_workspace, *this, c, c, c, c, c, c, c);
    // m_recordHooks is handed out here before it is bound; the binding happens only near the end
    // of the constructor.
    m_statusLine =
        std::make_unique<StatusLine>(m_workspace, *this, c, c, c, c, m_recordHooks, m_handlers);
    m_imagePreview = std::make_unique<ImagePreview>(m_workspace, *this, c);
    m_viewDispatch = std::make_unique<ViewDispatch>(m_workspace, c, c, c, c, c, *m_contentViews,
                                                    *m_commandStates, *m_statusLine, m_recordHooks,
                                                    *m_imagePreview);
    m_viewCommands = std::make_unique<ViewCommands>(*this, c, c, c, c, c, c, c);
    m_userSettings = std::make_unique<UserSettings>(m_workspace, c, c, *m_viewCommands);
    m_documentStore = std::make_unique<DocumentStore>(m_workspace, *this, c, c, c, *m_commandStates,
                                                      *m_treeLoading, *m_contentViews,
                                                      *m_viewDispatch, *m_statusLine);
    m_nodeRename = std::make_unique<NodeRename>(m_workspace, *this, c, *m_documentStore);
    m_nodeDelete =
        std::make_unique<NodeDelete>(m_workspace, *this, c, c, *m_commandStates, m_recordHooks);
    m_nodeAdd = std::make_unique<NodeAdd>(m_workspace, *this, c, c, *m_treeLoading,
                                          *m_commandStates, *m_statusLine, m_recordHooks);
    m_nodeRefresh = std::make_unique<NodeRefresh>(m_workspace, *this, c, c, *m_treeLoading,
                                                  *m_commandStates, m_recordHooks);
    m_nodeCutPaste =
        std::make_unique<NodeCutPaste>(m_workspace, *this, c, c, *m_commandStates, *m_treeLoading,
                                       *m_viewDispatch, *m_documentStore, m_recordHooks);
    m_diaryArticleCommands = std::make_unique<DiaryArticleCommands>(
        m_workspace, *this, c, c, c, c, *m_treeLoading, *m_contentViews, *m_commandStates,
        *m_nodeAdd, *m_nodeRename);
    m_addButton = std::make_unique<AddButton>(*this, c, c, *m_nodeAdd, *m_diaryArticleCommands);
    m_treeEvents =
        std::make_unique<TreeEvents>(m_workspace, *this, c, c, *m_nodeDelete, *m_documentStore);
    m_batchExchange = std::make_unique<BatchExchange>(
        m_workspace, *this, c, c, c, c, *m_treeLoading, *m_contentViews, *m_commandStates);
    m_sectionBarEvents =
        std::make_unique<SectionBarEvents>(m_workspace, *this, c, c, c, *m_contentViews,
                                           *m_viewDispatch, *m_diaryArticleCommands, m_handlers);
    m_calendarPanel =
        std::make_unique<CalendarPanel>(m_workspace, *this, c, c, c, c, *m_viewDispatch,
                                        *m_statusLine, *m_diaryArticleCommands, m_recordHooks);
    m_tray = std::make_unique<MainTray>(m_workspace, *this, c, c, QIcon(ImageIcon->pixmap()));
    m_shellCommands = std::make_unique<ShellCommands>(*this, c);
    m_passwordChange = std::make_unique<PasswordChange>(m_workspace, *this, c, *m_shellCommands);
    m_printCommand = std::make_unique<PrintCommand>(*this, c, c, *m_viewDispatch, *m_contentViews);
    m_lifetime =
        std::make_unique<MainFormLifetime>(m_workspace, *this, c, *m_treeLoading, *m_contentViews,
                                           *m_userSettings, m_handlers, m_recordHooks);
    // The factory receives the window, workspace, controls and core helpers, so it must run after
    // all of those exist.
    m_records = records({*this, m_workspace, c, *m_treeLoading, *m_viewDispatch, *m_commandStates,
                         *m_statusLine, *m_documentStore});
    // Binds the relay that earlier helpers received to the record subsystem just built.
    m_recordHooks.bind(*m_records);
    // Tree signals are connected only after every helper exists, so no tree event can reach a
    // helper pointer that is still empty.
    BindTreeEvents();
    connect(c.MenuFileExit, &QAction::triggered, this, [this] { MenuFileExitClick(); });
}

TFormMain::~TFormMain() = default;

void TFormMain::BindTreeEvents() {
    for (platform::widgets::DCTree* tree :
         {m_controls.TreeCorvel, m_controls.TreeDiary, m_controls.TreeArticle}) {
        // Each lambda captures the tree it is connected to, so one body serves all three trees;
        // m_handlers.run wraps each call with the form as its first argument.
        connect(tree, &platform::widgets::DCTree::nodeChanged, this,
                [this, tree](platform::widgets::TreeNode* node) {
                    m_handlers.run(this, [&] { m_viewDispatch->TreeChange(tree, node); });
                });
        connect(tree, &platform::widgets::DCTree::nodeExpanded, this,
                [this, tree](platform::widgets::TreeNode* node) {
                    m_handlers.run(this, [&] { m_treeLoading->TreeExpanded(*tree, node); });
                });
    }
}

void TFormMain::showEvent(QShowEvent* event) {
    TwkmNeoForm::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only shows the program
    // itself causes, like the first one, run FormShow.
    if (!event->spontaneous())
        m_lifetime->FormShow();
}

void TFormMain::changeEvent(QEvent* event) {
    TwkmNeoForm::changeEvent(event);
    // Every state change that leaves the window minimised is passed to the tray helper.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_tray->ApplicationMinimize();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // Closing is refused when FormCloseQuery declines or FormClose fails; because of short-circuit
    // evaluation, FormClose runs only when the query agreed.
    if (!m_lifetime->FormCloseQuery() || !m_lifetime->FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, hidden in the tray or not: the
    // toolkit itself ends the run only when the last visible window closes.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

// Goes through close, so the exit menu passes the same checks as closing the window by its frame.
void TFormMain::MenuFileExitClick() {
    close();
}

} // namespace core
