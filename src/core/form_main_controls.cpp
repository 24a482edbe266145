#include "core/form_main.h"

#include "controls/cjk_font.h"
#include "controls/cn_calendar.h"
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/menu_bar.h"
#include "controls/node_images.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/record_grid_layouts.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rv_ruler.h"
#include "platform/widgets/dc_tree.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

QWidget* panel(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QStackedWidget* stack(const QString& name, QWidget* parent) {
    auto* w = new QStackedWidget(parent);
    w->setObjectName(name);
    return w;
}

void fill(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

controls::TKvxDynaButon* toolButton(const QString& name, const QString& glyph, const QString& tip,
                                    QWidget* parent) {
    auto* b = new controls::TKvxDynaButon(parent);
    b->setObjectName(name);
    b->SetBitmap(controls::TKvxDynaButon::glyphStrip(glyph));
    b->setToolTip(tip);
    return b;
}

} // namespace

void TFormMain::CreateControls() {
    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenuBar = new controls::TMenuBar(PanelBkGnd);
    MainMenuBar->setObjectName(QStringLiteral("MainMenuBar"));
    CreateMainMenu();
    CreateTrayIcon();
    layout->addWidget(MainMenuBar);

    CreateToolsBar(PanelBkGnd);
    layout->addWidget(PanelToolsBar);

    PanelMain = panel(QStringLiteral("PanelMain"), PanelBkGnd);
    auto* mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    SplitterV = new QSplitter(Qt::Horizontal, PanelMain);
    SplitterV->setObjectName(QStringLiteral("SplitterV"));
    SplitterV->setHandleWidth(4);
    SplitterV->setChildrenCollapsible(false);
    mainLayout->addWidget(SplitterV);
    CreateNavigator(SplitterV);
    CreateWorkArea(SplitterV);
    SplitterV->setStretchFactor(1, 1);
    SplitterV->setSizes({173, 831});
    layout->addWidget(PanelMain, 1);

    CreateStatusBar(PanelBkGnd);
    layout->addWidget(PanelStatusBar);
}

void TFormMain::CreateToolsBar(QWidget* parent) {
    PanelToolsBar = panel(QStringLiteral("PanelToolsBar"), parent);
    PanelToolsBar->setFixedHeight(36);
    fill(PanelToolsBar, QColor(212, 212, 212));
    auto* bar = new QHBoxLayout(PanelToolsBar);
    bar->setContentsMargins(6, 5, 6, 5);
    bar->setSpacing(4);
    BtnAddNode = toolButton(QStringLiteral("BtnAddNode"), QStringLiteral("＋"),
                            QStringLiteral("添加"), PanelToolsBar);
    BtnViewTree = toolButton(QStringLiteral("BtnViewTree"), QStringLiteral("☰"),
                             QStringLiteral("隐藏/显示导航栏"), PanelToolsBar);
    LabelCalendar = new QLabel(PanelToolsBar);
    LabelCalendar->setObjectName(QStringLiteral("LabelCalendar"));
    BtnPreYear = toolButton(QStringLiteral("BtnPreYear"), QStringLiteral("«"),
                            QStringLiteral("上一年"), PanelToolsBar);
    BtnPreMonth = toolButton(QStringLiteral("BtnPreMonth"), QStringLiteral("‹"),
                             QStringLiteral("上一月"), PanelToolsBar);
    BtnToday = new QToolButton(PanelToolsBar);
    BtnToday->setObjectName(QStringLiteral("BtnToday"));
    BtnToday->setAutoRaise(true);
    BtnToday->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 10));
    BtnNextMonth = toolButton(QStringLiteral("BtnNextMonth"), QStringLiteral("›"),
                              QStringLiteral("下一月"), PanelToolsBar);
    BtnNextYear = toolButton(QStringLiteral("BtnNextYear"), QStringLiteral("»"),
                             QStringLiteral("下一年"), PanelToolsBar);
    bar->addWidget(BtnAddNode);
    bar->addWidget(BtnViewTree);
    bar->addStretch(1);
    bar->addWidget(LabelCalendar);
    for (QWidget* w : {static_cast<QWidget*>(BtnPreYear), static_cast<QWidget*>(BtnPreMonth),
                       static_cast<QWidget*>(BtnToday), static_cast<QWidget*>(BtnNextMonth),
                       static_cast<QWidget*>(BtnNextYear)})
        bar->addWidget(w);
}

