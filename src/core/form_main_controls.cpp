/*
 * Builds the main window's widget tree in code. CreateControls stacks PanelBkGnd top to bottom as
 * menu bar, tool bar, a horizontal splitter with the navigator tabs and the work area, and then
 * the status bar. The work area is a stack of three pages: the document editor, the calendar, and
 * a record page. The record page nests further stacks for the charts, the image preview and nine
 * record grids. Each Create* method stores the widgets it makes in m_controls and gives each one a
 * parent, so Qt frees them with the form.
 */
#include "core/form_main.h"

#include "controls/cjk_font.h"
#include "controls/cn_calendar.h"
#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/menu_bar.h"
#include "controls/node_images.h"
#include "controls/picture_box.h"
#include "controls/pie_chart.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/product_texts.h"
#include "core/record_grid.h"
#include "core/record_grid_layouts.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rv_ruler.h"
#include "platform/widgets/dc_tree.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

// Makes an empty named child widget; the parent owns it, so callers never delete it.
QWidget* panel(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// Makes a named page stack; only one added page shows at a time, and the first page added becomes
// current.
QStackedWidget* stack(const QString& name, QWidget* parent) {
    auto* w = new QStackedWidget(parent);
    w->setObjectName(name);
    return w;
}

// The Window colour in the palette is only painted when auto-fill is on, so both steps are needed;
// the palette is copied, changed and set back.
void fill(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// Turns a one-character glyph into the button's bitmap strip and gives the button a tooltip.
controls::TKvxDynaButon* toolButton(const QString& name, const QString& glyph, const QString& tip,
                                    QWidget* parent) {
    auto* b = new controls::TKvxDynaButon(parent);
    b->setObjectName(name);
    b->SetBitmap(controls::TKvxDynaButon::glyphStrip(glyph));
    b->setToolTip(tip);
    return b;
}

// These lists have no label of their own, so the hint serves as both tooltip and accessible name;
// lines caps how many rows the drop-down shows before it scrolls.
QComboBox* choiceList(const QString& name, const QString& hint, int lines, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setAccessibleName(hint);
    box->setMaxVisibleItems(lines);
    return box;
}

} // namespace

// The order of the calls is top-to-bottom screen order, because each part is appended to the same
// vertical layout right after it is built.
void TFormMain::CreateControls() {
    MainControls& c = m_controls;
    c.LabelCaption = LabelCaption;
    c.PanelBkGnd = PanelBkGnd;
    auto* layout = new QVBoxLayout(PanelBkGnd);
    // Zero margins and spacing let the bars meet edge to edge across the form.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    c.MainMenuBar = new controls::TMenuBar(PanelBkGnd);
    c.MainMenuBar->setObjectName(QStringLiteral("MainMenuBar"));
    // CreateMainMenu ends by handing its menu to c.MainMenuBar, so the bar must exist before this
    // call.
    CreateMainMenu();
    CreatePopupMenu();
    CreateTrayMenu();
    layout->addWidget(c.MainMenuBar);

    // CreateToolsBar fills c.PanelToolsBar, which the next line adds.
    CreateToolsBar(PanelBkGnd);
    layout->addWidget(c.PanelToolsBar);

    c.PanelMain = panel(QStringLiteral("PanelMain"), PanelBkGnd);
    auto* mainLayout = new QHBoxLayout(c.PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    c.SplitterV = new QSplitter(Qt::Horizontal, c.PanelMain);
    c.SplitterV->setObjectName(QStringLiteral("SplitterV"));
    c.SplitterV->setHandleWidth(4);
    // Stops the user from dragging either pane down to zero width.
    c.SplitterV->setChildrenCollapsible(false);
    mainLayout->addWidget(c.SplitterV);
    // Splitter children are indexed in creation order: the navigator is 0 and the work area is 1.
    CreateNavigator(c.SplitterV);
    CreateWorkArea(c.SplitterV);
    // Only index 1 (the work area) stretches, so extra width on resize goes to it and the
    // navigator keeps its width.
    c.SplitterV->setStretchFactor(1, 1);
    // Starting widths are 173 px for the navigator and 831 px for the work area; Qt scales them
    // proportionally if the real width differs.
    c.SplitterV->setSizes({173, 831});
    // Stretch 1 gives PanelMain all the height the fixed-height tool and status bars leave.
    layout->addWidget(c.PanelMain, 1);

    CreateStatusBar(PanelBkGnd);
    layout->addWidget(c.PanelStatusBar);
}

void TFormMain::CreateToolsBar(QWidget* parent) {
    MainControls& c = m_controls;
    c.PanelToolsBar = panel(QStringLiteral("PanelToolsBar"), parent);
    // 36 px minus the vertical margins of 5 and 5 leaves 26 px of height for the buttons.
    c.PanelToolsBar->setFixedHeight(36);
    fill(c.PanelToolsBar, QColor(212, 212, 212));
    auto* bar = new QHBoxLayout(c.PanelToolsBar);
    bar->setContentsMargins(6, 5, 6, 5);
    bar->setSpacing(4);
    c.BtnAddNode = toolButton(QStringLiteral("BtnAddNode"), QStringLiteral("＋"),
                              QStringLiteral("添加"), c.PanelToolsBar);
    c.BtnViewTree = toolButton(QStringLiteral("BtnViewTree"), QStringLiteral("☰"),
                               QStringLiteral("隐藏/显示导航栏"), c.PanelToolsBar);
    c.LabelCalendar = new QLabel(QStringLiteral("岚舟日历"), c.PanelToolsBar);
    c.LabelCalendar->setObjectName(QStringLiteral("LabelCalendar"));
    c.BtnPreYear = toolButton(QStringLiteral("BtnPreYear"), QStringLiteral("«"),
                              QStringLiteral("上一年"), c.PanelToolsBar);
    c.BtnPreMonth = toolButton(QStringLiteral("BtnPreMonth"), QStringLiteral("‹"),
                               QStringLiteral("上一月"), c.PanelToolsBar);
    // Unlike the glyph buttons, this one is a plain QToolButton; here it gets a font but no text.
    c.BtnToday = new QToolButton(c.PanelToolsBar);
    c.BtnToday->setObjectName(QStringLiteral("BtnToday"));
    c.BtnToday->setAutoRaise(true);
    c.BtnToday->setToolTip(QStringLiteral("今天日期"));
    c.BtnToday->setAccessibleName(QStringLiteral("今天日期"));
    c.BtnToday->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 10));
    c.BtnNextMonth = toolButton(QStringLiteral("BtnNextMonth"), QStringLiteral("›"),
                                QStringLiteral("下一月"), c.PanelToolsBar);
    c.BtnNextYear = toolButton(QStringLiteral("BtnNextYear"), QStringLiteral("»"),
                               QStringLiteral("下一年"), c.PanelToolsBar);
    bar->addWidget(c.BtnAddNode);
    bar->addWidget(c.BtnViewTree);
    // The stretch keeps the add and navigator-toggle buttons on the left and pushes the calendar
    // label and date buttons to the right edge.
    bar->addStretch(1);
    bar->addWidget(c.LabelCalendar);
    // The casts give the brace list one element type, QWidget*, so it can be iterated over mixed
    // button types.
    for (QWidget* w : {static_cast<QWidget*>(c.BtnPreYear), static_cast<QWidget*>(c.BtnPreMonth),
                       static_cast<QWidget*>(c.BtnToday), static_cast<QWidget*>(c.BtnNextMonth),
                       static_cast<QWidget*>(c.BtnNextYear)})
        bar->addWidget(w);
}

