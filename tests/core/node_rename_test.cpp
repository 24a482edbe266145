/*
 * Renames nodes as a user does: F2, typing and Enter in the tree's line editor. Each test checks
 * both the node text and the row that node stands for in the file. fillRenameData adds rows that
 * make one rename reach several records, a shared level-2 name and a nested folder. Parameterised
 * suites store a name per node kind and refuse duplicates with each kind's message. Further tests
 * cover the 128-byte cut, an empty name, an engine error and the document tree.
 */
#include "core/node_rename.h"

#include "controls/qel_tab_bar.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"
#include "support/typing.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// Paths from the tree root down to the finance subjects and the bank accounts, built on kFinance.
const QStringList kSubjects = kFinance + "日常收支";
const QStringList kAccounts = kFinance + "银行帐号";

// The sample rows with a subject 餐饮 of two rows, a level-2 category name
// that another level-1 category uses too, and a file in a sub-folder.
void fillRenameData(platform::db::Connection& c) {
    fillSampleData(c);
    // M5 and M6 are two rows of 餐饮 on different accounts; M7 belongs to 交通 and must stay untouched
    // when 餐饮 is renamed.
    c.execute("insert into my_money (id,projectid,atdate,amount,accountid) values "
              "('M5','餐饮','2024-05-14',-35,'现金账户'),('M6','餐饮','2024-05-15',-42,'B1'),"
              "('M7','交通','2024-05-15',-6,'现金账户')");
    // L3 puts 紧固件 under 电子 as well as under 机械, so a level-2 rename can be checked against its
    // level-1 scope.
    c.execute(
        "insert into my_library (id,c1,c2,c3,mc) values ('L3','电子','紧固件','垫片','M3垫片')");
    // X7 lies in folder FD2, one level below FD1, so a rename of FD1 must rewrite a nested path
    // too.
    c.execute("insert into my_docx (id,bb,filen,fileu) values ('X7','FD2','草图一.png','李四')");
}

class NodeRenameTest : public FilledWindowFixture {
protected:
    // tesmora is the default user; some tests open as 张三 instead.
    void open(const char* user = "tesmora") {
        openFilled(&fillRenameData, QString::fromUtf8(user));
    }

    DCTree* corvel() { return controls().TreeCorvel; }

    // Selects the node, opens its editor with F2, types `typed` over its
    // text and ends the edit with Enter, as a user renames a node.
    TreeNode* renameWithF2(DCTree* tree, const QStringList& path, const QString& typed) {
        TreeNode* node = select(tree, path);
        if (!node)
            return nullptr;
        tree->makeVisible(node);
        QTest::keyClick(tree, Qt::Key_F2);
        // The edit opens as a QLineEdit child of the viewport. If none is found, the test fails
        // but the node is still returned so the later checks report as well.
        auto* editor = tree->viewport()->findChild<QLineEdit*>();
        if (!editor) {
            ADD_FAILURE() << "F2 opened no editor on " << path.join('/').toStdString();
            return node;
        }
        // selectAll makes the typed text replace the old name rather than extend it.
        editor->selectAll();
        typeText(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call and goes later.
        QCoreApplication::processEvents();
        // Destroys the closed editor now. A second rename in the same test, as in the long-name
        // test, then finds its own editor and not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return node;
    }

    QVariant scalar(const QString& sql) { return workspace().ADOConnection.scalar(sql); }
    // Reads the first field of every row in query order, whereas scalar reads a single value.
    QStringList column(const QString& sql) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
};

TEST_F(NodeRenameTest, RenamingTheSubjectMovesEveryRowOfIt) {
    open();
    TreeNode* node = renameWithF2(corvel(), kSubjects + "餐饮", "伙食");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(node->text(), "伙食");
    // Both 餐饮 rows move to 伙食 with no dialog shown, while M7 keeps 交通.
    EXPECT_EQ(column("select id from my_money where projectid='伙食' order by id"),
              QStringList({"M5", "M6"}));
    EXPECT_EQ(scalar("select count(*) from my_money where projectid='餐饮'").toInt(), 0);
    EXPECT_EQ(scalar("select projectid from my_money where id='M7'").toString(), "交通");
}

struct StoreCase {
    const char* name;
    const char* user;
    QStringList path;
    const char* typed;
    const char* stored; // the select that reads the name back
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class StoresTheName : public NodeRenameTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoresTheName, InTheRecordTheNodeStandsFor) {
    const StoreCase& c = GetParam();
    open(c.user);
    const QString typed = QString::fromUtf8(c.typed);
    // Two spaces before and a tab after are typed around the name. The node and the row must then
    // hold the name alone, which proves the trim.
    TreeNode* node = renameWithF2(corvel(), c.path, QStringLiteral("  ") + typed + "\t");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(node->text(), typed);
    EXPECT_EQ(scalar(QString::fromUtf8(c.stored)).toString(), typed);
}

// The hostile cases are read back through like, group_concat and distinct. A quote that changed
// the statement would alter or add rows and fail the comparison.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoresTheName,
    ::testing::Values(
        StoreCase{"plan", "tesmora", kProjects + "岚舟项目", "岚舟二期",
                  "select project from my_plan where id='P1'"},
        StoreCase{"department", "tesmora", kStaff + "研发部", "研究院",
                  "select department from my_department where id='D1'"},
        StoreCase{"bank account", "tesmora", kAccounts + "6222 工资卡", "6222 工资卡（旧）",
                  "select account from my_bank where id='B1'"},
        StoreCase{"stored file", "tesmora", kFolders + "设计文档" + "需求.doc", "需求说明.doc",
                  "select filen from my_docx where id='X1'"},
        StoreCase{"support item", "tesmora", kSupport + "服务器" + "硬盘", "固态硬盘",
                  "select mc from my_support where id='S2'"},
        StoreCase{"level-3 category", "tesmora", kStock + "机械" + "紧固件" + "螺栓", "六角螺栓",
                  "select c3 from my_library where id='L1'"},
        StoreCase{"hostile plan name", "tesmora", kProjects + "岚舟项目", "' or '1'='1",
                  "select group_concat(project) from my_plan where project like '%or%'"},
        StoreCase{"hostile subject", "tesmora", kSubjects + "餐饮", "O'Neil 的 '伙食'",
                  "select distinct projectid from my_money where id in ('M5','M6')"}));

