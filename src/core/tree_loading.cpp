/*
 * Fills the three navigation trees from the database and grows them lazily: each node's kind is
 * stored as its picture index, and loadChildrenOf switches on it to run the statement for the next
 * level. Loading stays one level ahead, so each visible node shows whether it expands. All
 * statements share the scratch query rsTemp, closed and reopened per call, and diary nodes are
 * keyed by year, month and short date for lookup.
 */
#include "core/tree_loading.h"

#include "core/account_name.h"
#include "core/node_kind.h"
#include "core/record_view.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"

namespace core {

using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::widgets::BatchUpdate;

namespace {

// A fixed child under an area root of LoadCorvelTree: its kind and UTF-8 caption.
struct FixedNode {
    int kind;
    const char* text;
};

// Captions are zero-padded to two digits: month 3 gives "03月", day 7 "07日"; a four-digit year is
// unchanged. LoadDiaryTree compares a year node's caption with a fresh yearText to spot a new
// year.
QString yearText(int year) {
    return QStringLiteral("%1年").arg(year, 2, 10, QLatin1Char('0'));
}
QString monthText(int month) {
    return QStringLiteral("%1月").arg(month, 2, 10, QLatin1Char('0'));
}
QString dayText(int day) {
    return QStringLiteral("%1日").arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace

TreeLoading::TreeLoading(Workspace& workspace, DCTree& treeDiary)
    : m_workspace(workspace), m_treeDiary(treeDiary) {
}

// Picture and selected picture are both the kind, so imageIndex() reads the kind back on any node;
// a negative index appends, any other inserts at that place.
TreeLoading::TreeNode* TreeLoading::addNode(DCTree& tree, TreeNode* parent, const QString& text,
                                            int kind, const QString& key, int index) {
    TreeNode* node =
        index < 0 ? tree.addChild(parent, text, key) : tree.insertChild(parent, index, text, key);
    node->setImageIndex(kind);
    node->setSelectedIndex(kind);
    return node;
}

void TreeLoading::addRows(DCTree& tree, TreeNode* parent, const QString& sql, int kind,
                          const QString& textField, const QString& keyField, bool withOverlay) {
    // Each call closes and reuses rsTemp, so a caller must be done with its own rows there; every
    // row becomes one child, in the statement's order.
    platform::db::Query& q = m_workspace.rsTemp;
    q.close();
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TreeNode* node = addNode(tree, parent, q.field(textField).asString(), kind,
                                 q.field(keyField).asString());
        // The overlay reads a status column, so only statements that select status may pass
        // withOverlay.
        if (withOverlay && q.field(QStringLiteral("status")).asString() == QLatin1String("T"))
            node->setOverlayIndex(nkFinishedOverlay);
    }
}

// Files hang under whichever node's key matches their bb column, as nkFile nodes keyed by their
// my_docx id.
void TreeLoading::addStoredFiles(DCTree& tree, TreeNode* parent, const QString& key) {
    addRows(tree, parent,
            QStringLiteral("Select id,filen From my_docx Where bb = ") + sqlText(key) +
                QStringLiteral(" Order By filen"),
            nkFile, QStringLiteral("filen"), QStringLiteral("id"));
}

void TreeLoading::LoadCorvelTree(DCTree& tree) {
    // The finance and support areas appear only for the administrator or the matching role; the
    // others appear for every user.
    const TLoginState& state = m_workspace.LoginState;
    const bool finance = isAdminOr(state, urFinance);
    const bool support = isAdminOr(state, urSupport);

    // Every fixed child carries its area root's key, so the kind, not the key, tells them apart.
    auto addArea = [&](const QString& key, int rootKind, const char* rootText,
                       std::initializer_list<FixedNode> children) {
        TreeNode* root = addNode(tree, nullptr, QString::fromUtf8(rootText), rootKind, key);
        for (const FixedNode& child : children)
            addNode(tree, root, QString::fromUtf8(child.text), child.kind, key);
        return root;
    };

    tree.beginUpdate();
    addArea(QStringLiteral("01"), nkPlanCalendar, "计划安排－计划日历",
            {{nkPlanOverdue, "超期未完"},
             {nkPlanToday, "今日任务"},
             {nkPlanWeek, "本周任务"},
             {nkPlanMonth, "本月任务"},
             {nkPlanYear, "本年任务"},
             {nkProjectRoot, "项目管理"}});
    addArea(QStringLiteral("02"), nkWorkCalendar, "日程安排－安排日历",
            {{nkWorkToday, "今日安排"},
             {nkWorkWeek, "本周安排"},
             {nkWorkMonth, "本月安排"},
             {nkWorkYear, "本年安排"}});
    // Areas without fixed children load their first level at once, so their roots show an
    // expander: here the anniversary node and the departments.
    loadChildrenOf(addArea(QStringLiteral("03"), nkBirthdayCalendar, "人力资源－生日日历", {}));
    if (finance)
        addArea(QStringLiteral("04"), nkFinanceCalendar, "迷你财务－财务日历",
                {{nkMoneyToday, "今日账目"},
                 {nkMoneyWeek, "本周账目"},
                 {nkMoneyMonth, "本月账目"},
                 {nkMoneyYear, "本年账目"},
                 {nkMoneyRoot, "日常收支"},
                 {nkBankRoot, "银行帐号"}});
    addArea(QStringLiteral("05"), nkPurchaseCalendar, "物料管理－采购日历",
            {{nkStock, "当前库存"},
             {nkIssuedThisMonth, "本月出库"},
             {nkIssueApproval, "出库审核"},
             {nkIssueDelivery, "出库交付"}});
    addArea(QStringLiteral("06"), nkUploadCalendar, "资料管理－上传日历",
            {{nkUploadToday, "今日上传"},
             {nkUploadWeek, "本周上传"},
             {nkUploadMonth, "本月上传"},
             {nkUploadYear, "本年上传"},
             {nkFolderRoot, "资料管理"}});
    if (support)
        loadChildrenOf(addArea(QStringLiteral("07"), nkSupportRoot, "保障条件－保障日历", {}));
    tree.endUpdate();
    tree.setSelectedNode(tree.firstRoot());
}

void TreeLoading::LoadDiaryTree(DCTree& tree) {
    platform::db::Query& q = m_workspace.rsTemp;
    q.close();
    q.setSql(QStringLiteral("Select InputDate,Weather From ") +
             sqlName(m_workspace.LoginState.DiaryTable) + QStringLiteral(" Order By InputDate"));
    q.open();
    // An empty diary table leaves the tree untouched and unselected, before any batch begins.
    if (q.isEmpty())
        return;
    tree.beginUpdate();
    TreeNode* year = nullptr;
    TreeNode* month = nullptr;
    TreeNode* day = nullptr;
    // Rows come ordered by date, so one pass builds the nesting: a new year opens a year node and
    // its first month, a month change opens a month node, each valid row adds a day. Example:
    // 2023-12-30, 2024-01-02, 2024-01-05 give 2023/12/30, then 2024/01 holding 02 and 05.
    for (q.first(); !q.eof(); q.next()) {
        const QDate date = q.field(QStringLiteral("InputDate")).asDate();
        if (!date.isValid())
            continue;
        if (!year || year->text() != yearText(date.year())) {
            year = addNode(tree, nullptr, yearText(date.year()), nkDiaryYear,
                           QString::number(date.year()));
            month = addNode(tree, year, monthText(date.month()), nkDiaryMonth,
                            QString::number(date.month()));
        } else if (month->dataText().toInt() != date.month()) {
            month = addNode(tree, year, monthText(date.month()), nkDiaryMonth,
                            QString::number(date.month()));
        }
        // The weather code, read as a number, picks the day's kind through diaryDayKind; the short
        // date becomes the key FindDiaryNode matches and loadChildrenOf parses back.
        const int kind = diaryDayKind(q.field(QStringLiteral("Weather")).asString().toInt());
        day = AddDiaryNode(month, dayText(date.day()), tree, kind, platform::shortDate(date));
    }
    // The last day added is the latest date, so it ends up selected.
    if (day)
        tree.setSelectedNode(day);
    tree.endUpdate();
}

void TreeLoading::LoadArticleTree(DCTree& tree) {
    tree.beginUpdate();
    // Roots are the current user's top articles, those with ParentID '0'.
    addRows(tree, nullptr,
            QStringLiteral("Select Id,ParentId,Title From my_Article Where ParentID = '0' And "
                           "UserName") +
                sqlIsAccount(m_workspace.LoginState.CurrentUser) +
                QStringLiteral(" Order By Title"),
            nkArticle, QStringLiteral("Title"), QStringLiteral("ID"));
    // Each root's child articles and files load now, one level ahead; adding under a root adds no
    // roots, so the count stays fixed during the loop.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        TreeNode* root = tree.rootAt(i);
        addRows(tree, root,
                QStringLiteral("Select Id,ParentId,Title From my_Article Where ParentID = ") +
                    sqlText(root->dataText()) + QStringLiteral(" Order By Title"),
                nkArticle, QStringLiteral("Title"), QStringLiteral("Id"));
        addStoredFiles(tree, root, root->dataText());
    }
    tree.endUpdate();
    if (TreeNode* first = tree.firstRoot())
        tree.setSelectedNode(first);
}

void TreeLoading::TreeExpanded(DCTree& sender, TreeNode* node) {
    if (!node)
        return;
    BatchUpdate batch(sender);
    // Each child gets its own children now, so it shows whether it expands. The walk ends at the
    // first child that already has children, so expanding a node whose first child was filled
    // earlier loads nothing more.
    for (TreeNode* child = node->firstChild(); child && !child->hasChildren();
         child = child->nextSibling())
        loadChildrenOf(child);
}

void TreeLoading::ReloadChildren(TreeNode* node) {
    DCTree& tree = *node->tree();
    // Collapsed first, so that expanding it again loads the level below.
    node->setExpanded(false);
    {
        // Removal and reload share one batch, which ends before expandNode, whose expansion of
        // every descendant loads each level below.
        BatchUpdate batch(tree);
        tree.removeChildren(node);
        loadChildrenOf(node);
    }
    tree.expandNode(node, true);
}

void TreeLoading::loadChildrenOf(TreeNode* c) {
    DCTree& tree = *c->tree();
    const TLoginState& state = m_workspace.LoginState;
    // Manager means role letter 'A' exactly; unlike isAdminOr, the built-in administrator account
    // does not count by name.
    const bool manager = state.CurrentRole == QLatin1String("A");
    const QString key = c->dataText();
    const QString text = c->text();
    switch (c->imageIndex()) {
    case nkProjectRoot:
    case nkPlan:
        // A manager sees the whole plan hierarchy by parentid; others get a flat list of qs_Plan
        // projects chosen by plansWithParticipant for the current user and with status 'F', then
        // the node's files.
        if (manager) {
            loadSubPlans(c, nkPlan);
            break;
        }
        addRows(tree, c,
                QStringLiteral("Select id,project,status From qs_Plan Where id in ") +
                    plansWithParticipant(sqlIsAccount(state.CurrentUser)) +
                    QStringLiteral(" and status='F' Order By project"),
                nkMyProject, QStringLiteral("project"), QStringLiteral("id"), true);
        addStoredFiles(tree, c, key);
        break;
    // A manager's project nodes keep nesting as nkMyProject; for others a project node holds only
    // its stored files.
    case nkMyProject:
        if (manager)
            loadSubPlans(c, nkMyProject);
        else
            addStoredFiles(tree, c, key);
        break;
    case nkBirthdayCalendar:
        // The anniversary node takes the birthday root's key and comes before the departments.
        addNode(tree, c, QStringLiteral("入职周年"), nkAnniversary, key);
        addRows(tree, c,
                QStringLiteral("Select id,department From my_department Order By department"),
                nkDepartment, QStringLiteral("department"), QStringLiteral("id"));
        break;
    case nkMoneyRoot:
        addRows(tree, c,
                QStringLiteral("Select distinct projectid From my_money Order By projectid"),
                nkMoneySubject, QStringLiteral("projectid"), QStringLiteral("projectid"));
        break;
    case nkBankRoot:
        addRows(tree, c, QStringLiteral("Select Id,Account From my_Bank Order By Account"),
                nkBankAccount, QStringLiteral("Account"), QStringLiteral("Id"));
        break;
    // Stock category levels are keyed by their own caption, C1 then C2 then C3; a C2 node also
    // needs its parent's caption as C1, empty when it has no parent.
    case nkStock:
        addRows(tree, c, QStringLiteral("Select Distinct C1 From my_Library Order By C1"),
                nkCategory1, QStringLiteral("C1"), QStringLiteral("C1"));
        break;
    case nkCategory1:
        addRows(tree, c,
                QStringLiteral("Select Distinct C2 From my_Library Where C1 = ") + sqlText(text) +
                    QStringLiteral(" Order By C2"),
                nkCategory2, QStringLiteral("C2"), QStringLiteral("C2"));
        break;
    case nkCategory2:
        addRows(tree, c,
                QStringLiteral("Select Distinct C3 From my_Library Where C1 = ") +
                    sqlText(c->parentNode() ? c->parentNode()->text() : QString()) +
                    QStringLiteral(" And C2 = ") + sqlText(text) + QStringLiteral(" Order By C3"),
                nkCategory3, QStringLiteral("C3"), QStringLiteral("C3"));
        break;
    case nkFolderRoot:
    case nkFolder:
        // Folders nest by bb, the parent folder's id; the folder root's key is its area's key.
        addRows(tree, c,
                QStringLiteral("Select id,bb,mc,ur From my_doct Where bb= ") + sqlText(key) +
                    QStringLiteral(" Order By mc"),
                nkFolder, QStringLiteral("mc"), QStringLiteral("id"));
        addStoredFiles(tree, c, key);
        break;
    case nkSupportRoot:
    case nkSupportItem:
        // Support items nest by parentid in bh order, as supportView lists them in the grid.
        addRows(tree, c,
                QStringLiteral("Select id,mc From my_support Where parentid = ") + sqlText(key) +
                    QStringLiteral(" Order By bh"),
                nkSupportItem, QStringLiteral("mc"), QStringLiteral("Id"));
        break;
    case nkDiarySunny:
    case nkDiaryCloudy:
    case nkDiaryRainy:
    case nkDiarySnowy:
        // A day's notes are found by the date its key encodes, parsed back from the short date;
        // note nodes fall to the default and load nothing.
        addRows(tree, c,
                QStringLiteral("Select * From ") + sqlName(state.DiaryNoteTable) +
                    QStringLiteral(" Where ParentID = ") + sqlDate(platform::parseShortDate(key)) +
                    QStringLiteral(" Order By Title"),
                nkDiaryNote, QStringLiteral("Title"), QStringLiteral("Id"));
        break;
    case nkArticle:
        addRows(tree, c,
                QStringLiteral("Select id,parentid,title From my_article Where parentid = ") +
                    sqlText(key) + QStringLiteral(" Order By title"),
                nkArticle, QStringLiteral("title"), QStringLiteral("id"));
        addStoredFiles(tree, c, key);
        break;
    default:
        break;
    }
}

void TreeLoading::loadSubPlans(TreeNode* node, int kind) {
    DCTree& tree = *node->tree();
    // Sub-plans come from my_plan by parentid in project order, with the finished overlay,
    // followed by the node's own files.
    addRows(tree, node,
            QStringLiteral("Select id,project,status From my_plan Where parentid = ") +
                sqlText(node->dataText()) + QStringLiteral(" Order By project"),
            kind, QStringLiteral("project"), QStringLiteral("id"), true);
    addStoredFiles(tree, node, node->dataText());
}

// A null parent is a root and needs nothing; otherwise makeVisible expands the ancestors, and
// expansion loads a level ahead.
void TreeLoading::LoadChildrenBeforeAdding(TreeNode* parent) {
    // A node's children come with the expansion of its parent.
    if (parent)
        parent->tree()->makeVisible(parent);
}

QString TreeLoading::DayOfWeekAbbr(const QDate& date) {
    // dayOfWeek runs 1 for Monday to 7 for Sunday; the modulo turns 7 into 0, so the table starts
    // at Sunday and a Wednesday, 3, takes names[3].
    static const char* const names[] = {"SUN", "MON", "TUR", "WND", "TUS", "FRI", "SAT"};
    return QString::fromLatin1(names[date.dayOfWeek() % 7]);
}

TreeLoading::TreeNode* TreeLoading::AddDiaryNode(TreeNode* parent, const QString& text,
                                                 DCTree& tree, int kind, const QString& key,
                                                 int index) {
    QString caption = text;
    // Only a day caption, carrying the day mark dayText appends, gets the weekday; it comes from
    // the key, so that key must be a short date.
    if (text.contains(QStringLiteral("日")))
        caption += QLatin1Char(' ') + DayOfWeekAbbr(platform::parseShortDate(key));
    return addNode(tree, parent, caption, kind, key, index);
}

// A linear scan. Example: roots keyed 2022 and 2024, adding 2023: the first later root is 2024 at
// place 1, so the new node goes to 1.
int TreeLoading::placeInOrder(DCTree& tree, TreeNode* parent,
                              const std::function<bool(const TreeNode*)>& later) {
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i)
        if (later(parent ? parent->childNode(i) : tree.rootAt(i)))
            return i;
    return count;
}

