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
class TreeLoading;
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
    ContentViews& contentViews() { return *m_contentViews; }

    // Shows `panel` above its siblings: the current page of its stack.
    static void BringToFront(QWidget* panel);

    // The menu bar shows the main menu of the frameless window.
    controls::TMenuBar* MainMenuBar;
    QMenu* MainMenu;
    QAction* MenuToolsQuitWarning;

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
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
    std::unique_ptr<ContentViews> m_contentViews;
};

} // namespace core