void TFormMain::CreateNavigator(QWidget* parent) {
    TabBar = new controls::TQelTabBar(parent);
    TabBar->setObjectName(QStringLiteral("TabBar"));
    TabBar->SetTabHeight(28);
    TabBar->setMinimumWidth(60);
    const platform::widgets::SharedImageList images = controls::nodeImages();
    auto section = [&](const QString& name, const QString& caption, const QString& treeName,
                       platform::widgets::DCTree*& tree) {
        auto* s = new controls::TQelTabSection(TabBar, caption);
        s->setObjectName(name);
        tree = new platform::widgets::DCTree;
        tree->setObjectName(treeName);
        tree->setImages(images);
        s->setWidget(tree);
        s->setWidgetResizable(true);
        return s;
    };
    TabBarDiary = section(QStringLiteral("TabBarDiary"), QStringLiteral("电子日记"),
                          QStringLiteral("TreeDiary"), TreeDiary);
    TabBarArticle = section(QStringLiteral("TabBarArticle"), QStringLiteral("文档资料"),
                            QStringLiteral("TreeArticle"), TreeArticle);
    TabBarCorvel = section(QStringLiteral("TabBarCorvel"), QStringLiteral("信息管理"),
                           QStringLiteral("TreeCorvel"), TreeCorvel);
}