void TFormMain::CreateNavigator(QWidget* parent) {
    MainControls& c = m_controls;
    c.TabBar = new controls::TQelTabBar(parent);
    c.TabBar->setObjectName(QStringLiteral("TabBar"));
    c.TabBar->setAccessibleName(QStringLiteral("导航栏"));
    c.TabBar->SetTabHeight(28);
    c.TabBar->setMinimumWidth(60);
    // One image list is shared by all three trees.
    const platform::widgets::SharedImageList images = controls::nodeImages();
    // The tree pointer is passed by reference, so each call stores the new tree straight into its
    // MainControls field.
    auto section = [&](const QString& name, const QString& caption, const QString& treeName,
                       platform::widgets::DCTree*& tree) {
        auto* s = new controls::TQelTabSection(c.TabBar, caption);
        s->setObjectName(name);
        // The tree is created without a parent and handed to the section through setWidget.
        tree = new platform::widgets::DCTree;
        tree->setObjectName(treeName);
        tree->setAccessibleName(caption);
        tree->setImages(images);
        s->setWidget(tree);
        // Lets the tree follow the section's size instead of keeping its own.
        s->setWidgetResizable(true);
        return s;
    };
    c.TabBarDiary = section(QStringLiteral("TabBarDiary"), QStringLiteral("电子日记"),
                            QStringLiteral("TreeDiary"), c.TreeDiary);
    c.TabBarArticle = section(QStringLiteral("TabBarArticle"), QStringLiteral("文档资料"),
                              QStringLiteral("TreeArticle"), c.TreeArticle);
    c.TabBarCorvel = section(QStringLiteral("TabBarCorvel"), QStringLiteral("信息管理"),
                             QStringLiteral("TreeCorvel"), c.TreeCorvel);
}

