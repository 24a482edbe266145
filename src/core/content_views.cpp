/*
 * Shows the selected diary or article node's content in the editor, or a month's dates in the
 * calendar view, and writes edited bodies back to rsContent. ShowContentView reopens rsContent
 * with a query chosen by the node's kind, brings the matching panel to the front and loads the
 * body. The diary and article trees' nodeChanging signal runs SaveContent first, so a body that
 * fails to save keeps the old node selected. m_unreadable marks a body the editor could not load;
 * it makes the editor read-only and blocks saving, so the stored bytes are not overwritten. Year
 * summaries and templates start from an RTF file and then get the template font through the format
 * bar.
 */
#include "core/content_views.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "core/content_search.h"
#include "core/error_report.h"
#include "core/format_bar.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/app_paths.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/find_replace_bar.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_print.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPrinter>

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

const QString kYearSummaryTitle = QStringLiteral("年度总结");
const QString kTemplateFont = QStringLiteral("微软雅黑");

// A key that cannot become a date is raised as a platform::db::Error with the key in its message.
// Every caller parses before reopening rsContent, so a bad key leaves the previous query open.
[[noreturn]] void badKey(const QString& key) {
    throw platform::db::Error(QStringLiteral("“%1”不是有效的日期。").arg(key));
}

// Only text that toInt parses whole is accepted: "2024" gives 2024, while "2024x" or an empty key
// throws.
int numberOf(const QString& key) {
    bool ok = false;
    const int n = key.toInt(&ok);
    if (!ok)
        badKey(key);
    return n;
}

// An empty month key means January, as for a year node: year "2024" with month "" gives
// 2024-01-01. Month "13" parses, but the date is invalid, so it throws with "2024-13" in the
// message.
QDate firstOfMonth(const QString& yearKey, const QString& monthKey) {
    const QDate date(numberOf(yearKey), monthKey.isEmpty() ? 1 : numberOf(monthKey), 1);
    if (!date.isValid())
        badKey(yearKey + QLatin1Char('-') + monthKey);
    return date;
}

// Parses the key in the locale's short date form; any key it rejects throws.
QDate dateOf(const QString& key) {
    const QDate date = platform::parseShortDate(key);
    if (!date.isValid())
        badKey(key);
    return date;
}

} // namespace

ContentViews::ContentViews(Workspace& workspace, QWidget& window, const MainMenuControls& menu,
                           const NavigatorControls& navigator, const DocumentControls& document,
                           const CalendarControls& calendar, const ContextMenuControls& popup)
    : m_workspace(workspace), m_window(window), m_navigator(navigator), m_document(document),
      m_calendar(calendar) {
    platform::richtext::RichViewEdit* editor = document.RichViewEdit;
    // The actions are parented to the editor, which owns them. The format bar and the search are
    // built after them because both take the actions.
    m_actions = new platform::richtext::RichEditActions(editor, editor);
    m_formatBar = std::make_unique<FormatBar>(document, *m_actions, [this] { BtnSaveClick(); });
    m_search = std::make_unique<ContentSearch>(window, menu, navigator, document, *m_actions);
    // The find bar is appended to the document panel's layout rather than floating over the
    // editor.
    document.PanelDocument->layout()->addWidget(m_actions->findBar());
    BindEditorItems(popup);

    // Only these two trees are connected, matching HasPendingSaveTarget, which offers no save for
    // the Corvel section.
    for (platform::widgets::DCTree* tree : {navigator.TreeDiary, navigator.TreeArticle})
        QObject::connect(
            tree, &platform::widgets::DCTree::nodeChanging, &window,
            [this, tree](TreeNode* node, bool* allow) { TreeChanging(tree, node, *allow); });
}

void ContentViews::BindEditorItems(const ContextMenuControls& popup) {
    using platform::richtext::RichEditActions;
    const std::pair<PopupItem, RichEditActions::Id> relayed[] = {
        {PopupItem::Undo, RichEditActions::Undo},
        {PopupItem::Redo, RichEditActions::Redo},
        {PopupItem::Copy, RichEditActions::Copy},
        {PopupItem::Cut, RichEditActions::Cut},
        {PopupItem::Paste, RichEditActions::Paste},
        {PopupItem::Replace, RichEditActions::FindReplace}};
    // The pairs are kept so the menu can copy each action's enabled state every time it opens.
    QList<std::pair<QAction*, QAction*>> offered;
    for (const auto& [item, id] : relayed) {
        QObject::connect(popup.item(item), &QAction::triggered, m_actions->action(id),
                         &QAction::trigger);
        offered.emplaceBack(popup.item(item), m_actions->action(id));
    }
    platform::richtext::RichViewEdit* editor = m_document.RichViewEdit;
    QAction* selectAll = popup.item(PopupItem::SelectAll);
    QObject::connect(selectAll, &QAction::triggered, editor, &QTextEdit::selectAll);
    QAction* insert = popup.item(PopupItem::Insert);
    QAction* picture = m_actions->action(RichEditActions::InsertPicture);
    QAction* table = m_actions->action(RichEditActions::InsertTable);
    // The submenu holds the editor's own picture and table actions, so their state and handlers
    // are shared with the editor.
    insert->menu()->addAction(picture);
    insert->menu()->addAction(table);
    // The items are offered as the editor's actions are, so an emptied
    // editor offers none that would do nothing.
    QObject::connect(popup.PopupMenu, &QMenu::aboutToShow, editor, [=] {
        for (const auto& [item, action] : offered)
            item->setEnabled(action->isEnabled());
        selectAll->setEnabled(!editor->document()->isEmpty());
        insert->setEnabled(picture->isEnabled() || table->isEnabled());
    });
}