void TFormMain::CreateWorkArea(QWidget* parent) {
    PanelWork = stack(QStringLiteral("PanelWork"), parent);

    PanelDocument = panel(QStringLiteral("PanelDocument"), PanelWork);
    auto* documentLayout = new QVBoxLayout(PanelDocument);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    documentLayout->setSpacing(0);
    PanelFormatBar = panel(QStringLiteral("PanelFormatBar"), PanelDocument);
    documentLayout->addWidget(PanelFormatBar);
    RichViewEdit = new platform::richtext::RichViewEdit(PanelDocument);
    RichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    RVRuler = new platform::richtext::RVRuler(RichViewEdit, PanelDocument);
    RVRuler->setObjectName(QStringLiteral("RVRuler"));
    documentLayout->addWidget(RVRuler);
    documentLayout->addWidget(RichViewEdit, 1);
    PanelWork->addWidget(PanelDocument);

    PanelCnCalendar = panel(QStringLiteral("PanelCnCalendar"), PanelWork);
    auto* calendarLayout = new QVBoxLayout(PanelCnCalendar);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    CnCalendar = new controls::TCnCalendar(PanelCnCalendar);
    CnCalendar->setObjectName(QStringLiteral("CnCalendar"));
    calendarLayout->addWidget(CnCalendar);
    PanelWork->addWidget(PanelCnCalendar);

    PanelCorvel = panel(QStringLiteral("PanelCorvel"), PanelWork);
    auto* corvelLayout = new QVBoxLayout(PanelCorvel);
    corvelLayout->setContentsMargins(0, 0, 0, 0);
    corvelLayout->setSpacing(0);
    PanelCharts = stack(QStringLiteral("PanelCharts"), PanelCorvel);
    PanelGantt = panel(QStringLiteral("PanelGantt"), PanelCharts);
    PanelPieChart = panel(QStringLiteral("PanelPieChart"), PanelCharts);
    PanelGrid = panel(QStringLiteral("PanelGrid"), PanelCharts);
    PanelCharts->addWidget(PanelGantt);
    PanelCharts->addWidget(PanelPieChart);
    PanelCharts->addWidget(PanelGrid);
    corvelLayout->addWidget(PanelCharts, 1);
    PanelEdit = panel(QStringLiteral("PanelEdit"), PanelCorvel);
    fill(PanelEdit, QColor(217, 218, 187));
    CreateEditPanels(PanelEdit);
    corvelLayout->addWidget(PanelEdit);

    auto* gridLayout = new QVBoxLayout(PanelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    CreateFilterBar(PanelGrid);
    gridLayout->addWidget(PanelFilterBar);
    PanelGrids = stack(QStringLiteral("PanelGrids"), PanelGrid);
    PanelImage = new QLabel(PanelGrids);
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    PanelImage->setAlignment(Qt::AlignCenter);
    PanelGrids->addWidget(PanelImage);
    CreateRecordGrids(PanelGrids);
    gridLayout->addWidget(PanelGrids, 1);
    PanelWork->addWidget(PanelCorvel);
}

void TFormMain::CreateRecordGrids(QWidget* parent) {
    auto* grids = static_cast<QStackedWidget*>(parent);
    auto make = [&](const QString& name) {
        auto* grid = new controls::DBGridTen(grids);
        grid->setObjectName(name);
        grid->setRegistryKeyName(name);
        grid->setQuery(&m_workspace.rsCorvel);
        grid->setColumns(recordGridColumns(name));
        grid->setTitleHeight(28);
        grid->setFixedColor(Qt::gray);
        grid->setTitleFontColor(Qt::white);
        grid->setTitleFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
        grid->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
        grid->setDefaultRowHeight(21);
        grid->setScrollBarShow(controls::ShowScrollBar::sbVert);
        grid->setMultiSelect(name != QLatin1String("DBGridBank") &&
                             name != QLatin1String("DBGridApplication"));
        grids->addWidget(grid);
        return grid;
    };
    DBGridPlan = make(QStringLiteral("DBGridPlan"));
    DBGridWork = make(QStringLiteral("DBGridWork"));
    DBGridFriend = make(QStringLiteral("DBGridFriend"));
    DBGridMoney = make(QStringLiteral("DBGridMoney"));
    DBGridBank = make(QStringLiteral("DBGridBank"));
    DBGridLibrary = make(QStringLiteral("DBGridLibrary"));
    DBGridApplication = make(QStringLiteral("DBGridApplication"));
    DBGridFile = make(QStringLiteral("DBGridFile"));
    DBGridSupport = make(QStringLiteral("DBGridSupport"));
    DBGridFriend->setDrawGraphic(controls::GedmGraphic::gedgStretch);
}

void TFormMain::CreateFilterBar(QWidget* parent) {
    PanelFilterBar = panel(QStringLiteral("PanelFilterBar"), parent);
    auto* bar = new QHBoxLayout(PanelFilterBar);
    bar->setContentsMargins(4, 3, 4, 3);
    ComboBoxFieldName = new QComboBox(PanelFilterBar);
    ComboBoxFieldName->setObjectName(QStringLiteral("ComboBoxFieldName"));
    ComboBoxOperator = new QComboBox(PanelFilterBar);
    ComboBoxOperator->setObjectName(QStringLiteral("ComboBoxOperator"));
    ComboCalendarFieldValue = new controls::TFlatComboCalendar(PanelFilterBar);
    ComboCalendarFieldValue->setObjectName(QStringLiteral("ComboCalendarFieldValue"));
    bar->addWidget(ComboBoxFieldName);
    bar->addWidget(ComboBoxOperator);
    bar->addWidget(ComboCalendarFieldValue);
    bar->addStretch(1);
}

void TFormMain::CreateEditPanels(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    auto make = [&](const QString& name) {
        QWidget* w = panel(name, parent);
        w->setVisible(false);
        row->addWidget(w);
        return w;
    };
    PanelEditPlan = make(QStringLiteral("PanelEditPlan"));
    PanelEditWork = make(QStringLiteral("PanelEditWork"));
    PanelEditMoney = make(QStringLiteral("PanelEditMoney"));
    PanelEditBank = make(QStringLiteral("PanelEditBank"));
    PanelEditFriend = make(QStringLiteral("PanelEditFriend"));
    PanelEditBook = make(QStringLiteral("PanelEditBook"));
    PanelEditFile = make(QStringLiteral("PanelEditFile"));
    PanelEditSupport = make(QStringLiteral("PanelEditSupport"));
}

void TFormMain::CreateStatusBar(QWidget* parent) {
    PanelStatusBar = panel(QStringLiteral("PanelStatusBar"), parent);
    PanelStatusBar->setFixedHeight(28);
    auto* statusLayout = new QHBoxLayout(PanelStatusBar);
    statusLayout->setContentsMargins(2, 2, 2, 2);
    StatusBar = new QLabel(PanelStatusBar);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(24);
    StatusBar->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    StatusBar->setAutoFillBackground(true);
    QPalette p = StatusBar->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    StatusBar->setPalette(p);
    statusLayout->addWidget(StatusBar);
}

} // namespace core