void TFormMain::CreateWorkArea(QWidget* parent) {
    MainControls& c = m_controls;
    // Pages are indexed in the order added below: document 0, calendar 1, record page 2.
    c.PanelWork = stack(QStringLiteral("PanelWork"), parent);

    c.PanelDocument = panel(QStringLiteral("PanelDocument"), c.PanelWork);
    auto* documentLayout = new QVBoxLayout(c.PanelDocument);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    documentLayout->setSpacing(0);
    c.PanelFormatBar = panel(QStringLiteral("PanelFormatBar"), c.PanelDocument);
    documentLayout->addWidget(c.PanelFormatBar);
    c.RichViewEdit = new platform::richtext::RichViewEdit(c.PanelDocument);
    c.RichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    c.RichViewEdit->setAccessibleName(QStringLiteral("正文"));
    // The ruler is bound to the editor it measures, and it is placed above the editor.
    c.RVRuler = new platform::richtext::RVRuler(c.RichViewEdit, c.PanelDocument);
    c.RVRuler->setObjectName(QStringLiteral("RVRuler"));
    documentLayout->addWidget(c.RVRuler);
    // Stretch 1 gives the editor all the height left under the format bar and the ruler.
    documentLayout->addWidget(c.RichViewEdit, 1);
    c.PanelWork->addWidget(c.PanelDocument);

    c.PanelCnCalendar = panel(QStringLiteral("PanelCnCalendar"), c.PanelWork);
    auto* calendarLayout = new QVBoxLayout(c.PanelCnCalendar);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    c.CnCalendar = new controls::TCnCalendar(c.PanelCnCalendar);
    c.CnCalendar->setObjectName(QStringLiteral("CnCalendar"));
    // The calendar's look is set here; the values below are its starting colours, fonts and row
    // heights.
    controls::TCnCalendar* calendar = c.CnCalendar;
    calendar->setStartOfWeek(0);
    calendar->setHeaderHeight(25);
    calendar->setDateHeight(14);
    calendar->setFixedColor(Qt::gray);
    calendar->setColorDateBG(QColor(240, 240, 240));
    calendar->setColorTodayBG(Qt::yellow);
    calendar->setHeaderFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    calendar->setHeaderFontColor(Qt::white);
    calendar->setDateFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    calendar->setDateFontColor(Qt::red);
    calendar->setTextFont(controls::cjkFont(QStringLiteral("宋体"), 9));
    calendar->setTextFontColor(Qt::blue);
    calendar->setUseCurrentDate(false);
    calendarLayout->addWidget(c.CnCalendar);
    c.PanelWork->addWidget(c.PanelCnCalendar);

    c.PanelCorvel = panel(QStringLiteral("PanelCorvel"), c.PanelWork);
    auto* corvelLayout = new QVBoxLayout(c.PanelCorvel);
    corvelLayout->setContentsMargins(0, 0, 0, 0);
    corvelLayout->setSpacing(0);
    // The chart stack's pages, in the order added: Gantt 0, pie chart 1, grid 2; PanelGantt gets
    // no content here.
    c.PanelCharts = stack(QStringLiteral("PanelCharts"), c.PanelCorvel);
    c.PanelGantt = panel(QStringLiteral("PanelGantt"), c.PanelCharts);
    c.PanelPieChart = panel(QStringLiteral("PanelPieChart"), c.PanelCharts);
    CreatePieChartPanel(c.PanelPieChart);
    c.PanelGrid = panel(QStringLiteral("PanelGrid"), c.PanelCharts);
    c.PanelCharts->addWidget(c.PanelGantt);
    c.PanelCharts->addWidget(c.PanelPieChart);
    c.PanelCharts->addWidget(c.PanelGrid);
    corvelLayout->addWidget(c.PanelCharts, 1);
    // Added without stretch, so the edit strip keeps its own height below the chart stack.
    c.PanelEdit = panel(QStringLiteral("PanelEdit"), c.PanelCorvel);
    fill(c.PanelEdit, QColor(217, 218, 187));
    CreateEditPanels(c.PanelEdit);
    corvelLayout->addWidget(c.PanelEdit);

    // PanelGrid is laid out after it is already a stack page; this is the filter bar above the
    // grids stack.
    auto* gridLayout = new QVBoxLayout(c.PanelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    CreateFilterBar(c.PanelGrid);
    gridLayout->addWidget(c.PanelFilterBar);
    c.PanelGrids = stack(QStringLiteral("PanelGrids"), c.PanelGrid);
    // The image panel is added first, so it is page 0 of PanelGrids and the nine record grids take
    // pages 1 to 9.
    CreateImagePanel(c.PanelGrids);
    CreateRecordGrids(c.PanelGrids);
    gridLayout->addWidget(c.PanelGrids, 1);
    c.PanelWork->addWidget(c.PanelCorvel);
}

void TFormMain::CreateImagePanel(QStackedWidget* grids) {
    MainControls& c = m_controls;
    auto* frame = new QFrame(grids);
    frame->setObjectName(QStringLiteral("PanelImage"));
    // The box frame draws a border; the 1 px layout margins below keep the picture inside that
    // border.
    frame->setFrameShape(QFrame::Box);
    fill(frame, Qt::white);
    c.PanelImage = frame;
    c.ImageFile = new controls::PictureBox(frame);
    c.ImageFile->setObjectName(QStringLiteral("ImageFile"));
    c.ImageFile->setAccessibleName(QStringLiteral("图片预览"));
    // Its commands are in its context menu, which the keyboard reaches too.
    c.ImageFile->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(c.ImageFile);
    grids->addWidget(frame);
}

void TFormMain::CreateRecordGrids(QStackedWidget* grids) {
    MainControls& c = m_controls;
    // Stacked in the order the grids were laid out on the form.
    for (RecordGrid which : {RecordGrid::Plan, RecordGrid::Work, RecordGrid::Friend,
                             RecordGrid::Money, RecordGrid::Bank, RecordGrid::Library,
                             RecordGrid::Application, RecordGrid::File, RecordGrid::Support}) {
        // The same name serves as the object name and the registry key name.
        const QString name = recordGridName(which);
        auto* grid = new controls::DBGridTen(grids);
        grid->setObjectName(name);
        grid->setRegistryKeyName(name);
        // Every grid reads from the same query, m_workspace.rsCorvel; only the column set differs
        // per grid.
        grid->setQuery(&m_workspace.rsCorvel);
        grid->setColumns(recordGridColumns(which));
        grid->setTitleHeight(28);
        grid->setFixedColor(Qt::gray);
        grid->setTitleFontColor(Qt::white);
        grid->setTitleFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
        grid->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
        grid->setDefaultRowHeight(21);
        grid->setScrollBarShow(controls::ShowScrollBar::sbVert);
        // Bank and Application grids allow only single-row selection; the other seven allow
        // multi-select.
        grid->setMultiSelect(which != RecordGrid::Bank && which != RecordGrid::Application);
        grids->addWidget(grid);
        // DBGrids is indexed by the enum value, not by the stack page, whose index is one higher
        // because of the image panel.
        c.DBGrids[size_t(which)] = grid;
    }
    // Only the Friend grid gets a stretched graphic drawing mode.
    c.grid(RecordGrid::Friend)->setDrawGraphic(controls::GedmGraphic::gedgStretch);
}

void TFormMain::CreateFilterBar(QWidget* parent) {
    MainControls& c = m_controls;
    c.PanelFilterBar = panel(QStringLiteral("PanelFilterBar"), parent);
    QWidget* bar = c.PanelFilterBar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(4);
    // A narrow work area clips the bar rather than squeezing the navigator.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    bar->setMinimumWidth(0);
    // An Ignored horizontal policy lets the splitter give the bar less width than its size hint.
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    c.LblFIlter = new QLabel(QStringLiteral("查询条件"), bar);
    c.LblFIlter->setObjectName(QStringLiteral("LblFIlter"));
    auto list = [bar](const QString& name, const QString& hint, int lines) {
        return choiceList(name, hint, lines, bar);
    };
    c.ComboBoxFieldName =
        list(QStringLiteral("ComboBoxFieldName"), QStringLiteral("选择筛选参数"), 19);
    // Reserves room for at least six characters even while the list is empty.
    c.ComboBoxFieldName->setMinimumContentsLength(6);
    c.ComboBoxOperator =
        list(QStringLiteral("ComboBoxOperator"), QStringLiteral("选择筛选条件"), 19);
    // Four fixed operators; their indices 0 to 3 follow this order.
    c.ComboBoxOperator->addItems({QStringLiteral("等于"), QStringLiteral("大于"),
                                  QStringLiteral("小于"), QStringLiteral("相似")});
    c.EditFieldValue = new QLineEdit(bar);
    c.EditFieldValue->setObjectName(QStringLiteral("EditFieldValue"));
    c.EditFieldValue->setAccessibleName(QStringLiteral("查询内容"));
    c.EditFieldValue->setFixedWidth(140);
    // The date picker starts hidden and has the same 140 px width as the text field, so swapping
    // one for the other keeps the row the same width.
    c.ComboCalendarFieldValue = new controls::TFlatComboCalendar(bar);
    c.ComboCalendarFieldValue->setObjectName(QStringLiteral("ComboCalendarFieldValue"));
    c.ComboCalendarFieldValue->setFixedWidth(140);
    c.ComboCalendarFieldValue->setVisible(false);
    c.BtnAnd =
        toolButton(QStringLiteral("BtnAnd"), QStringLiteral("和"), QStringLiteral("和"), bar);
    c.BtnOr = toolButton(QStringLiteral("BtnOr"), QStringLiteral("或"), QStringLiteral("或"), bar);
    c.BtnSeek =
        toolButton(QStringLiteral("BtnSeek"), QStringLiteral("⌕"), QStringLiteral("过滤"), bar);
    // Only the three filter buttons are silenced; the other tool buttons keep their default sound
    // setting.
    for (controls::TKvxDynaButon* b : {c.BtnAnd, c.BtnOr, c.BtnSeek})
        b->SetSoundEnable(false);
    c.BtnGanttPie = toolButton(QStringLiteral("BtnGanttPie"), QStringLiteral("◔"),
                               QStringLiteral("显示统计图"), bar);
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.LblFIlter, c.ComboBoxFieldName, c.ComboBoxOperator, c.EditFieldValue,
             c.ComboCalendarFieldValue, c.BtnAnd, c.BtnOr, c.BtnSeek, c.BtnGanttPie})
        row->addWidget(w);
    row->addStretch(1);
}

