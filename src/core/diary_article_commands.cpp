/*
 * Creates diary days, diary notes and documents, sets a day's weather, and retitles a node from
 * the editor selection. Each create command first checks CommandStates, writes the new row through
 * ADOCommand, and then adds the node through TreeLoading. Selecting the node lets the tree's
 * change handling store the body being left. Only when the new node then became both the selected
 * node and the workspace's current node is the editor seeded from ContentViews' template. Weather
 * and title changes edit the open row and the tree node directly.
 */
#include "core/diary_article_commands.h"

#include "controls/cn_calendar.h"
#include "controls/qel_tab_bar.h"
#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/content_views.h"
#include "core/main_controls.h"
#include "core/node_add.h"
#include "core/node_kind.h"
#include "core/node_names.h"
#include "core/node_rename.h"
#include "core/record_ids.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;

namespace {

// %1 is the diary table named in the login state, so each login can write to its own table.
const QString kInsertDiaryDay =
    QStringLiteral("Insert Into %1 (InputDate,UserName) Values (%2,%3)");
// ParentID holds the day's date, which ties the note to its day row.
const QString kInsertDiaryNote =
    QStringLiteral("Insert Into %1 (Id,ParentID,UserName) Values (%2,%3,%4)");
const QString kInsertArticle =
    QStringLiteral("Insert Into my_Article (Id,ParentID,UserName) Values (%1,%2,%3)");
// A new note or document starts with these titles until it is renamed.
const QString kNewNoteTitle = QStringLiteral("日记备注");
const QString kNewArticleTitle = QStringLiteral("新文档");
// The parent key of a document at the top level.
const QString kTopLevel = QStringLiteral("0");

// The four weathers of a day: the item, the day's kind (its stored weather
// code plus 33) and what its first line ends with.
struct Weather {
    QAction* ContextMenuControls::*item;
    TNodeKind kind;
    const char* suffix;
};
// The order of entries is also the lookup order in PopupMenuWeatherClick.
const Weather kWeathers[] = {
    {&ContextMenuControls::PopupMenuSunny, nkDiarySunny, "【天气：晴】"},
    {&ContextMenuControls::PopupMenuCloudy, nkDiaryCloudy, "【天气：阴】"},
    {&ContextMenuControls::PopupMenuRainy, nkDiaryRainy, "【天气：雨】"},
    {&ContextMenuControls::PopupMenuSnowy, nkDiarySnowy, "【天气：雪】"},
};
// A new day starts sunny.
const Weather& kSunny = kWeathers[0];

// For example, a date's title followed by "【天气：晴】" for sunny.
QString firstLineOfDay(const QDate& date, const Weather& weather) {
    return controls::TCnCalendar::DateTitleText(date) + QString::fromUtf8(weather.suffix);
}

} // namespace

DiaryArticleCommands::DiaryArticleCommands(
    Workspace& workspace, QWidget& window, const NavigatorControls& navigator,
    const DocumentControls& document, const CalendarControls& calendar,
    const ContextMenuControls& popup, TreeLoading& treeLoading, ContentViews& contentViews,
    CommandStates& commandStates, NodeAdd& nodeAdd, NodeRename& nodeRename)
    : m_workspace(workspace), m_navigator(navigator), m_document(document), m_calendar(calendar),
      m_popup(popup), m_treeLoading(treeLoading), m_contentViews(contentViews),
      m_commandStates(commandStates), m_nodeAdd(nodeAdd), m_nodeRename(nodeRename) {
    using Self = DiaryArticleCommands;
    bindAction(popup.item(PopupItem::AddDiary), &window, this, &Self::PopupMenuAddDiaryClick);
    bindAction(popup.item(PopupItem::AddDiaryNote), &window, this,
               &Self::PopupMenuAddDiaryNoteClick);
    bindAction(popup.item(PopupItem::AddArticleNeighbour), &window, this,
               &Self::PopupMenuAddArticleNeighbourClick);
    bindAction(popup.item(PopupItem::AddArticle), &window, this, &Self::PopupMenuAddArticleClick);
    // All four weather items share one handler, which tells them apart by the sender.
    for (const Weather& weather : kWeathers)
        bindAction(popup.*weather.item, &window, this, &Self::PopupMenuWeatherClick);
    bindAction(popup.item(PopupItem::SetTitle), &window, this, &Self::PopupMenuSetTitleClick);
}

void DiaryArticleCommands::PopupMenuAddDiaryClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::AddDiary, sender))
        return;
    // Only the calendar uses its own date. A menu or key uses today.
    const QDate date = sender == m_calendar.CnCalendar ? m_calendar.CnCalendar->CalendarDate()
                                                       : QDate::currentDate();
    // A day that already has a node gets no second row.
    if (m_treeLoading.LocateDiaryNode(date))
        return;
    const TLoginState& state = m_workspace.LoginState;
    // The row is written before the node exists, so opening the node's view finds the row in
    // rsContent.
    m_workspace.ADOCommand.execute(
        kInsertDiaryDay.arg(sqlName(state.DiaryTable), sqlDate(date), sqlText(state.CurrentUser)));
    TreeNode* day = m_treeLoading.AddDiaryDateNode(date);
    // A new day's first line is its date title with the sunny suffix.
    SeedIfOpened(day, firstLineOfDay(date, kSunny), sender);
}

