#pragma once

#include "core/popup_items.h"
#include "core/record_grid.h"

#include <array>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace platform::widgets {
class DCTree;
}
namespace platform::richtext {
class RichViewEdit;
class RVRuler;
} // namespace platform::richtext
namespace controls {
class DBGridTen;
class PictureBox;
class TCnCalendar;
class TFlatComboCalendar;
class TKvxDynaButon;
class TMenuBar;
class TPieChart;
class TQelTabBar;
class TQelTabSection;
} // namespace controls

namespace core {

// The controls of the main window, grouped by the part of the window they
// form. The window builds them; each behaviour is handed the groups it uses.

struct MainMenuControls {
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
};

struct TrayControls {
    QMenu* PopupMenuTray;
    QAction* PopupMenuTrayShowWindow;
    QAction* PopupMenuTrayHideWindow;
    QAction* PopupMenuTrayExit;
};

// The skin's caption and the client panel the window's rows stand on.
struct FrameControls {
    QLabel* LabelCaption;
    QWidget* PanelBkGnd;
};

struct ToolsBarControls {
    QWidget* PanelToolsBar;
    controls::TKvxDynaButon* BtnAddNode;
    controls::TKvxDynaButon* BtnViewTree;
    QLabel* LabelCalendar;
    controls::TKvxDynaButon* BtnPreYear;
    controls::TKvxDynaButon* BtnPreMonth;
    QToolButton* BtnToday;
    controls::TKvxDynaButon* BtnNextMonth;
    controls::TKvxDynaButon* BtnNextYear;
};

struct NavigatorControls {
    QWidget* PanelMain;
    QSplitter* SplitterV;
    controls::TQelTabBar* TabBar;
    controls::TQelTabSection* TabBarDiary;
    controls::TQelTabSection* TabBarArticle;
    controls::TQelTabSection* TabBarCorvel;
    platform::widgets::DCTree* TreeDiary;
    platform::widgets::DCTree* TreeArticle;
    platform::widgets::DCTree* TreeCorvel;
};

// The work area: one of its three surfaces in front.
struct WorkAreaControls {
    QStackedWidget* PanelWork;
};

struct DocumentControls {
    QWidget* PanelDocument;
    QWidget* PanelFormatBar;
    platform::richtext::RVRuler* RVRuler;
    platform::richtext::RichViewEdit* RichViewEdit;
};

struct CalendarControls {
    QWidget* PanelCnCalendar;
    controls::TCnCalendar* CnCalendar;
};

struct RecordGridControls {
    QWidget* PanelCorvel;
    QStackedWidget* PanelCharts;
    QWidget* PanelGantt;
    QWidget* PanelPieChart;
    controls::TPieChart* PieChart;
    QWidget* PanelGrid;
    QStackedWidget* PanelGrids;
    // The preview of a stored picture: the panel and the picture in it.
    QWidget* PanelImage;
    controls::PictureBox* ImageFile;
    std::array<controls::DBGridTen*, kRecordGridCount> DBGrids;

    controls::DBGridTen* grid(RecordGrid which) const { return DBGrids[size_t(which)]; }
};

// The filter bar over the record grids with the chart button, and the bar
// of the two pie charts' choices below the pie.
struct FilterBarControls {
    QWidget* PanelFilterBar;
    QLabel* LblFIlter;
    QComboBox* ComboBoxFieldName;
    QComboBox* ComboBoxOperator;
    QLineEdit* EditFieldValue;
    controls::TFlatComboCalendar* ComboCalendarFieldValue;
    controls::TKvxDynaButon* BtnAnd;
    controls::TKvxDynaButon* BtnOr;
    controls::TKvxDynaButon* BtnSeek;
    controls::TKvxDynaButon* BtnGanttPie;
    QWidget* PanelPieChartBar;
    QRadioButton* RBtnPersonPlanMonth;
    QRadioButton* RBtnPersonPlanYear;
    QRadioButton* RBtnPersonDaysMonth;
    QRadioButton* RBtnPersonDaysYear;
    QRadioButton* RBtnMoneyOutMonth;
    QRadioButton* RBtnMoneyOutYear;
    QRadioButton* RBtnMoneyOutPerMonth;
    QRadioButton* RBtnMoneyInMonth;
    QRadioButton* RBtnMoneyInYear;
    QRadioButton* RBtnMoneyInPerMonth;
    QComboBox* ComboBoxCategory;
};

// The one context menu of the trees, the editor, the picture and the grids.
struct ContextMenuControls {
    QMenu* PopupMenu;
    std::array<QAction*, kPopupItemCount> PopupMenuItems;
    // The weathers under PopupItem::SetWeather.
    QAction* PopupMenuSunny;
    QAction* PopupMenuCloudy;
    QAction* PopupMenuRainy;
    QAction* PopupMenuSnowy;

    QAction* item(PopupItem which) const { return PopupMenuItems[size_t(which)]; }
};

struct EditPanelControls {
    QWidget* PanelEdit;
    std::array<QWidget*, kEditPanelCount> PanelEdits;

    QWidget* panel(EditPanel which) const { return PanelEdits[size_t(which)]; }
};

struct StatusControls {
    QWidget* PanelStatusBar;
    QLabel* StatusBar;
};

struct MainControls : MainMenuControls,
                      TrayControls,
                      FrameControls,
                      ToolsBarControls,
                      NavigatorControls,
                      WorkAreaControls,
                      DocumentControls,
                      CalendarControls,
                      RecordGridControls,
                      FilterBarControls,
                      ContextMenuControls,
                      EditPanelControls,
                      StatusControls {};

// Shows `panel` above its siblings: the current page of its stack.
void BringToFront(QWidget* panel);

} // namespace core