void TFormMain::CreatePieChartPanel(QWidget* parent) {
    MainControls& c = m_controls;
    fill(parent, Qt::white);
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    c.PieChart = new controls::TPieChart(parent);
    c.PieChart->setObjectName(QStringLiteral("PieChart"));
    c.PieChart->SetMarginH(50);
    c.PieChart->SetMarginT(50);
    c.PieChart->SetMarginB(50);
    // The array holds kColourCount entries, but SetColour takes indices from 1, so slot 1 gets
    // colours[0] (128,0,0) and slot 6 gets colours[5] (0,128,128).
    const QColor colours[controls::TPieChart::kColourCount] = {
        QColor(128, 0, 0), QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 128, 128)};
    for (int i = 0; i < controls::TPieChart::kColourCount; ++i)
        c.PieChart->SetColour(i + 1, colours[i]);
    c.PieChart->setFont(controls::cjkFont(QStringLiteral("宋体"), 9));
    // Black WindowText sets the colour of the chart's text.
    QPalette text = c.PieChart->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    c.PieChart->setPalette(text);
    layout->addWidget(c.PieChart, 1);

    // The choices of the two pies, below the chart they choose.
    c.PanelPieChartBar = panel(QStringLiteral("PanelPieChartBar"), parent);
    QWidget* bar = c.PanelPieChartBar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(4);
    // Two groups; one button of each is always chosen.
    struct Radio {
        // Points at the MainControls field that receives the new button.
        QRadioButton** button;
        const char* name;
        const char* caption;
    };
    auto radios = [&](std::initializer_list<Radio> buttons) {
        // Each call makes its own group owned by bar, so the two sets of buttons are exclusive
        // only within themselves.
        auto* group = new QButtonGroup(bar);
        for (const Radio& r : buttons) {
            *r.button = new QRadioButton(QString::fromUtf8(r.caption), bar);
            (*r.button)->setObjectName(QString::fromLatin1(r.name));
            group->addButton(*r.button);
            row->addWidget(*r.button);
            // Shown by the node kinds whose pies they choose.
            (*r.button)->setVisible(false);
        }
        (*buttons.begin()->button)->setChecked(true);
    };
    radios({{&c.RBtnPersonPlanMonth, "RBtnPersonPlanMonth", " 本月工作项目统计"},
            {&c.RBtnPersonPlanYear, "RBtnPersonPlanYear", " 本年工作项目统计"},
            {&c.RBtnPersonDaysMonth, "RBtnPersonDaysMonth", " 本月工作量统计"},
            {&c.RBtnPersonDaysYear, "RBtnPersonDaysYear", " 本年工作量统计"}});
    radios({{&c.RBtnMoneyOutMonth, "RBtnMoneyOutMonth", " 本月各类支出"},
            {&c.RBtnMoneyOutYear, "RBtnMoneyOutYear", " 本年各类支出"},
            {&c.RBtnMoneyOutPerMonth, "RBtnMoneyOutPerMonth", " 本年每月支出"},
            {&c.RBtnMoneyInMonth, "RBtnMoneyInMonth", " 本月各类收入"},
            {&c.RBtnMoneyInYear, "RBtnMoneyInYear", " 本年各类收入"},
            {&c.RBtnMoneyInPerMonth, "RBtnMoneyInPerMonth", " 本年每月收入"}});
    // Also hidden at first, like the radio buttons.
    c.ComboBoxCategory =
        choiceList(QStringLiteral("ComboBoxCategory"), QStringLiteral("选择统计类别"), 18, bar);
    c.ComboBoxCategory->setVisible(false);
    row->addWidget(c.ComboBoxCategory);
    row->addStretch(1);
    // Adds the choice bar under the chart, with no stretch.
    layout->addWidget(bar);
}

