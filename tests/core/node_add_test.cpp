/*
 * Checks what adding a node in the Corvel tree writes and shows for each kind of parent: the new
 * row and its column values, its braced id, and the node's parent, icon, text and selection. It
 * also covers what happens when an add is refused, repeated or not offered. NodeAddTest opens the
 * window on sample data as a chosen user and adds either through the popup menu's AddNode item on
 * a clicked node or through the BtnAddNode tool button. It then reads the results with its own
 * queries on the workspace connection. AddRows and AddPlaceholders run tables of cases, and the
 * single tests cover rows sharing one id, file reviews, rows refused by database triggers, and
 * sub-plans loaded late.
 */
#include "core/node_add.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "core/record_ids.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/fixed_review_clock.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace core;
using platform::db::sqlText;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// Computed once when the test program starts; the dates the add fills in are compared with it.
const QDate kToday = QDate::currentDate();

enum class Via { Menu, Button };

// The value's type decides the comparison: a QDate compares as a date, an Int or Double through
// asFloat, and anything else as text. For example, {"persondays", 0} is an Int and must read back
// as 0.0.
struct Expected {
    const char* column;
    QVariant value;
};

// nodeKind is compared with the node's image index; nodeSelected decides whether the new node or
// its parent must end up selected.
struct AddCase {
    const char* name;
    const char* user;
    QStringList path;
    Via via;
    const char* table;
    const char* where; // finds the one new row
    QList<Expected> row;
    int nodeKind; // -1: the add makes no node
    const char* nodeText;
    bool nodeSelected;
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeAddTest : public FilledWindowFixture {
protected:
    void open(const char* user = "tesmora") {
        openFilled(&fillSampleData, QString::fromUtf8(user));
    }

    DCTree* corvel() { return controls().TreeCorvel; }

    // Selects the node with a click, opens the context menu on it and
    // chooses the item; false when the menu did not offer it.
    bool chooseOn(DCTree* tree, TreeNode* node, PopupItem item) {
        // makeVisible comes first so the node has an on-screen rect to click.
        tree->makeVisible(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
        rightClickNode(tree, node);
        const bool offered = clickMenuItem(controls().PopupMenu, controls().item(item));
        // The menu is hidden whether or not the item was there, so the next right click opens it
        // afresh.
        controls().PopupMenu->hide();
        return offered;
    }

    // Returns false only when the path finds no node; the button path reports true whatever the
    // button did.
    bool add(const QStringList& path, Via via = Via::Menu) {
        TreeNode* node = select(corvel(), path);
        if (!node)
            return false;
        if (via == Via::Button) {
            controls().BtnAddNode->click();
            return true;
        }
        return chooseOn(corvel(), node, PopupItem::AddNode);
    }

    // The rows of `sql` in a query of the test's own.
    std::unique_ptr<platform::db::Query> rows(const QString& sql) {
        // Kept apart from rsCorvel, so reading results does not move the grid; the caller owns the
        // query.
        auto q = std::make_unique<platform::db::Query>(workspace().ADOConnection);
        q->setSql(sql);
        q->open();
        return q;
    }
    // The table and condition are pasted into the SQL as they are, so callers quote values with
    // sqlText. The default 1=1 counts every row.
    qlonglong count(const QString& table, const QString& where = QStringLiteral("1=1")) {
        return workspace()
            .ADOConnection.scalar("select count(*) from " + table + " where " + where)
            .toLongLong();
    }
};

class AddRows : public NodeAddTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRows, WriteTheRowAndItsNodeUnderOneNewId) {
    const AddCase& c = GetParam();
    open(c.user);
    TreeNode* at = nodeAt(corvel(), c.path);
    ASSERT_NE(at, nullptr);
    const QString table = QString::fromUtf8(c.table);
    const QString where = QString::fromUtf8(c.where);
    // Nothing matches before the add, so a count of one afterwards is the new row alone.
    ASSERT_EQ(count(table, where), 0);