ContentViews::~ContentViews() = default;

// True only when the active section is diary or article with a selected node, the editor holds
// unsaved edits of a readable body, and rsContent is open on a row that has the content field.
bool ContentViews::HasPendingSaveTarget() const {
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    if (section == m_navigator.TabBarCorvel)
        return false;
    if (section == m_navigator.TabBarDiary && !m_navigator.TreeDiary->selectedNode())
        return false;
    if (section == m_navigator.TabBarArticle && !m_navigator.TreeArticle->selectedNode())
        return false;
    if (!m_document.RichViewEdit->isModified() || m_unreadable)
        return false;
    // A month view holds dates, not a body.
    const platform::db::Query& content = m_workspace.rsContent;
    return content.isActive() && !content.isEmpty() && content.hasField(kContentField);
}

// Nothing to save counts as success. Otherwise StoreBody runs under reportErrors, whose result is
// the answer TreeChanging gives the tree about the move.
bool ContentViews::SaveContent() {
    if (!HasPendingSaveTarget())
        return true;
    return reportErrors(&m_window, [this] { StoreBody(); });
}

// Makes the same test without the error wrapper, so any exception from StoreBody reaches the
// caller.
void ContentViews::StoreContent() {
    if (HasPendingSaveTarget())
        StoreBody();
}

void ContentViews::StoreBody() {
    platform::db::Query& content = m_workspace.rsContent;
    // Edit mode is entered only from browse; a row already being edited or inserted is posted as
    // it is.
    if (content.state() == platform::db::Query::State::Browse)
        content.edit();
    content.field(kContentField).setBytes(m_document.RichViewEdit->saveBody());
    content.post();
    // Cleared only after post returns, so a post that throws leaves the edits pending.
    m_document.RichViewEdit->setModified(false);
}

void ContentViews::LoadContent() {
    platform::db::Query& content = m_workspace.rsContent;
    platform::richtext::RichViewEdit* editor = m_document.RichViewEdit;
    // No row means a readable, empty body. A failed load marks the body unreadable, which makes
    // the editor read-only, and shows the loader's message as a warning.
    if (content.isEmpty()) {
        SetUnreadable(false);
        editor->clearBody();
        return;
    }
    const platform::richtext::LoadResult result =
        editor->loadBody(content.field(kContentField).asBytes());
    SetUnreadable(!result.ok());
    if (!result.ok())
        platform::ui::Dialogs::message(&m_window, result.message, platform::ui::Icon::Warning);
}

void ContentViews::SetUnreadable(bool unreadable) {
    m_unreadable = unreadable;
    SetReadOnly(unreadable);
}

void ContentViews::SetReadOnly(bool readOnly) {
    m_document.RichViewEdit->setReadOnly(readOnly);
    // The format bar is told after each change, so its controls follow the editor's read-only
    // state.
    m_formatBar->EditorReadOnlyChanged();
}

// The tree and node are ignored; the save concerns the body shown now, not the node being entered.
void ContentViews::TreeChanging(QObject*, TreeNode*, bool& allowChange) {
    allowChange = SaveContent();
}

void ContentViews::BtnSaveClick() {
    SaveContent();
}

