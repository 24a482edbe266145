#include "core/view_dispatch.h"

#include "controls/cn_calendar.h"
#include "controls/db_grid_ten.h"
#include "core/form_main.h"
#include "core/node_kind.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"

#include <QComboBox>

namespace core {

namespace {

struct FilterFields {
    int firstKind;
    int lastKind;
    QStringList labels;
    const char* grid;
    const char* editPanel; // null leaves the sub-panels as they are
    bool moneyPickLists;
};

const QVector<FilterFields>& filterTable() {
    static const QStringList plan = {"开始日期", "完成日期", "项目名称", "项目负责", "项目参与人"};
    static const QStringList money = {"记账日期", "收支金额", "收支科目", "支出类别", "收入类别", "备注内容"};
    static const QStringList library = {"部件名称", "型号规格", "图纸编号", "物流编号", "采购日期",
                                        "入库日期", "库存数量"};
    static const QVector<FilterFields> table = {
        {0, 7, plan, "DBGridPlan", "PanelEditPlan", false},
        {9, 12, {"完成日期", "项目名称", "完成人", "完成内容"}, "DBGridWork", nullptr, false},
        {13, 13, {"完成日期", "完成人", "完成内容"}, "DBGridWork", "PanelEditWork", false},
        {16, 17,
         {"姓名", "出生日期", "工作日期", "毕业学校", "移动电话", "固定电话", "个人电邮", "现任职务", "员工编号"},
         "DBGridFriend", "PanelEditFriend", false},
        {20, 24, money, "DBGridMoney", "PanelEditMoney", true},
        {26, 26, money, "DBGridMoney", "PanelEditMoney", true},
        {25, 25, {"存单类型", "开户姓名", "账号", "金额", "开户日期", "存取日期"}, "DBGridBank",
         "PanelEditBank", false},
        {28, 28, library, "DBGridLibrary", "PanelEditBook", false},
        {32, 34, library, "DBGridLibrary", "PanelEditBook", false},
        {29, 31,
         {"部件名称", "型号规格", "申领日期", "应用部门", "应用项目", "申领人", "审核人", "出库人"},
         "DBGridApplication", "PanelEditBook", false},
        {46, 52, {"文件名称", "文件来源", "上传", "作者", "评语", "上传日期", "文件用途"}, "DBGridFile",
         "PanelEditFile", false},
        {53, 54,
         {"设备名称", "型号规格", "供应(商/国)", "单价(人民币)", "总价(人民币)", "单价(外汇)",
          "总价(外汇)", "提前启动", "制表人"},
         "DBGridSupport", "PanelEditSupport", false},
    };
    return table;
}

int columnOfField(controls::DBGridTen* grid, const QString& field) {
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

ViewDispatch::ViewDispatch(TFormMain& form) : m_form(form) {}

void ViewDispatch::TreeChange(QObject* sender, TreeNode* node) {
    if (!node)
        return;
    m_form.FCurrentNode = node;
    const int kind = node->imageIndex();
    SetFilterFields(kind);

    Workspace& ws = m_form.workspace();
    ws.rsCorvel.setSort(QString());
    m_form.ComboBoxFieldName->setCurrentIndex(0);
    if (followers.ComboBoxFieldNameChange)
        followers.ComboBoxFieldNameChange(sender);
    m_form.ComboBoxOperator->setCurrentIndex(0);

    if (kind >= nkDiaryYear && kind <= nkArticle) {
        if (followers.ShowContentView)
            followers.ShowContentView(sender, node);
    } else if (kind == nkFile && node->tree() == m_form.TreeArticle) {
        ShowFileNodeInArticleTree(node);
    } else {
        ShowRecordView(node);
    }

    if (followers.UpdateCommandStates)
        followers.UpdateCommandStates(node);
    if (followers.UpdateStatusLine)
        followers.UpdateStatusLine(node);
    if (followers.rsCorvelAfterScroll)
        followers.rsCorvelAfterScroll();
}

void ViewDispatch::SetFilterFields(int kind) {
    for (const FilterFields& row : filterTable()) {
        if (kind < row.firstKind || kind > row.lastKind)
            continue;
        m_form.workspace().LoginState.FilterText.clear();
        m_form.ComboBoxFieldName->clear();
        m_form.ComboBoxFieldName->addItems(row.labels);
        if (row.moneyPickLists && followers.LoadMoneyPickLists)
            followers.LoadMoneyPickLists(m_form.FCurrentNode);
        m_printedGrid = m_form.gridByName(QString::fromLatin1(row.grid));
        if (row.editPanel) {
            const QString name = QString::fromLatin1(row.editPanel);
            for (QWidget* panel : {m_form.PanelEditPlan, m_form.PanelEditWork, m_form.PanelEditMoney,
                                   m_form.PanelEditBank, m_form.PanelEditFriend, m_form.PanelEditBook,
                                   m_form.PanelEditFile, m_form.PanelEditSupport})
                panel->setVisible(panel->objectName() == name);
        }
        return;
    }
}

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
    const TLoginState& state = m_form.workspace().LoginState;
    c.user = state.CurrentUser;
    c.role = state.CurrentRole;
    c.date = m_form.CnCalendar->CalendarDate();
    c.today = QDate::currentDate();
    m_form.CnCalendar->CellDate(0, 1, &c.firstCell);
    m_form.CnCalendar->CellDate(6, 6, &c.lastCell);
    return c;
}

void ViewDispatch::ShowRecordView(TreeNode* node) {
    ViewContext context = contextOf(node);
    platform::db::Query& temp = m_form.workspace().rsTemp;
    auto ownerOf = [&](const QString& folderId) {
        temp.close();
        temp.setSql(QStringLiteral("Select id,bb,mc,ur From my_doct Where id=") +
                    platform::db::sqlText(folderId));
        temp.open();
        return !temp.isEmpty() && temp.field(QStringLiteral("ur")).asString() == context.user;
    };
    if (context.kind == nkFolderRoot || context.kind == nkFolder)
        context.ownsFolder = ownerOf(context.key);
    if (context.kind == nkFile) {
        temp.close();
        temp.setSql(QStringLiteral("Select fileu From my_docx Where id=") +
                    platform::db::sqlText(context.key));
        temp.open();
        context.isUploader =
            !temp.isEmpty() && temp.field(QStringLiteral("fileu")).asString() == context.user;
        context.ownsParentFolder = ownerOf(context.parentKey);
    }
    ApplyRecordView(node, recordView(context));
}

void ViewDispatch::ApplyRecordView(TreeNode* node, const RecordView& view) {
    Workspace& ws = m_form.workspace();
    if (node->imageIndex() == nkMoneyRoot) {
        node->setReadOnly(true);
        m_form.TreeCorvel->setMultiSelect(false);
        if (followers.ShowMoneyPie)
            followers.ShowMoneyPie();
        return;
    }
    if (view.sql.isEmpty())
        return;
    ws.rsCorvel.close();
    ws.rsCorvel.setSql(view.sql);
    ws.rsCorvel.setDateParameter(view.dateParameter
                                     ? QDateTime(m_form.CnCalendar->CalendarDate(), QTime(0, 0))
                                     : QDateTime());
    ws.rsCorvel.open();
    for (const auto& [field, format] : view.formats)
        if (ws.rsCorvel.hasField(field))
            ws.rsCorvel.setDisplayFormat(field, format);
    node->setReadOnly(view.readOnly);
    if (node->tree() == m_form.TreeCorvel)
        m_form.TreeCorvel->setMultiSelect(view.multiSelect);

    if (view.surface == RecordView::Surface::Calendar) {
        m_form.CnCalendar->setColorDateBG(view.calendarColour);
        TFormMain::BringToFront(m_form.PanelCnCalendar);
        return;
    }
    controls::DBGridTen* grid = m_form.gridByName(view.grid);
    for (const ColumnSetting& setting : view.columns) {
        const int column = columnOfField(grid, setting.field);
        if (column < 0)
            continue;
        if (setting.visible >= 0)
            grid->setColumnVisible(column, setting.visible == 1);
        if (!setting.caption.isEmpty())
            grid->setColumnTitle(column, setting.caption);
    }
    TFormMain::BringToFront(grid);
    TFormMain::BringToFront(m_form.PanelGrid);
    TFormMain::BringToFront(m_form.PanelCorvel);
}

void ViewDispatch::ShowFileNodeInArticleTree(TreeNode* node) {
    ShowRecordView(node);
    m_form.TreeArticle->setMultiSelect(true);
    if (followers.ShowImagePreview)
        followers.ShowImagePreview();
}

} // namespace core
