#include "core/diary_article_commands.h"

#include "controls/cn_calendar.h"
#include "core/content_views.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_ids.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::widgets::TreeNode;

namespace {

const QString kInsertDiaryDay =
    QStringLiteral("Insert Into %1 (InputDate,UserName) Values (%2,%3)");
const QString kInsertArticle =
    QStringLiteral("Insert Into my_Article (Id,ParentID,UserName) Values (%1,%2,%3)");
const QString kNewArticleTitle = QStringLiteral("新文档");
const QString kSunnyTitle = QStringLiteral("【天气：晴】");
// The parent key of a document at the top level.
const QString kTopLevel = QStringLiteral("0");

} // namespace

DiaryArticleCommands::DiaryArticleCommands(Workspace& workspace, const NavigatorControls& navigator,
                                           const CalendarControls& calendar,
                                           TreeLoading& treeLoading, ContentViews& contentViews)
    : m_workspace(workspace), m_navigator(navigator), m_calendar(calendar),
      m_treeLoading(treeLoading), m_contentViews(contentViews) {
}

void DiaryArticleCommands::PopupMenuAddDiaryClick(QObject* sender) {
    const QDate date = sender == m_calendar.CnCalendar ? m_calendar.CnCalendar->CalendarDate()
                                                       : QDate::currentDate();
    if (m_treeLoading.LocateDiaryNode(date))
        return;
    const TLoginState& state = m_workspace.LoginState;
    m_workspace.ADOCommand.execute(
        kInsertDiaryDay.arg(sqlName(state.DiaryTable), sqlDate(date), sqlText(state.CurrentUser)));
    TreeNode* day = m_treeLoading.AddDiaryDateNode(date);
    // Where the text of the entry being left could not be saved, the
    // selection stayed there, and that text must not be seeded over.
    if (m_navigator.TreeDiary->selectedNode() == day)
        m_contentViews.SeedTemplate(controls::TCnCalendar::DateTitleText(date) + kSunnyTitle,
                                    sender);
}

void DiaryArticleCommands::PopupMenuAddArticleClick(QObject* sender) {
    platform::widgets::DCTree* tree = m_navigator.TreeArticle;
    TreeNode* parent = tree->selectedNode();
    const QString user = m_workspace.LoginState.CurrentUser;
    const QString id = userTimeId(user, QDateTime::currentDateTime());
    m_workspace.ADOCommand.execute(kInsertArticle.arg(
        sqlText(id), sqlText(parent ? parent->dataText() : kTopLevel), sqlText(user)));
    TreeNode* node = tree->addChild(parent, kNewArticleTitle, id);
    node->setImageIndex(nkArticle);
    node->setSelectedIndex(nkArticle);
    if (tree->setSelectedNode(node))
        m_contentViews.SeedTemplate(
            platform::shortDate(QDate::currentDate()) + QStringLiteral(" by ") + user, sender);
}

} // namespace core
