/*
 * Turns a navigator selection into the view shown for it. TreeChange records the node in the
 * Workspace, ends chart mode, clears the sort, and reloads the filter fields and printed grid from
 * a table keyed by node kind. It then sends content kinds to ContentViews and all others through
 * ShowRecordView. ShowRecordView builds a ViewContext, checks ownership in the database for folder
 * and file nodes, asks recordView for a RecordView and applies it to rsCorvel and the grids.
 * Command states, the status line and the record cursor's handler run after the view opens.
 */
#include "core/view_dispatch.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/account_name.h"
#include "core/command_states.h"
#include "core/content_views.h"
#include "core/image_preview.h"
#include "core/node_kind.h"
#include "core/record_hooks.h"
#include "core/status_line.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"

#include <QComboBox>

#include <optional>
#include <vector>

namespace core {

namespace {

// Both lookups run on the shared rsTemp query, with the id passed through sqlText before it is
// placed in the text.
const QString kSelectFolderOwner = QStringLiteral("Select id,bb,mc,ur From my_doct Where id=%1");
const QString kSelectUploader = QStringLiteral("Select fileu From my_docx Where id=%1");

// The filter fields, printed grid and editing sub-panel of a group of kinds.
struct FilterFields {
    // The node kinds that share this row; a kind is looked up by its tree image index.
    std::vector<TNodeKind> kinds;
    // Field names offered in the filter bar's field combo, in this order.
    QStringList labels;
    // The grid that becomes printedGrid for these kinds.
    RecordGrid grid;
    std::optional<EditPanel> editPanel; // none leaves the sub-panels as they are
    // Set only for the money kinds; SetFilterFields then loads the money pick lists for the
    // current node.
    bool moneyPickLists = false;
};

// Built once, on the first call, as a function-local static. A kind listed in two rows would only
// ever match the first.
const std::vector<FilterFields>& filterTable() {
    static const QStringList money = {"记账日期", "收支金额", "收支科目",
                                      "支出类别", "收入类别", "备注内容"};
    static const QStringList library = {"部件名称", "型号规格", "图纸编号", "物流编号",
                                        "采购日期", "入库日期", "库存数量"};
    static const std::vector<FilterFields> table = {
        {{nkPlanCalendar, nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
          nkProjectRoot, nkPlan},
         {"开始日期", "完成日期", "项目名称", "项目负责", "项目参与人"},
         RecordGrid::Plan,
         EditPanel::Plan},
        {{nkWorkToday, nkWorkWeek, nkWorkMonth, nkWorkYear},
         {"完成日期", "项目名称", "完成人", "完成内容"},
         RecordGrid::Work,
         std::nullopt},
        {{nkMyProject}, {"完成日期", "完成人", "完成内容"}, RecordGrid::Work, EditPanel::Work},
        {{nkAnniversary, nkDepartment},
         {"姓名", "出生日期", "工作日期", "毕业学校", "移动电话", "固定电话", "个人电邮",
          "现任职务", "员工编号"},
         RecordGrid::Friend,
         EditPanel::Friend},
        {{nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject, nkBankAccount},
         money,
         RecordGrid::Money,
         EditPanel::Money,
         true},
        {{nkBankRoot},
         {"存单类型", "开户姓名", "账号", "金额", "开户日期", "存取日期"},
         RecordGrid::Bank,
         EditPanel::Bank},
        {{nkStock, nkCategory1, nkCategory2, nkCategory3},
         library,
         RecordGrid::Library,
         EditPanel::Book},
        {{nkIssuedThisMonth, nkIssueApproval, nkIssueDelivery},
         {"部件名称", "型号规格", "申领日期", "应用部门", "应用项目", "申领人", "审核人", "出库人"},
         RecordGrid::Application,
         EditPanel::Book},
        {{nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear, nkFolderRoot, nkFolder, nkFile},
         {"文件名称", "文件来源", "上传", "作者", "评语", "上传日期", "文件用途"},
         RecordGrid::File,
         EditPanel::File},
        {{nkSupportRoot, nkSupportItem},
         {"设备名称", "型号规格", "供应(商/国)", "单价(人民币)", "总价(人民币)", "单价(外汇)",
          "总价(外汇)", "提前启动", "制表人"},
         RecordGrid::Support,
         EditPanel::Support},
    };
    return table;
}

// Returns the first row listing the kind, or null when no row does; SetFilterFields then changes
// nothing.
const FilterFields* filterFieldsOf(int kind) {
    for (const FilterFields& row : filterTable())
        for (TNodeKind k : row.kinds)
            if (k == kind)
                return &row;
    return nullptr;
}

// Field names match case-insensitively. The result is -1 when the grid has no such column, and
// ApplyRecordView skips that setting.
int columnOfField(controls::DBGridTen* grid, const QString& field) {
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

ViewDispatch::ViewDispatch(Workspace& workspace, const NavigatorControls& navigator,
                           const CalendarControls& calendar, const RecordGridControls& grids,
                           const FilterBarControls& filterBar, const EditPanelControls& editPanels,
                           ContentViews& contentViews, CommandStates& commandStates,
                           StatusLine& statusLine, RecordHooks& records, ImagePreview& imagePreview)
    : m_workspace(workspace), m_navigator(navigator), m_calendar(calendar), m_grids(grids),
      m_filterBar(filterBar), m_editPanels(editPanels), m_contentViews(contentViews),
      m_commandStates(commandStates), m_statusLine(statusLine), m_records(records),
      m_imagePreview(imagePreview) {
}

void ViewDispatch::TreeChange(QObject* sender, TreeNode* node) {
    // A null node from any other tree, or while a current node is still recorded, changes nothing.
    if (!node) {
        // The diary or document tree lost the node whose body the editor
        // showed, and holds no other.
        if (!m_workspace.FCurrentNode &&
            (sender == m_navigator.TreeDiary || sender == m_navigator.TreeArticle))
            ShowNoNode();
        return;
    }
    // Chart mode ends first: a chart following the record query lets it go.
    m_workspace.ChartMode = false;
    // Clearing the sort moves the record cursor; its followers must still
    // see the node those rows belong to.
    m_workspace.rsCorvel.setSort(QString());
    // The node is recorded before SetFilterFields, because LoadMoneyPickLists is given
    // FCurrentNode.
    m_workspace.FCurrentNode = node;
    // The tree image index doubles as the node's kind throughout the dispatch.
    const int kind = node->imageIndex();
    SetFilterFields(kind);

    // The field handler is then called directly, so it runs for the new field list whatever index
    // the combo held before.
    m_filterBar.ComboBoxFieldName->setCurrentIndex(0);
    m_records.ComboBoxFieldNameChange(sender);
    m_filterBar.ComboBoxOperator->setCurrentIndex(0);

    // Content kinds go to ContentViews; every other kind, including kinds with no filter row, goes
    // through ShowRecordView.
    if (isContentKind(kind))
        m_contentViews.ShowContentView(sender, node);
    else
        ShowRecordView(node);

    // These run after the view has been opened, so they see the new node and its query.
    m_commandStates.UpdateCommandStates(node);
    m_statusLine.UpdateStatusLine(node);
    m_records.rsCorvelAfterScroll();
}

void ViewDispatch::ShowNoNode() {
    m_contentViews.ShowNoContent();
    m_commandStates.UpdateNoNodeStates();
    m_statusLine.ClearStatusLine();
}

void ViewDispatch::SetFilterFields(int kind) {
    const FilterFields* row = filterFieldsOf(kind);
    // An unknown kind keeps the previous filter text, field list, printed grid and editing panels.
    if (!row)
        return;
    // The old filter text belonged to the previous field list, so it is cleared along with it.
    m_workspace.LoginState.FilterText.clear();
    m_filterBar.ComboBoxFieldName->clear();
    m_filterBar.ComboBoxFieldName->addItems(row->labels);
    if (row->moneyPickLists)
        m_records.LoadMoneyPickLists(m_workspace.FCurrentNode);
    m_printedGrid = m_grids.grid(row->grid);
    // When a panel is named, exactly that one of the kEditPanelCount panels is shown and every
    // other one is hidden.
    if (row->editPanel)
        for (int i = 0; i < kEditPanelCount; ++i)
            m_editPanels.panel(EditPanel(i))->setVisible(EditPanel(i) == *row->editPanel);
}

// The node must not be null. A root node leaves the parent fields at their defaults, and a node
// with no grandparent leaves grandText empty.
ViewContext ViewDispatch::contextOf(TreeNode* node) const {
    ViewContext c;
    c.kind = node->imageIndex();
    c.key = node->dataText();
    c.text = node->text();
    if (TreeNode* parent = node->parentNode()) {
        c.parentText = parent->text();
        c.parentKey = parent->dataText();
        c.parentKind = parent->imageIndex();
        if (TreeNode* grand = parent->parentNode())
            c.grandText = grand->text();
    }
    const TLoginState& state = m_workspace.LoginState;
    c.user = state.CurrentUser;
    c.role = state.CurrentRole;
    c.date = m_calendar.CnCalendar->CalendarDate();
    c.today = QDate::currentDate();
    // The cells at (0,1) and (6,6) give firstCell and lastCell, which calendar views such as
    // workView's use as their query range.
    m_calendar.CnCalendar->CellDate(0, 1, &c.firstCell);
    m_calendar.CnCalendar->CellDate(6, 6, &c.lastCell);
    return c;
}

void ViewDispatch::ShowRecordView(TreeNode* node) {
    ViewContext context = contextOf(node);
    platform::db::Query& temp = m_workspace.rsTemp;
    // Reruns rsTemp each time it is called. It is true only when a row comes back and its field
    // matches the current user through isAccountName; an empty result is false.
    auto lookUp = [&](const QString& sql, const QString& field) {
        temp.close();
        temp.setSql(sql);
        temp.open();
        return !temp.isEmpty() && isAccountName(temp.field(field).asString(), context.user);
    };
    auto ownsFolder = [&](const QString& folderId) {
        return lookUp(kSelectFolderOwner.arg(platform::db::sqlText(folderId)),
                      QStringLiteral("ur"));
    };
    // Ownership is looked up only for folder kinds. A file node needs two lookups: its uploader,
    // and the owner of its parent folder.
    if (context.kind == nkFolderRoot || context.kind == nkFolder)
        context.ownsFolder = ownsFolder(context.key);
    if (context.kind == nkFile) {
        context.isUploader = lookUp(kSelectUploader.arg(platform::db::sqlText(context.key)),
                                    QStringLiteral("fileu"));
        context.ownsParentFolder = ownsFolder(context.parentKey);
    }
    ApplyRecordView(node, recordView(context));
    // A file of the document tree lets several of its siblings be selected,
    // and a picture shows in place of its grid.
    if (context.kind == nkFile && node->tree() == m_navigator.TreeArticle) {
        // Only the document tree's file nodes turn on multi-select here; ApplyRecordView sets it
        // only for TreeCorvel.
        m_navigator.TreeArticle->setMultiSelect(true);
        m_imagePreview.ShowImagePreview();
    }
}

void ViewDispatch::ApplyRecordView(TreeNode* node, const RecordView& view) {
    // The money root ignores the RecordView: no query is opened, the node is read-only and a pie
    // chart is shown.
    if (node->imageIndex() == nkMoneyRoot) {
        node->setReadOnly(true);
        m_navigator.TreeCorvel->setMultiSelect(false);
        m_records.ShowMoneyPie();
        return;
    }
    // An empty query text leaves the previous query, grid and surface as they were.
    if (view.sql.isEmpty())
        return;
    platform::db::Query& records = m_workspace.rsCorvel;
    records.close();
    records.setSql(view.sql);
    // When the view asks for a date parameter, it is the calendar's date at midnight; otherwise it
    // is a null QDateTime.
    records.setDateParameter(view.dateParameter
                                 ? QDateTime(m_calendar.CnCalendar->CalendarDate(), QTime(0, 0))
                                 : QDateTime());
    records.open();
    // A format is applied only to a field the opened query returned; a format naming any other
    // field is skipped.
    for (const auto& [field, format] : view.formats)
        if (records.hasField(field))
            records.setDisplayFormat(field, format);
    node->setReadOnly(view.readOnly);
    if (node->tree() == m_navigator.TreeCorvel)
        m_navigator.TreeCorvel->setMultiSelect(view.multiSelect);

    // A calendar surface leaves the grid columns untouched, and printedGrid still names the grid
    // from SetFilterFields.
    if (view.surface == RecordView::Surface::Calendar) {
        m_calendar.CnCalendar->setColorDateBG(view.calendarColour);
        BringToFront(m_calendar.PanelCnCalendar);
        return;
    }
    controls::DBGridTen* grid = m_grids.grid(view.grid);
    for (const ColumnSetting& setting : view.columns) {
        const int column = columnOfField(grid, setting.field);
        if (column < 0)
            continue;
        // A negative value leaves the column as it is, 1 shows it and any other value hides it;
        // workView uses 0 and 1 for its project column.
        if (setting.visible >= 0)
            grid->setColumnVisible(column, setting.visible == 1);
        if (!setting.caption.isEmpty())
            grid->setColumnTitle(column, setting.caption);
    }
    // The grid is brought forward first, then its panel, then the outer panel.
    BringToFront(grid);
    BringToFront(m_grids.PanelGrid);
    BringToFront(m_grids.PanelCorvel);
}

} // namespace core
