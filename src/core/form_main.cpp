#include "core/form_main.h"

#include "controls/db_grid_ten.h"
#include "core/application.h"
#include "core/content_views.h"
#include "core/error_report.h"
#include "core/main_tray.h"
#include "core/record_grid_layouts.h"
#include "core/section_bar_events.h"
#include "core/shell_commands.h"
#include "core/tree_loading.h"
#include "core/user_settings.h"
#include "core/view_commands.h"
#include "core/view_dispatch.h"
#include "platform/widgets/dc_tree.h"

#include <QAction>
#include <QCloseEvent>
#include <QStackedWidget>

namespace core {

namespace {

platform::NeoFormDesign mainDesign() {
    platform::NeoFormDesign design;
    design.caption = kApplicationTitle;
    design.panelSize = QSize(1004, 705);
    return design;
}

} // namespace

TFormMain::TFormMain(const TLoginState& state, QWidget* parent)
    : TwkmNeoForm(mainDesign(), parent), m_workspace(state), m_lifetime(*this) {
    setMinimisesApplication(true);
    CreateControls();
    m_treeLoading = std::make_unique<TreeLoading>(m_workspace, *TreeDiary);
    m_viewDispatch = std::make_unique<ViewDispatch>(*this);
    m_viewCommands = std::make_unique<ViewCommands>(*this);
    m_userSettings = std::make_unique<UserSettings>(*this);
    m_sectionBarEvents = std::make_unique<SectionBarEvents>(*this);
    m_tray = std::make_unique<MainTray>(*this);
    m_shellCommands = std::make_unique<ShellCommands>(*this);
    m_contentViews = std::make_unique<ContentViews>(*this);
    BindTreeEvents();
    connect(MenuFileExit, &QAction::triggered, this, [this] { MenuFileExitClick(); });
}

void TFormMain::BindTreeEvents() {
    for (platform::widgets::DCTree* tree : {TreeCorvel, TreeDiary, TreeArticle}) {
        connect(tree, &platform::widgets::DCTree::nodeChanged, this,
                [this, tree](platform::widgets::TreeNode* node) {
                    reportErrors(this, [&] { m_viewDispatch->TreeChange(tree, node); });
                });
        connect(tree, &platform::widgets::DCTree::nodeExpanded, this,
                [this, tree](platform::widgets::TreeNode* node) {
                    reportErrors(this, [&] { m_treeLoading->TreeExpanded(*tree, node); });
                });
    }
}

TFormMain::~TFormMain() = default;

void TFormMain::BringToFront(QWidget* panel) {
    if (auto* stack = qobject_cast<QStackedWidget*>(panel->parentWidget()))
        stack->setCurrentWidget(panel);
}

QList<controls::DBGridTen*> TFormMain::recordGrids() const {
    return {DBGridPlan,        DBGridWork,   DBGridMoney, DBGridBank,   DBGridLibrary,
            DBGridApplication, DBGridFriend, DBGridFile,  DBGridSupport};
}

controls::DBGridTen* TFormMain::gridByName(const QString& name) const {
    for (controls::DBGridTen* grid : recordGrids())
        if (grid->objectName() == name)
            return grid;
    return nullptr;
}

void TFormMain::showEvent(QShowEvent* event) {
    TwkmNeoForm::showEvent(event);
    if (!event->spontaneous())
        m_lifetime.FormShow();
}

void TFormMain::changeEvent(QEvent* event) {
    TwkmNeoForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_tray->ApplicationMinimize();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!m_lifetime.FormCloseQuery() || !m_lifetime.FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFormMain::MenuFileExitClick() {
    close();
}

} // namespace core