TEST_F(NodeRenameTest, ALevelTwoCategoryIsRenamedOnlyUnderItsOwnLevelOne) {
    open();
    // L1 and L3 both hold 紧固件, but only L1, under 机械, takes the new name.
    renameWithF2(corvel(), kStock + "机械" + "紧固件", "标准件");
    EXPECT_EQ(scalar("select c2 from my_library where id='L1'").toString(), "标准件");
    EXPECT_EQ(scalar("select c2 from my_library where id='L3'").toString(), "紧固件");
}

TEST_F(NodeRenameTest, AFolderRenameRewritesThePathsOfEveryFileBelowIt) {
    open("张三");
    TreeNode* node = renameWithF2(corvel(), kFolders + "设计文档", "设计资料");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "设计资料");
    EXPECT_EQ(scalar("select mc from my_doct where id='FD1'").toString(), "设计资料");
    EXPECT_EQ(scalar("select note from my_docx where id='X1'").toString(),
              "资料管理 \\ 设计资料 \\ ");
    EXPECT_EQ(scalar("select note from my_docx where id='X7'").toString(),
              "资料管理 \\ 设计资料 \\ 草图 \\ ");
}

TEST_F(NodeRenameTest, ALongNameIsStoredCutAtACharacterBoundary) {
    open();
    // 71 two-byte characters make 142 bytes; the cut keeps the first 64 characters, which is
    // exactly 128 bytes.
    const QString typed = QStringLiteral("计") + QStringLiteral("岚舟").repeated(35);
    ASSERT_EQ(typed.size(), 71);
    TreeNode* node = renameWithF2(corvel(), kProjects + "岚舟项目", typed);
    ASSERT_NE(node, nullptr);
    const QString stored = scalar("select project from my_plan where id='P1'").toString();
    EXPECT_EQ(stored, typed.left(64));
    EXPECT_EQ(node->text(), stored);

    // The node now carries the stored name, so the path is built from it. 'x' plus 63 two-byte
    // characters is 127 bytes, one short of the limit.
    renameWithF2(corvel(), kProjects + stored.toUtf8().constData(),
                 QStringLiteral("x") + QStringLiteral("舟").repeated(70));
    EXPECT_EQ(scalar("select project from my_plan where id='P1'").toString(),
              QStringLiteral("x") + QStringLiteral("舟").repeated(63))
        << "the character on bytes 128 and 129 is dropped whole";
}

