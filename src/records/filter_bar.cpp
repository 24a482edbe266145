/*
 * Drives the filter strip above the record grids, which has a field list, an operator list and a
 * text or date value. And and Or append the current condition and its joiner to the login state's
 * FilterText. Seek appends the last condition, rebuilds rsCorvel from the resulting SQL and
 * reports the count in the status bar. Seek always clears FilterText, so each search starts from
 * an empty condition. Each button handler runs inside reportErrors, which reports its exceptions
 * against the window.
 */
#include "records/filter_bar.h"

#include "controls/combo_calendar.h"
#include "controls/db_grid_ten.h"
#include "controls/kvx_dyna_buton.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/widgets/dc_tree.h"
#include "records/editing_panel.h"
#include "records/editor_messages.h"
#include "records/filter_condition.h"
#include "records/filter_search.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace records {

using namespace core;

namespace {

const QString kFound = QStringLiteral(" 共查到符合条件的记录：%1条。");
const QString kSearchFailed = QStringLiteral("查询设置错误！比如日期、数值和文字的格式。");
const QString kProjectLabel = QStringLiteral("项目名称");
const QString kPersonLabel = QStringLiteral("完成人");

} // namespace

FilterBar::FilterBar(Workspace& workspace, QWidget& window, const FilterBarControls& bar,
                     const NavigatorControls& navigator, const RecordGridControls& grids,
                     const EditPanelControls& editPanels, const StatusControls& status,
                     EditingPanel& editingPanel)
    : m_workspace(workspace), m_window(window), m_bar(bar), m_navigator(navigator), m_grids(grids),
      m_editPanels(editPanels), m_status(status), m_editingPanel(editingPanel) {
    // Only the user's choice: the view dispatch calls the change itself
    // once it has filled the labels.
    connect(bar.ComboBoxFieldName, &QComboBox::activated, this,
            [this] { ComboBoxFieldNameChange(m_bar.ComboBoxFieldName); });
    auto onClick = [this](controls::TKvxDynaButon* button, void (FilterBar::*handler)()) {
        connect(button, &controls::TKvxDynaButon::clicked, this,
                [this, handler] { reportErrors(&m_window, [&] { (this->*handler)(); }); });
    };
    onClick(bar.BtnAnd, &FilterBar::BtnAndClick);
    onClick(bar.BtnOr, &FilterBar::BtnOrClick);
    onClick(bar.BtnSeek, &FilterBar::BtnSeekClick);
    bar.EditFieldValue->installEventFilter(this);
}

// The filter returns false, so every key still reaches the edit; Return and Enter also start a
// search.
bool FilterBar::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        EditFieldValueKeyPress(static_cast<QKeyEvent*>(event)->key());
    return false;
}

void FilterBar::EditFieldValueKeyPress(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        reportErrors(&m_window, [this] { BtnSeekClick(); });
}

QString FilterBar::currentRowText(const char* field) const {
    platform::db::Query& rows = m_workspace.rsCorvel;
    const QLatin1String name(field);
    // Without open rows or without the column, an empty text is returned instead of reading the
    // field.
    if (!rows.isActive() || rows.isEmpty() || !rows.hasField(name))
        return QString();
    return rows.field(name).asString();
}

void FilterBar::ComboBoxFieldNameChange(QObject*) {
    const QString label = m_bar.ComboBoxFieldName->currentText();
    // A date field shows the calendar in place of the text edit, and its value is not prefilled.
    const bool date = filterFormOf(label) == FilterForm::Date;
    m_bar.EditFieldValue->setVisible(!date);
    m_bar.ComboCalendarFieldValue->setVisible(date);
    if (date)
        return;
    // The project and person fields start from the current row's value, and any other field starts
    // empty.
    if (label == kProjectLabel)
        m_bar.EditFieldValue->setText(currentRowText("project"));
    else if (label == kPersonLabel)
        m_bar.EditFieldValue->setText(currentRowText("person"));
    else
        m_bar.EditFieldValue->clear();
}

std::optional<QString> FilterBar::BuildFilterCondition() const {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    FilterChoice choice;
    choice.column =
        filterColumnOf(node ? node->imageIndex() : -1, m_bar.ComboBoxFieldName->currentIndex());
    choice.form = filterFormOf(m_bar.ComboBoxFieldName->currentText());
    // The operator is the list's index taken as a FilterOperator value, so it follows the list's
    // order.
    choice.op = FilterOperator(m_bar.ComboBoxOperator->currentIndex());
    choice.value = m_bar.EditFieldValue->text();
    choice.dateText = m_bar.ComboCalendarFieldValue->text();
    return filterCondition(choice);
}

void FilterBar::addCondition(const QString& joiner) {
    const std::optional<QString> condition = BuildFilterCondition();
    if (!condition) {
        // The value stays for the user to mend.
        showFailure(&m_window, kSearchFailed);
        return;
    }
    // Example: And with condition a, then Seek with condition b, gives a, then " and ", then b.
    m_workspace.LoginState.FilterText += *condition + joiner;
    m_bar.EditFieldValue->clear();
}

void FilterBar::BtnAndClick() {
    addCondition(QStringLiteral(" and "));
}

void FilterBar::BtnOrClick() {
    addCondition(QStringLiteral(" or "));
}

void FilterBar::BtnSeekClick() {
    std::optional<int> count;
    // A refused last condition skips the search entirely and takes the same failure path as a
    // database error.
    if (const std::optional<QString> condition = BuildFilterCondition()) {
        m_workspace.LoginState.FilterText += *condition;
        try {
            // Only database errors are caught here. Any other exception goes on to the button's
            // reportErrors.
            count = search();
        } catch (const platform::db::Error&) {
            // Reported below in the search's own words.
        }
    }
    if (!count)
        searchFailed();
    // A failed search shows a count of 0.
    m_status.StatusBar->setText(kFound.arg(count.value_or(0)));
    m_bar.EditFieldValue->clear();
    // FilterText is cleared on success and failure alike, dropping any conditions joined before.
    m_workspace.LoginState.FilterText.clear();
}

int FilterBar::search() {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    // No node, or no SQL, gives a count of 0 without touching the rows, and neither counts as a
    // failure.
    if (!node)
        return 0;
    SearchScope scope;
    scope.kind = node->imageIndex();
    scope.user = m_workspace.LoginState.CurrentUser;
    scope.role = m_workspace.LoginState.CurrentRole;
    scope.documents = node->tree() == m_navigator.TreeArticle;
    const FilterSearch found = filterSearch(scope, m_workspace.LoginState.FilterText);
    if (found.sql.isEmpty())
        return 0;
    platform::db::Query& records = m_workspace.rsCorvel;
    records.close();
    records.setSql(found.sql);
    records.open();
    // Display formats apply only to columns that the new query returns.
    for (const auto& [field, format] : found.formats)
        if (records.hasField(field))
            records.setDisplayFormat(field, format);
    // A file search brings the file grid to the front, and the support kinds hide the edit panel.
    if (scope.kind == nkFile)
        BringToFront(m_grids.grid(RecordGrid::File));
    if (isKindOf(scope.kind, {nkSupportRoot, nkSupportItem}))
        m_editPanels.PanelEdit->hide();
    return records.recordCount();
}

// A failed search leaves no rows, and the editing strip follows.
void FilterBar::searchFailed() {
    m_workspace.rsCorvel.close();
    // Any error from the after-scroll handler is reported on its own before the search message is
    // shown.
    reportErrors(&m_window, [this] { m_editingPanel.rsCorvelAfterScroll(); });
    showFailure(&m_window, kSearchFailed);
}

} // namespace records
