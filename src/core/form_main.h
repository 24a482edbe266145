#pragma once

#include "core/main_form_lifetime.h"
#include "core/workspace.h"
#include "platform/neo_form.h"
#include "platform/widgets/tree_node.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class QToolButton;

namespace platform::widgets {
class DCTree;
}

namespace platform::richtext {
class RichViewEdit;
class RVRuler;
} // namespace platform::richtext

namespace controls {
class DBGridTen;
class TCnCalendar;
class TFlatComboCalendar;
class TKvxDynaButon;
class TMenuBar;
class TQelTabBar;
class TQelTabSection;
} // namespace controls

namespace core {

class ContentViews;
class MainTray;
class SectionBarEvents;
class ShellCommands;
class TreeLoading;
class UserSettings;
class ViewCommands;
class ViewDispatch;

// The main window: it owns the workspace and the controls; what they do
// lives in classes of their own given the window.
class TFormMain : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    explicit TFormMain(const TLoginState& state, QWidget* parent = nullptr);
    ~TFormMain() override;

    Workspace& workspace() { return m_workspace; }
    MainFormLifetime& lifetime() { return m_lifetime; }
    TreeLoading& treeLoading() { return *m_treeLoading; }
    ViewDispatch& viewDispatch() { return *m_viewDispatch; }
    ViewCommands& viewCommands() { return *m_viewCommands; }
    UserSettings& userSettings() { return *m_userSettings; }
    SectionBarEvents& sectionBarEvents() { return *m_sectionBarEvents; }
    MainTray& tray() { return *m_tray; }
    ShellCommands& shellCommands() { return *m_shellCommands; }
    ContentViews& contentViews() { return *m_contentViews; }

    // Shows `panel` above its siblings: the current page of its stack.
    static void BringToFront(QWidget* panel);

    // The menu bar shows the main menu of the frameless window.
    controls::TMenuBar* MainMenuBar;
    QMenu* MainMenu;
    QMenu* MenuFile;
    QAction* MenuFileBatchOutputCorvel;
    QAction* MenuFileBatchInputCorvel;
    QAction* MenuFileBatchInputDiary;
    QAction* MenuFileBatchOutputDiary;
    QAction* MenuFileBatchInputArticle;
    QAction* MenuFileBatchOutputArticle;
    QAction* MenuFileBatchInputDiaryNote;
    QAction* MenuFilePrint;
    QAction* MenuFileExit;
    QMenu* MenuView;
    QAction* MenuViewToolsBar;
    QAction* MenuViewFormatBar;
    QAction* MenuViewStatusBar;
    QAction* MenuViewNavigator;
    QAction* MenuViewCorvel;
    QAction* MenuViewDiary;
    QAction* MenuViewArticle;
    QMenu* MenuTools;
    QAction* MenuToolsSearch;
    QAction* MenuToolsChangePassword;
    QAction* MenuToolsDesktop;
    QMenu* MenuSetting;
    QAction* MenuToolsStatusBarFontColor;
    QAction* MenuToolsStatusBarColor;
    QAction* MenuToolsPanelEditColor;
    QAction* MenuToolsTitleFontColor;
    QAction* MenuToolsMinLock;
    QAction* MenuToolsQuitWarning;
    QAction* MenuToolsToolsBarBottom;
    QAction* MenuToolsAutoExpand;
    QAction* MenuToolsSoundEnable;
    QMenu* MenuHelp;
    QAction* MenuHelpContent;
    QAction* MenuHelpEmailto;
    QAction* MenuHelpHomePage;
    QAction* MenuHelpAbout;

    QSystemTrayIcon* TrayIcon;
    QMenu* PopupMenuTray;
    QAction* PopupMenuTrayShowWindow;
    QAction* PopupMenuTrayHideWindow;
    QAction* PopupMenuTrayExit;

    QWidget* PanelToolsBar;
    controls::TKvxDynaButon* BtnAddNode;
    controls::TKvxDynaButon* BtnViewTree;
    QLabel* LabelCalendar;
    controls::TKvxDynaButon* BtnPreYear;
    controls::TKvxDynaButon* BtnPreMonth;
    QToolButton* BtnToday;
    controls::TKvxDynaButon* BtnNextMonth;
    controls::TKvxDynaButon* BtnNextYear;

    QWidget* PanelMain;
    QSplitter* SplitterV;
    controls::TQelTabBar* TabBar;
    controls::TQelTabSection* TabBarDiary;
    controls::TQelTabSection* TabBarArticle;
    controls::TQelTabSection* TabBarCorvel;
    platform::widgets::DCTree* TreeDiary;
    platform::widgets::DCTree* TreeArticle;
    platform::widgets::DCTree* TreeCorvel;

    // The work area: one of the three surfaces in front.
    QStackedWidget* PanelWork;
    QWidget* PanelDocument;
    QWidget* PanelFormatBar;
    platform::richtext::RVRuler* RVRuler;
    platform::richtext::RichViewEdit* RichViewEdit;
    QWidget* PanelCnCalendar;
    controls::TCnCalendar* CnCalendar;
    QWidget* PanelCorvel;
    QStackedWidget* PanelCharts;
    QWidget* PanelGantt;
    QWidget* PanelPieChart;
    QWidget* PanelGrid;
    QWidget* PanelFilterBar;
    QComboBox* ComboBoxFieldName;
    QComboBox* ComboBoxOperator;
    controls::TFlatComboCalendar* ComboCalendarFieldValue;
    QStackedWidget* PanelGrids;
    QLabel* PanelImage;
    controls::DBGridTen* DBGridPlan;
    controls::DBGridTen* DBGridWork;
    controls::DBGridTen* DBGridFriend;
    controls::DBGridTen* DBGridMoney;
    controls::DBGridTen* DBGridBank;
    controls::DBGridTen* DBGridLibrary;
    controls::DBGridTen* DBGridApplication;
    controls::DBGridTen* DBGridFile;
    controls::DBGridTen* DBGridSupport;
    QWidget* PanelEdit;
    QWidget* PanelEditPlan;
    QWidget* PanelEditWork;
    QWidget* PanelEditMoney;
    QWidget* PanelEditBank;
    QWidget* PanelEditFriend;
    QWidget* PanelEditBook;
    QWidget* PanelEditFile;
    QWidget* PanelEditSupport;

    QWidget* PanelStatusBar;
    QLabel* StatusBar;

    // The nine record grids, in the order their widths are saved and restored.
    QList<controls::DBGridTen*> recordGrids() const;
    controls::DBGridTen* gridByName(const QString& name) const;

    // The node whose view is shown; null until the first view and again
    // once that node is removed.
    platform::widgets::NodeRef FCurrentNode;

    void MenuFileExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMainMenu();
    void CreateTrayIcon();
    void CreateToolsBar(QWidget* parent);
    void CreateNavigator(QWidget* parent);
    void CreateWorkArea(QWidget* parent);
    void CreateRecordGrids(QWidget* parent);
    void CreateStatusBar(QWidget* parent);
    void CreateFilterBar(QWidget* parent);
    void CreateEditPanels(QWidget* parent);
    void BindTreeEvents();

    Workspace m_workspace;
    MainFormLifetime m_lifetime;
    std::unique_ptr<TreeLoading> m_treeLoading;
    std::unique_ptr<ViewDispatch> m_viewDispatch;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<UserSettings> m_userSettings;
    std::unique_ptr<SectionBarEvents> m_sectionBarEvents;
    std::unique_ptr<MainTray> m_tray;
    std::unique_ptr<ShellCommands> m_shellCommands;
    std::unique_ptr<ContentViews> m_contentViews;
};

} // namespace core