TEST_F(NodeRenameTest, AnEmptyNameKeepsTheOldOne) {
    open();
    // Blanks alone trim to nothing, so the rename is dropped quietly: the old text, the old row
    // and no dialog.
    TreeNode* node = renameWithF2(corvel(), kStaff + "研发部", " \t ");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "研发部");
    EXPECT_EQ(scalar("select department from my_department where id='D1'").toString(), "研发部");
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

struct DuplicateCase {
    const char* name;
    QStringList path;
    const char* typed;
    const char* message;
    const char* stored; // the select that must still read the old name
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusesADuplicate : public NodeRenameTest,
                          public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(RefusesADuplicate, WithItsMessageAndKeepsTheOldName) {
    const DuplicateCase& c = GetParam();
    open();
    const QString old = c.path.last();
    // The row is read before the rename and compared afterwards, so any partial write is caught.
    const QString before = scalar(QString::fromUtf8(c.stored)).toString();
    TreeNode* node = renameWithF2(corvel(), c.path, QString::fromUtf8(c.typed));
    ASSERT_NE(node, nullptr);
    // Exactly one error message is shown, with the kind's own text, and the node keeps its old
    // text.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, "message");
    EXPECT_EQ(dialogs.asked[0].caption, "系统提示");
    EXPECT_EQ(dialogs.asked[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs.asked[0].icon, platform::ui::Icon::Error);
    EXPECT_EQ(node->text(), old);
    EXPECT_EQ(scalar(QString::fromUtf8(c.stored)).toString(), before);
}

// Typing the node's own name counts as a duplicate too, even with blanks around it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusesADuplicate,
    ::testing::Values(DuplicateCase{"department", kStaff + "研发部", "财务部",
                                    "更改失败！更改后的部门名称已存在。",
                                    "select group_concat(department) from my_department"},
                      DuplicateCase{"department given its own name", kStaff + "研发部", " 研发部 ",
                                    "更改失败！更改后的部门名称已存在。",
                                    "select group_concat(department) from my_department"},
                      DuplicateCase{"subject", kSubjects + "餐饮", "房租",
                                    "更改失败！更改后的收支科目已存在。",
                                    "select count(*) from my_money where projectid='餐饮'"},
                      DuplicateCase{"bank account given its own name", kAccounts + "6222 工资卡",
                                    "6222 工资卡", "更改失败！更改后的账号已存在。",
                                    "select account from my_bank where id='B1'"},
                      DuplicateCase{"level-1 category", kStock + "机械", "电子",
                                    "更更改失败！改后的物料一级分类已存在。",
                                    "select group_concat(c1) from my_library"},
                      DuplicateCase{"level-2 category", kStock + "机械" + "紧固件", "紧固件",
                                    "更更改失败！改后的物料二级分类已存在。",
                                    "select group_concat(c2) from my_library"},
                      DuplicateCase{"level-3 category", kStock + "机械" + "紧固件" + "螺栓", "螺栓",
                                    "更改失败！更改后的物料三级分类已存在。",
                                    "select group_concat(c3) from my_library"}));

TEST_F(NodeRenameTest, AnEngineFailureKeepsTheOldNameAndSaysWhy) {
    open();
    // The trigger aborts every update of my_plan with its own text, which must then appear in the
    // single message shown.
    workspace().ADOConnection.execute("create trigger keep_names before update on my_plan begin "
                                      "select raise(abort, '名称已锁定'); end");
    TreeNode* node = renameWithF2(corvel(), kProjects + "岚舟项目", "新名称");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("名称已锁定")) << messages()[0].toStdString();
    EXPECT_EQ(node->text(), "岚舟项目");
    // After the failure, both the node text and the stored row keep 岚舟项目.
    EXPECT_EQ(scalar("select project from my_plan where id='P1'").toString(), "岚舟项目");
}

TEST_F(NodeRenameTest, ADocumentIsRenamedInTheDocumentTree) {
    open("张三");
    // The document tree belongs to the article section, so that section is made active before F2.
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    TreeNode* node = renameWithF2(controls().TreeArticle, {"周报"}, "周报（五月）");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "周报（五月）");
    EXPECT_EQ(scalar("select title from my_article where id='AR1'").toString(), "周报（五月）");
}

} // namespace