void DiaryArticleCommands::PopupMenuAddDiaryNoteClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::AddDiaryNote, sender))
        return;
    DCTree* tree = m_navigator.TreeDiary;
    TreeNode* day = tree->selectedNode();
    // With a note selected, the new note goes beside it under the same day.
    if (day && day->imageIndex() == nkDiaryNote)
        day = day->parentNode();
    // Anything other than a diary day, or no selection, adds nothing.
    if (!day || !isDiaryDay(day->imageIndex()))
        return;
    // Runs before the insert and before addNode, in the same order as AddArticle.
    m_treeLoading.LoadChildrenBeforeAdding(day);
    const TLoginState& state = m_workspace.LoginState;
    // The key is made from the user and the current time.
    const QString id = userTimeId(state.CurrentUser, QDateTime::currentDateTime());
    m_workspace.ADOCommand.execute(kInsertDiaryNote.arg(
        sqlName(state.DiaryNoteTable), sqlText(id),
        sqlDate(platform::parseShortDate(day->dataText())), sqlText(state.CurrentUser)));
    TreeNode* note = TreeLoading::addNode(*tree, day, kNewNoteTitle, nkDiaryNote, id);
    // The note's first line is the by-line, for example today's short date, then " by ", then the
    // user.
    SelectAndSeed(tree, note, ByLine(), sender);
}

void DiaryArticleCommands::PopupMenuAddArticleNeighbourClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::AddArticleNeighbour, sender))
        return;
    TreeNode* selected = m_navigator.TreeArticle->selectedNode();
    // A stored file takes no document under it here. The node-add command handles it instead.
    if (selected && selected->imageIndex() == nkFile) {
        m_nodeAdd.PopupMenuAddNodeClick(sender);
        return;
    }
    // With nothing selected, the parent is null and the document goes to the top level.
    AddArticle(selected ? selected->parentNode() : nullptr, sender);
}

void DiaryArticleCommands::PopupMenuAddArticleClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::AddArticle, sender))
        return;
    AddArticle(m_navigator.TreeArticle->selectedNode(), sender);
}

void DiaryArticleCommands::AddArticle(TreeNode* parent, QObject* sender) {
    DCTree* tree = m_navigator.TreeArticle;
    m_treeLoading.LoadChildrenBeforeAdding(parent);
    const QString user = m_workspace.LoginState.CurrentUser;
    const QString id = userTimeId(user, QDateTime::currentDateTime());
    m_workspace.ADOCommand.execute(kInsertArticle.arg(
        sqlText(id), sqlText(parent ? parent->dataText() : kTopLevel), sqlText(user)));
    TreeNode* node = TreeLoading::addNode(*tree, parent, kNewArticleTitle, nkArticle, id);
    SelectAndSeed(tree, node, ByLine(), sender);
}

void DiaryArticleCommands::PopupMenuWeatherClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::SetWeather, sender))
        return;
    const Weather* weather = nullptr;
    // The loop does not break. Since each item pointer is distinct, at most one entry matches.
    for (const Weather& w : kWeathers)
        if (m_popup.*w.item == sender)
            weather = &w;
    TreeNode* day = m_navigator.TreeDiary->selectedNode();
    // A sender that is none of the four items, no selection, or a non-day node changes nothing.
    if (!weather || !day || !isDiaryDay(day->imageIndex()))
        return;
    // The day's row, open since its view opened, holds the weather until
    // the changed first line is saved with it.
    platform::db::Query& content = m_workspace.rsContent;
    // Edit is called only from Browse. A row already being edited keeps its pending changes.
    if (content.state() == platform::db::Query::State::Browse)
        content.edit();
    // Both the normal and the selected image change, so the icon also shows while the node is
    // selected.
    day->setImageIndex(weather->kind);
    day->setSelectedIndex(weather->kind);
    m_document.RichViewEdit->setFirstItemText(
        firstLineOfDay(platform::parseShortDate(day->dataText()), *weather));
    // Only the field is set here. The value is stored when the body is saved next.
    content.field(QStringLiteral("Weather"))
        .setString(QString::number(diaryWeatherOf(weather->kind)));
}

void DiaryArticleCommands::PopupMenuSetTitleClick(QObject* sender) {
    if (!m_commandStates.Allows(PopupItem::SetTitle, sender))
        return;
    // Blanks around the selection are trimmed. A selection of blanks alone sets no title.
    QString title = trimBlanks(m_document.RichViewEdit->textCursor().selectedText());
    if (title.isEmpty())
        return;
    const controls::TQelTabSection* section = m_navigator.TabBar->ActiveSection();
    // Only the diary and document sections have titled nodes. Any other section gives no tree, and
    // the command ends.
    DCTree* tree = section == m_navigator.TabBarDiary     ? m_navigator.TreeDiary
                   : section == m_navigator.TabBarArticle ? m_navigator.TreeArticle
                                                          : nullptr;
    TreeNode* node = tree ? tree->selectedNode() : nullptr;
    if (!node)
        return;
    // As an in-place edit ends: the handler may change the text the node takes.
    m_nodeRename.TreeEdited(tree, node, title);
    // The node takes the title after TreeEdited has run, just as an in-place edit ends.
    node->setText(title);
}

void DiaryArticleCommands::SelectAndSeed(DCTree* tree, TreeNode* node, const QString& firstLine,
                                         QObject* sender) {
    // The node is made visible before selection, so a collapsed parent opens to show it.
    tree->makeVisible(node);
    tree->setSelectedNode(node);
    SeedIfOpened(node, firstLine, sender);
}

void DiaryArticleCommands::SeedIfOpened(TreeNode* node, const QString& firstLine, QObject* sender) {
    // Where the text of the node being left could not be saved, the
    // selection stayed there, and that text must not be seeded over.
    if (node->tree()->selectedNode() == node && m_workspace.FCurrentNode == node)
        m_contentViews.SeedTemplate(firstLine, sender);
}

// For example, a short date, then " by ", then the user name.
QString DiaryArticleCommands::ByLine() const {
    return platform::shortDate(QDate::currentDate()) + QStringLiteral(" by ") +
           m_workspace.LoginState.CurrentUser;
}

} // namespace core