void ContentViews::ShowContentView(QObject* sender, TreeNode* node) {
    Workspace& ws = m_workspace;
    const TLoginState& state = ws.LoginState;
    controls::TCnCalendar* calendar = m_calendar.CnCalendar;
    platform::db::Query& content = ws.rsContent;
    const auto open = [&content](const QString& sql) {
        content.close();
        content.setSql(sql);
        content.open();
    };
    const int kind = node->imageIndex();
    const QString key = node->dataText();
    // Months, notes and days are keyed partly by their parent. For example, a month node "3" under
    // year "2024" shows March 2024.
    const QString parentKey = node->parentNode() ? node->parentNode()->dataText() : QString();

    // The month view lists the diary table's dates for the calendar's year and month. It returns
    // before the body handling, so nothing is loaded, and HasPendingSaveTarget finds no content
    // field to save.
    if (kind == nkDiaryMonth) {
        calendar->SetCalendarDate(firstOfMonth(parentKey, key));
        open(QStringLiteral("Select InputDate From ") + sqlName(state.DiaryTable) +
             QStringLiteral(" Where Year(InputDate)=") + sqlNumber(qlonglong(calendar->Year())) +
             QStringLiteral(" And Month(InputDate)=") + sqlNumber(qlonglong(calendar->Month())) +
             QStringLiteral(" Order By InputDate"));
        node->setReadOnly(true);
        m_navigator.TreeDiary->setMultiSelect(false);
        BringToFront(m_calendar.PanelCnCalendar);
        return;
    }

    // Kinds not listed fall to default and are treated as days whose key is a short date.
    switch (kind) {
    case nkDiaryYear:
        calendar->SetCalendarDate(firstOfMonth(key, QString()));
        open(QStringLiteral("Select * From ") + sqlName(state.DiarySummaryTable) +
             QStringLiteral(" Where ID=") + sqlText(key));
        break;
    case nkDiaryNote:
        calendar->SetCalendarDate(dateOf(parentKey));
        open(QStringLiteral("Select * From ") + sqlName(state.DiaryNoteTable) +
             QStringLiteral(" Where Id=") + sqlText(key));
        break;
    case nkArticle:
        open(QStringLiteral("Select * from my_Article Where ID=") + sqlText(key));
        break;
    default: // the four weathers of a day
        calendar->SetCalendarDate(dateOf(key));
        open(QStringLiteral("Select * From ") + sqlName(state.DiaryTable) +
             QStringLiteral(" Where InputDate=") + sqlDate(dateOf(key)));
        break;
    }
    // Notes and documents may be renamed in place; several notes may be
    // selected at once.
    node->setReadOnly(kind != nkDiaryNote && kind != nkArticle);
    // The article tree's multi-select is left alone; of the diary kinds, only notes allow it.
    if (kind != nkArticle)
        m_navigator.TreeDiary->setMultiSelect(kind == nkDiaryNote);
    BringToFront(m_document.PanelDocument);
    // A year node creates its summary row when none exists; the other kinds load the row found, or
    // an empty body if no row matched.
    if (kind == nkDiaryYear)
        ShowYearSummary(sender);
    else
        LoadContent();
}

void ContentViews::ShowNoContent() {
    // With rsContent closed, HasPendingSaveTarget is false, so the emptied editor is never saved.
    m_workspace.rsContent.close();
    SetUnreadable(false);
    m_document.RichViewEdit->clearBody();
    SetReadOnly(true);
}

void ContentViews::ShowYearSummary(QObject* sender) {
    platform::db::Query& content = m_workspace.rsContent;
    if (!content.isEmpty()) {
        LoadContent();
        return;
    }
    // The summary row exists from the first visit on; its text reaches the
    // table with the next save.
    content.append();
    // The new row's ID is the calendar year that ShowContentView set from the node's key, and the
    // row belongs to the logged-in user.
    content.field(QStringLiteral("ID")).setString(QString::number(m_calendar.CnCalendar->Year()));
    content.field(QStringLiteral("UserName")).setString(m_workspace.LoginState.CurrentUser);
    content.post();
    SeedTemplate(kYearSummaryTitle, sender);
}

void ContentViews::SeedTemplate(const QString& firstLine, QObject* sender) {
    // The template goes in first; then its first item's text is replaced, and last the font is
    // applied over everything.
    StartFromTemplate();
    m_document.RichViewEdit->setFirstItemText(firstLine);
    ApplyTemplateFont(sender);
}

void ContentViews::SeedTemplateWithText(const QString& text, QObject* sender) {
    StartFromTemplate();
    QString lines = text;
    // For example, "a\r\nb" is inserted as the two lines a and b.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_document.RichViewEdit->insertPlainText(lines);
    ApplyTemplateFont(sender);
}

void ContentViews::StartFromTemplate() {
    // Clearing the unreadable flag first makes the editor writable before the template is
    // inserted.
    SetUnreadable(false);
    m_document.RichViewEdit->clearBody();
    // A missing template adds nothing; what follows is still written.
    m_document.RichViewEdit->insertRtfFile(platform::AppPaths::programFile(kTemplateFile));
}

void ContentViews::ApplyTemplateFont(QObject* sender) {
    // The font is applied by selecting everything and running the font box's click handler with
    // the caller's sender, as if that font had been chosen there.
    m_document.RichViewEdit->selectAll();
    m_formatBar->SelectFontName(kTemplateFont);
    m_formatBar->ComboBoxFontNameClick(sender);
}

int ContentViews::PrintContent(QPrinter& printer, QString* error) {
    // Prints the editor's document as it stands, unsaved edits included; the result and the error
    // text come from RichPrint unchanged.
    return platform::richtext::RichPrint::print(*m_document.RichViewEdit->document(), printer,
                                                error);
}

} // namespace core