TreeLoading::TreeNode* TreeLoading::findChild(DCTree& tree, TreeNode* parent,
                                              const QString& key) const {
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        TreeNode* node = parent ? parent->childNode(i) : tree.rootAt(i);
        // Keys compare case-insensitively and the first match wins; only children already loaded
        // can be found.
        if (node->dataText().compare(key, Qt::CaseInsensitive) == 0)
            return node;
    }
    return nullptr;
}

TreeLoading::TreeNode* TreeLoading::FindDiaryNode(const QDate& date) const {
    // Each level is matched by key, not caption: year and month by their numbers, the day by its
    // short date, as LoadDiaryTree keys them.
    TreeNode* year = findChild(m_treeDiary, nullptr, QString::number(date.year()));
    TreeNode* month = year ? findChild(m_treeDiary, year, QString::number(date.month())) : nullptr;
    return month ? findChild(m_treeDiary, month, platform::shortDate(date)) : nullptr;
}

bool TreeLoading::LocateDiaryNode(const QDate& date) {
    TreeNode* day = FindDiaryNode(date);
    if (!day)
        return false;
    // A missing date returns false and leaves the selection as it was.
    m_treeDiary.setSelectedNode(day);
    m_treeDiary.makeVisible(day);
    return true;
}

TreeLoading::TreeNode* TreeLoading::AddDiaryDateNode(const QDate& date) {
    DCTree& tree = m_treeDiary;
    TreeNode* year = findChild(tree, nullptr, QString::number(date.year()));
    TreeNode* month = nullptr;
    // A new year node holds no months yet, so month stays null and is added below.
    if (!year) {
        year =
            addNode(tree, nullptr, yearText(date.year()), nkDiaryYear, QString::number(date.year()),
                    placeInOrder(tree, nullptr, [&](const TreeNode* node) {
                        return node->dataText().toInt() > date.year();
                    }));
    } else {
        month = findChild(tree, year, QString::number(date.month()));
    }
    if (!month)
        month = addNode(tree, year, monthText(date.month()), nkDiaryMonth,
                        QString::number(date.month()),
                        placeInOrder(tree, year, [&](const TreeNode* node) {
                            return node->dataText().toInt() > date.month();
                        }));
    // A new day starts with nkDiarySunny's picture and goes before the first later date: with days
    // 03 and 10 present, the 7th goes to place 1.
    TreeNode* day =
        AddDiaryNode(month, dayText(date.day()), tree, nkDiarySunny, platform::shortDate(date),
                     placeInOrder(tree, month, [&](const TreeNode* node) {
                         return platform::parseShortDate(node->dataText()) > date;
                     }));
    tree.beginUpdate();
    tree.setSelectedNode(day);
    tree.endUpdate();
    return day;
}

} // namespace core