void TFormMain::CreateEditPanels(QWidget* parent) {
    MainControls& c = m_controls;
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes kEditPanelCount named panels side by side, all hidden at first, stored in PanelEdits
    // by EditPanel index.
    for (int i = 0; i < kEditPanelCount; ++i) {
        QWidget* w = panel(editPanelName(EditPanel(i)), parent);
        w->setVisible(false);
        row->addWidget(w);
        c.PanelEdits[size_t(i)] = w;
    }
}

void TFormMain::CreateStatusBar(QWidget* parent) {
    MainControls& c = m_controls;
    c.PanelStatusBar = panel(QStringLiteral("PanelStatusBar"), parent);
    // 28 px minus the 2 px margins top and bottom leaves exactly the label's fixed 24 px.
    c.PanelStatusBar->setFixedHeight(28);
    auto* statusLayout = new QHBoxLayout(c.PanelStatusBar);
    statusLayout->setContentsMargins(2, 2, 2, 2);
    c.StatusBar = new QLabel(c.PanelStatusBar);
    c.StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Shows kApplicationTitle until other text is set.
    c.StatusBar->setText(kApplicationTitle);
    c.StatusBar->setFixedHeight(24);
    c.StatusBar->setFont(controls::cjkFont(QStringLiteral("微软雅黑"), 9));
    // Needed for the black Window colour below to be painted behind the green text.
    c.StatusBar->setAutoFillBackground(true);
    QPalette p = c.StatusBar->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    c.StatusBar->setPalette(p);
    statusLayout->addWidget(c.StatusBar);
}

} // namespace core