    ASSERT_TRUE(add(c.path, c.via));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    ASSERT_EQ(count(table, where), 1);
    auto row = rows("select * from " + table + " where " + where);
    const QString id = row->field("id").asString();
    // 38 characters between braces is the length of a braced 36-character UUID text.
    EXPECT_EQ(id.size(), 38);
    EXPECT_TRUE(id.startsWith('{') && id.endsWith('}')) << id.toStdString();
    for (const Expected& e : c.row) {
        platform::db::Field f = row->field(QString::fromLatin1(e.column));
        if (e.value.typeId() == QMetaType::QDate)
            EXPECT_EQ(f.asDate(), e.value.toDate()) << e.column;
        else if (e.value.typeId() == QMetaType::Double || e.value.typeId() == QMetaType::Int)
            EXPECT_EQ(f.asFloat(), e.value.toDouble()) << e.column;
        else
            EXPECT_EQ(f.asString(), e.value.toString()) << e.column;
    }

    TreeNode* node = nodeWithKey(corvel(), id);
    // A row-only add leaves the parent as the current node and moves the grid onto the new row
    // instead.
    if (c.nodeKind < 0) {
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(workspace().FCurrentNode.get(), at);
        EXPECT_EQ(workspace().rsCorvel.field("id").asString(), id) << "the grid is on the new row";
        return;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parentNode(), at);
    // The node is appended after any existing children.
    EXPECT_EQ(node, at->lastChild());
    EXPECT_EQ(node->imageIndex(), c.nodeKind);
    EXPECT_EQ(node->text(), QString::fromUtf8(c.nodeText));
    // The workspace's current node and the tree selection must agree.
    EXPECT_EQ(workspace().FCurrentNode.get(), c.nodeSelected ? node : at);
    EXPECT_EQ(corvel()->selectedNode(), c.nodeSelected ? node : at);
}

// Literal values in a case are those the add takes over rather than defaults. For example, a
// sub-plan under 岚舟项目 expects parentid P1, the dates 2024-05-01 to 2024-05-31 and person 张三 rather
// than today and the user, while kToday marks values set to today's date.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AddRows,
    ::testing::Values(
        AddCase{"TopLevelPlanStartsAndEndsTodayWithTheUser",
                "tesmora",
                kProjects,
                Via::Menu,
                "my_plan",
                "project='新建任务'",
                {{"parentid", "01"},
                 {"status", "F"},
                 {"datebegin", kToday},
                 {"dateend", kToday},
                 {"person", "tesmora"},
                 {"persondays", 0}},
                nkPlan,
                "新建任务",
                true},
        AddCase{"SubPlanTakesItsParentsDatesAndPerson",
                "tesmora",
                kProjects + "岚舟项目",
                Via::Menu,
                "my_plan",
                "project='新建任务'",
                {{"parentid", "P1"},
                 {"datebegin", QDate(2024, 5, 1)},
                 {"dateend", QDate(2024, 5, 31)},
                 {"person", "张三"}},
                nkPlan,
                "新建任务",
                true},
        AddCase{"WorkRowOfAProjectNamesTheProject",
                "李四",
                kProjects + "岚舟项目",
                Via::Menu,
                "my_work",
                "id not in ('W1','W2','W3')",
                {{"projectid", "P1"}, {"person", "李四"}, {"note", "岚舟项目"}, {"atdate", kToday}},
                -1,
                "",
                false},
        AddCase{"Department",
                "tesmora",
                kStaff,
                Via::Menu,
                "my_department",
                "department='新建部门'",
                {},
                nkDepartment,
                "新建部门",
                true},
        AddCase{"ContactOfADepartment",
                "李四",
                kStaff + "研发部",
                Via::Menu,
                "my_friend",
                "name='新添员工'",
                {{"birthday", kToday},
                 {"employeedate", kToday},
                 {"class", "F"},
                 {"college", ""},
                 {"mobile", ""},
                 {"employeeid", ""}},
                -1,
                "",
                false},
        AddCase{"MoneyRowRepeatsTheCurrentRow",
                "王五",
                kFinance + "日常收支" + "房租",
                Via::Menu,
                "my_money",
                "projectid='房租' and amount=0",
                {{"atdate", QDate(2024, 4, 18)},
                 {"categoryout", "住房"},
                 {"categoryin", ""},
                 {"accountid", "现金账户"}},
                -1,
                "",
                false},
        AddCase{"BankAccountNodeIsNotSelected",
                "王五",
                kFinance + "银行帐号",
                Via::Menu,
                "my_bank",
                "account='新建账号'",
                {{"type", "活期"},
                 {"name", "姓名"},
                 {"dateinput", kToday},
                 {"dateexpire", kToday},
                 {"interestrate", 0.0},
                 {"interesttaxrate", 0.0},
                 {"bankname", "银行"}},
                nkBankAccount,
                "新建账号",
                false},
        AddCase{"MoneyRowOfAnAccountFromTheToolButton",
                "王五",
                kFinance + "银行帐号" + "6222 工资卡",
                Via::Button,
                "my_money",
                "accountid='B1' and amount=0",
                {{"projectid", "日常收支"},
                 {"atdate", kToday},
                 {"categoryout", ""},
                 {"categoryin", "存款"}},
                -1,
                "",
                false},
        AddCase{"MaterialOfALevelThreeCategory",
                "孙七",
                kStock + "机械" + "紧固件" + "螺栓",
                Via::Menu,
                "my_library",
                "mc='物料名称'",
                {{"c1", "机械"},
                 {"c2", "紧固件"},
                 {"c3", "螺栓"},
                 {"ph", "规格牌号"},
                 {"th", ""},
                 {"js", 1},
                 {"sl", 1},
                 {"jg", 0.0},
                 {"zj", 0.0},
                 {"rqcg", kToday},
                 {"rqrk", kToday}},
                -1,
                "",
                false},
        AddCase{"TopLevelFolder",
                "tesmora",
                kFolders,
                Via::Menu,
                "my_doct",
                "mc='新建资料类别'",
                {{"bb", "06"}, {"ur", "tesmora"}},
                nkFolder,
                "新建资料类别",
                true},
        AddCase{"SubFolderOfAnotherUsersFolder",
                "O'Neil 赵",
                kFolders + "设计文档",
                Via::Menu,
                "my_doct",
                "mc='新建资料类别'",
                {{"bb", "FD1"}, {"ur", "O'Neil 赵"}},
                nkFolder,
                "新建资料类别",
                true},
        AddCase{"SupportItemUnderTheRoot",
                "钱六",
                kSupport,
                Via::Menu,
                "my_support",
                "mc='保障条件名称'",
                {{"parentid", "07"},
                 {"ph", "保障设备型号"},
                 {"taitao", "套"},
                 {"quantity", 1.0},
                 {"price_rmb", 0.0},
                 {"exchange", 0.0},
                 {"responsible", "钱六"}},
                nkSupportItem,
                "保障条件名称",
                false},
        AddCase{"SupportSubItem",
                "tesmora",
                kSupport + "服务器",
                Via::Menu,
                "my_support",
                "mc='保障条件名称'",
                {{"parentid", "S1"}},
                nkSupportItem,
                "保障条件名称",
                false}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// The contact's id is reused as both id and friendid of the membership row in department D1, and
// the grid shows the new contact.
TEST_F(NodeAddTest, TheContactAndItsMembershipShareTheNewId) {
    open("李四");
    ASSERT_TRUE(add(kStaff + "研发部"));
    auto contact = rows("select id from my_friend where name='新添员工'");
    const QString id = contact->field("id").asString();
    EXPECT_EQ(count("my_department_menber", "id=" + sqlText(id) + " and friendid=" + sqlText(id) +
                                                " and departmentid='D1'"),
              1);
    EXPECT_EQ(workspace().rsCorvel.field("name").asString(), "新添员工") << "shown in the grid";
}

struct PlaceholderCase {
    const char* name;
    const char* user;
    QStringList path;
    const char* text;
    int kind;
};

void PrintTo(const PlaceholderCase& c, std::ostream* os) {
    *os << c.name;
}

class AddPlaceholders : public NodeAddTest,
                        public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(AddPlaceholders, AddANodeWithoutARowAndSelectItAgainLater) {
    const PlaceholderCase& c = GetParam();
    open(c.user);
    TreeNode* at = nodeAt(corvel(), c.path);
    ASSERT_NE(at, nullptr);
    const int children = at->childCount();
    // total_changes() is SQLite's count of rows this connection has changed, so an equal value
    // after both adds shows that neither wrote anything.
    const qlonglong changes =
        workspace().ADOConnection.scalar("select total_changes()").toLongLong();

    ASSERT_TRUE(add(c.path));
    TreeNode* added = corvel()->selectedNode();
    ASSERT_NE(added, at);
    EXPECT_EQ(added->parentNode(), at);
    EXPECT_EQ(added->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(added->imageIndex(), c.kind);
    // Placeholders carry the data text "00" rather than a row id.
    EXPECT_EQ(added->dataText(), "00");
    EXPECT_EQ(workspace().FCurrentNode.get(), added);

    // The second add selects the existing unrenamed placeholder instead of making another, so the
    // parent gains one child in all.
    ASSERT_TRUE(add(c.path));
    EXPECT_EQ(corvel()->selectedNode(), added) << "the one not yet renamed is taken up again";
    EXPECT_EQ(at->childCount(), children + 1);
    EXPECT_EQ(workspace().ADOConnection.scalar("select total_changes()").toLongLong(), changes);
}

INSTANTIATE_TEST_SUITE_P(
    SubjectsAndCategories, AddPlaceholders,
    ::testing::Values(
        PlaceholderCase{"MoneySubject", "王五", kFinance + "日常收支", "新建科目", nkMoneySubject},
        PlaceholderCase{"LevelOneCategory", "孙七", kStock, "1级分类", nkCategory1},
        PlaceholderCase{"LevelTwoCategory", "孙七", kStock + "机械", "2级分类", nkCategory2},
        PlaceholderCase{"LevelThreeCategory", "tesmora", kStock + "机械" + "紧固件", "3级分类",
                        nkCategory3}),
    [](const ::testing::TestParamInfo<PlaceholderCase>& info) {
        return std::string(info.param.name);
    });

// A second add reselects the department still carrying the default name. Here a row exists, and
// the node's key is its id.
TEST_F(NodeAddTest, ASecondDepartmentAddSelectsTheOneNotYetRenamed) {
    open();
    ASSERT_TRUE(add(kStaff));
    TreeNode* first = corvel()->selectedNode();
    ASSERT_EQ(first->text(), "新建部门");
    ASSERT_TRUE(add(kStaff));
    EXPECT_EQ(corvel()->selectedNode(), first);
    EXPECT_EQ(count("my_department", "department='新建部门'"), 1);
    EXPECT_EQ(first->dataText(), workspace().ADOConnection.scalar(
                                     "select id from my_department where department='新建部门'"));
}

TEST_F(NodeAddTest, MoneyUnderAnEmptySubjectTakesTheCashAccountAndDeposit) {
    open("王五");
    ASSERT_TRUE(add(kFinance + "日常收支"));
    // The second add goes under the subject node the first one made.
    ASSERT_TRUE(add(kFinance + "日常收支" + "新建科目"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    auto row = rows("select * from my_money where projectid='新建科目'");
    ASSERT_EQ(row->recordCount(), 1);
    EXPECT_EQ(row->field("atdate").asDate(), kToday);
    EXPECT_EQ(row->field("categoryin").asString(), "存款");
    EXPECT_EQ(row->field("categoryout").asString(), "");
    EXPECT_EQ(row->field("accountid").asString(), "现金账户");
    EXPECT_EQ(row->field("amount").asFloat(), 0.0);
}

// The texts hold single quotes and one a full-width semicolon. They are inserted with bound
// parameters, so the add has to carry them into the new rows exactly.
TEST_F(NodeAddTest, HostileSubjectAndCategoryTextsReachTheRowsUnchanged) {
    const QString hostile = QStringLiteral("O'Neil' or '1'='1");
    openFilled([&](platform::db::Connection& c) {
        fillSampleData(c);
        c.execute("insert into my_library (id,c1,c2,c3,mc,sl) values ('L9',?,?,?,'零件',3)",
                  {hostile, hostile + "；", hostile + "'"});
    });
    QStringList category = kStock;
    category << hostile << hostile + "；" << hostile + "'";
    ASSERT_TRUE(add(category));
    EXPECT_EQ(count("my_library", "mc='物料名称' and c1=" + sqlText(hostile) +
                                      " and c2=" + sqlText(hostile + "；") +
                                      " and c3=" + sqlText(hostile + "'")),
              1);
    ASSERT_TRUE(add(kFinance + "日常收支" + "O'Neil's 书"));
    // The condition spells out the doubled quotes by hand: O'Neil's becomes 'O''Neil''s 书'.
    EXPECT_EQ(count("my_money", "projectid='O''Neil''s 书' and amount=0"), 1);
}

TEST_F(NodeAddTest, AStoredFileGetsTheUsersReviewOnce) {
    open();
    const QStringList file = kFolders + "设计文档" + "需求.doc";
    ASSERT_TRUE(add(file));
    // Adding on a stored file adds the user's review, which brings this file's reviews to three.
    EXPECT_EQ(count("my_reader", "bb='X1'"), 3);
    auto review = rows("select * from my_reader where bb='X1' and reader='tesmora'");
    ASSERT_EQ(review->recordCount(), 1);
    EXPECT_EQ(review->field("score").asFloat(), 0.0);
    EXPECT_EQ(review->field("remark").asString(), "tesmora");
    const QString id = review->field("id").asString();
    // The id is the user name followed by 19 characters: the date's 10 as yyyy-MM-dd, a space and
    // 8 more. For tesmora that gives 7 + 19 = 26 characters.
    EXPECT_TRUE(id.startsWith("tesmora" + kToday.toString("yyyy-MM-dd") + " ")) << id.toStdString();
    EXPECT_EQ(id.size(), QString("tesmora").size() + 19);
    // The grid lands on the new review.
    EXPECT_EQ(workspace().rsCorvel.field("reader").asString(), "tesmora");

    ASSERT_TRUE(add(file));
    EXPECT_EQ(count("my_reader", "bb='X1'"), 3) << "the second add only finds the review";
}

TEST_F(NodeAddTest, AReviewWhoseSecondIsTakenTakesTheNextFreeOne) {
    // Reviews of another file, written in the seconds this one is made in.
    const QString user = QStringLiteral("O'Neil 赵");
    const QDateTime now = QDateTime::currentDateTime();
    const FixedReviewClock clock(now);
    QStringList taken;
    // Ids for the seconds 0 to 9 after now are already stored for another file, so the new review
    // must take now plus 10 seconds, the first free one.
    for (int s = 0; s < 10; ++s)
        taken << reviewId(user, now.addSecs(s));
    openFilled(
        [&](platform::db::Connection& c) {
            fillSampleData(c);
            for (const QString& id : taken)
                c.execute("insert into my_reader (id,bb,reader) values (?,'X2',?)", {id, user});
        },
        user);
    ASSERT_TRUE(add(kFolders + "设计文档" + "需求.doc"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    auto review = rows("select id from my_reader where bb='X1' and reader=" + sqlText(user));
    ASSERT_EQ(review->recordCount(), 1);
    EXPECT_EQ(review->field("id").asString(), reviewId(user, now.addSecs(10)));
}

TEST_F(NodeAddTest, AnExistingReviewIsOnlyBroughtForwardWhateverTheLetterCase) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            // The stored reviewer is ZHANG and the login is zhang. The existing review is found
            // regardless of letter case, no row is added, and the grid shows the stored spelling.
            c.execute("update my_reader set reader='ZHANG' where id='R2'");
            c.execute("update my_friend set name='zhang' where id='F1'");
        },
        "zhang");
    ASSERT_TRUE(add(kFolders + "设计文档" + "需求.doc"));
    EXPECT_EQ(count("my_reader", "bb='X1'"), 2);
    EXPECT_EQ(workspace().rsCorvel.field("reader").asString(), "ZHANG");
}

TEST_F(NodeAddTest, ARefusedRowLeavesNoNodeAndShowsTheEnginesText) {
    openFilled([](platform::db::Connection& c) {
        fillSampleData(c);
        // SQLite's raise(abort, …) in a before-insert trigger fails the insert with that text,
        // which the add must show in its message.
        c.execute("create trigger refuse_department before insert on my_department begin "
                  "select raise(abort, '部门表已锁定'); end");
        c.execute("create trigger refuse_plan before insert on my_plan begin "
                  "select raise(abort, '计划表已锁定'); end");
    });
    TreeNode* staff = nodeAt(corvel(), kStaff);
    const int departments = staff->childCount();
    ASSERT_TRUE(add(kStaff));
    // A refused department leaves no node and keeps the parent selected.
    EXPECT_EQ(staff->childCount(), departments);
    EXPECT_EQ(corvel()->selectedNode(), staff);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("部门表已锁定")) << messages()[0].toStdString();

    TreeNode* projects = nodeAt(corvel(), kProjects);
    const int plans = projects->childCount();
    ASSERT_TRUE(add(kProjects));
    const int gridRows = workspace().rsCorvel.recordCount();
    EXPECT_EQ(projects->childCount(), plans);
    EXPECT_EQ(corvel()->selectedNode(), projects);
    ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[1].contains("计划表已锁定"));
    // After the refused insert the grid must be back in browse state, with no plan row left
    // behind.
    EXPECT_EQ(workspace().rsCorvel.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(workspace().rsCorvel.recordCount(), gridRows);
    EXPECT_EQ(count("my_plan", "project='新建任务'"), 0);
}

TEST_F(NodeAddTest, ARefusedMembershipTakesTheContactBackToo) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            // Only the membership insert fails, yet the contact row must not remain either.
            c.execute("create trigger refuse_member before insert on my_department_menber begin "
                      "select raise(abort, '成员表已锁定'); end");
        },
        "李四");
    select(corvel(), kStaff + "研发部");
    const int gridRows = workspace().rsCorvel.recordCount();
    ASSERT_TRUE(add(kStaff + "研发部"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("成员表已锁定"));
    EXPECT_EQ(count("my_friend", "name='新添员工'"), 0);
    EXPECT_EQ(workspace().rsCorvel.recordCount(), gridRows);
}

TEST_F(NodeAddTest, AStaleMenuReachesNothingTheMenuWouldNotOffer) {
    open();
    TreeNode* finished = select(corvel(), kProjects + "岚舟项目" + "子计划甲");
    ASSERT_NE(finished, nullptr);
    // This plan carries the finished overlay, and the menu does not offer the add on it.
    ASSERT_EQ(finished->overlayIndex(), nkFinishedOverlay);
    EXPECT_FALSE(chooseOn(corvel(), finished, PopupItem::AddNode)) << "not offered";
    const qlonglong changes =
        workspace().ADOConnection.scalar("select total_changes()").toLongLong();
    // Triggering the menu action directly and then clicking the button must both leave it
    // unchanged, judged by the total_changes() count and the child count.
    controls().item(PopupItem::AddNode)->trigger();
    controls().BtnAddNode->click();
    EXPECT_EQ(workspace().ADOConnection.scalar("select total_changes()").toLongLong(), changes);
    EXPECT_EQ(finished->childCount(), 0);
}

TEST_F(NodeAddTest, TheButtonAddsOnABankAccountWhereTheMenuDoesNot) {
    open("王五");
    TreeNode* account = select(corvel(), kFinance + "银行帐号" + "6222 工资卡");
    // On a bank account the button is enabled although the menu lacks the item. The action
    // triggered directly writes nothing, while the button writes the money row.
    EXPECT_TRUE(controls().BtnAddNode->isEnabled());
    EXPECT_FALSE(chooseOn(corvel(), account, PopupItem::AddNode));
    controls().item(PopupItem::AddNode)->trigger();
    EXPECT_EQ(count("my_money", "accountid='B1' and amount=0"), 0);
    controls().BtnAddNode->click();
    EXPECT_EQ(count("my_money", "accountid='B1' and amount=0"), 1);
}

TEST_F(NodeAddTest, ALetterBUserCannotAddPlans) {
    open("李四");
    TreeNode* project = select(corvel(), kProjects + "岚舟项目");
    // For this user a project shows with the nkMyProject icon, yet neither the menu, the action
    // nor the button adds a plan under the projects root.
    ASSERT_EQ(project->imageIndex(), nkMyProject);
    TreeNode* projects = select(corvel(), kProjects);
    EXPECT_FALSE(chooseOn(corvel(), projects, PopupItem::AddNode));
    controls().item(PopupItem::AddNode)->trigger();
    controls().BtnAddNode->click();
    EXPECT_EQ(count("my_plan", "project='新建任务'"), 0);
}

TEST_F(NodeAddTest, ChildrenNotYetLoadedComeBeforeTheNewNodeAndOnlyOnce) {
    open();
    // The plan's sub-plans load with the expansion of its parent, which the
    // add makes happen before it writes.
    TreeNode* projects = nodeAt(corvel(), {"计划安排－计划日历"});
    ASSERT_NE(projects, nullptr);
    // Index 5 is the sixth child of the calendar node.
    TreeNode* root = projects->childNode(5);
    ASSERT_EQ(root->text(), "项目管理");
    TreeNode* plan = root->firstChild();
    while (plan && plan->text() != "岚舟项目")
        plan = plan->nextSibling();
    ASSERT_NE(plan, nullptr);
    // Its sub-plans are not loaded yet, so it has no children before the add.
    ASSERT_FALSE(plan->hasChildren());
    corvel()->setSelectedNode(plan);
    controls().BtnAddNode->click();
    QStringList texts;
    for (TreeNode* c = plan->firstChild(); c; c = c->nextSibling())
        texts << c->text();
    // The loaded children come first, in their own order, and the new plan comes last, each
    // exactly once.
    EXPECT_EQ(texts, (QStringList{"子计划甲", "计划.xls", "新建任务"}));
}

} // namespace
