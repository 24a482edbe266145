/*
 * Drives the 刷新节点 command through a tree's context menu, on a window filled with sample data. Each
 * test first changes rows behind the tree with execute, then refreshes the selected node. It
 * compares children() strings of image index and text, so both the node kind and the name are
 * checked. Yes/no questions are recorded by the dialogs stub and read back through questions().
 */
#include "core/node_refresh.h"

#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/node_kind.h"
#include "core/popup_items.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "support/context_menu.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"

#include <QAction>
#include <QMenu>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// The yes/no question expected only when the plan manager refreshes the project root. Yes shows
// the projects with image 13, no with image 7.
const QString kSwitchQuestion = QStringLiteral("是否将当前计划分解模式切换到工作记录模式？");

class NodeRefreshTest : public FilledWindowFixture {
protected:
    DCTree* corvel() { return controls().TreeCorvel; }

    // Opens the context menu on the selected node and chooses 刷新节点.
    bool refresh(DCTree* tree) {
        // The result is whether the menu item could be clicked; the diary tree expects false. The
        // menu is hidden afterwards so each call opens it anew.
        rightClickNode(tree, tree->selectedNode());
        const bool offered =
            clickMenuItem(controls().PopupMenu, controls().item(PopupItem::RefreshNode));
        controls().PopupMenu->hide();
        return offered;
    }

    // Lists direct children only, each as "imageIndex:text", for example "7:岚舟项目".
    static QStringList children(TreeNode* node) {
        QStringList out;
        for (TreeNode* c = node->firstChild(); c; c = c->nextSibling())
            out << QString::number(c->imageIndex()) + ":" + c->text();
        return out;
    }

    // Writes straight to the file's connection, so the tree shows the change only after a refresh.
    void execute(const QString& sql) { workspace().ADOConnection.execute(sql); }

    // dialogs.asked keeps every dialog of the test, so the count grows across refreshes: the
    // second refresh in the first test makes it two.
    QList<platform::ui::Asked> questions() const {
        QList<platform::ui::Asked> out;
        for (const auto& a : dialogs.asked)
            if (a.kind == "yesno")
                out << a;
        return out;
    }
};

TEST_F(NodeRefreshTest, APlanManagerSwitchesTheProjectRootBetweenPlansAndWorkRecords) {
    openFilled(&fillSampleData);
    TreeNode* root = select(corvel(), {"计划安排－计划日历", "项目管理"});
    ASSERT_EQ(children(root), (QStringList{"7:岚舟项目", "7:旧项目", "7:明年项目"}));

    // The stub's answer is set before the refresh asks for it; yes turns each project's image 7
    // into 13.
    dialogs.answer(true);
    ASSERT_TRUE(refresh(corvel()));
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions()[0].text, kSwitchQuestion);
    EXPECT_EQ(questions()[0].caption, "系统提示");
    EXPECT_EQ(questions()[0].icon, platform::ui::Icon::Warning);
    EXPECT_EQ(children(root), (QStringList{"13:岚舟项目", "13:旧项目", "13:明年项目"}));
    // Expanded with all its descendants: the finished sub-plan shows its mark.
    TreeNode* project = root->firstChild();
    EXPECT_TRUE(project->isExpanded());
    EXPECT_EQ(children(project), (QStringList{"13:子计划甲", "52:计划.xls"}));
    EXPECT_EQ(project->firstChild()->overlayIndex(), nkFinishedOverlay);

    corvel()->setSelectedNode(project);
    // In the work-record view, selecting a project loads its rows into rsCorvel.
    EXPECT_EQ(workspace().rsCorvel.recordCount(), 2) << "the project's work rows";

    corvel()->setSelectedNode(root);
    // Answering no restores the plan images and keeps the root as the current node.
    dialogs.answer(false);
    ASSERT_TRUE(refresh(corvel()));
    EXPECT_EQ(questions().size(), 2);
    EXPECT_EQ(children(root), (QStringList{"7:岚舟项目", "7:旧项目", "7:明年项目"}));
    EXPECT_TRUE(workspace().FCurrentNode.get() == root);
}

TEST_F(NodeRefreshTest, APlanIsRefreshedWithoutAQuestion) {
    openFilled(&fillSampleData);
    TreeNode* plan = select(corvel(), {"计划安排－计划日历", "项目管理", "岚舟项目"});
    // P9 with status 'T' is added under P1 and row X2 is removed. The refresh asks nothing, shows
    // the new sub-plan with the finished overlay and no longer shows a file node.
    execute("insert into my_plan (id,parentid,project,status) values ('P9','P1','新的子计划','T')");
    execute("delete from my_docx where id='X2'");
    ASSERT_TRUE(refresh(corvel()));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(children(plan), (QStringList{"7:子计划甲", "7:新的子计划"}));
    EXPECT_EQ(plan->lastChild()->overlayIndex(), nkFinishedOverlay);
}

TEST_F(NodeRefreshTest, AParticipantSeesHisOpenProjects) {
    // For user 李四 the root is refreshed without a question and shows image 13; 旧项目 is not among
    // his children.
    openFilled(&fillSampleData, QStringLiteral("李四"));
    TreeNode* root = select(corvel(), {"计划安排－计划日历", "项目管理"});
    execute("insert into my_project (id,projectid,friendid) values ('J9','P4','F2')");
    ASSERT_TRUE(refresh(corvel()));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(children(root), (QStringList{"13:岚舟项目", "13:明年项目"}));
}

// One refresh case: path selects the node, change runs as SQL, and children is the expected
// "imageIndex:text" list after the refresh.
struct RefreshCase {
    const char* name;
    QStringList path;
    const char* change; // what happens in the file meanwhile
    QStringList children;
};

void PrintTo(const RefreshCase& c, std::ostream* os) {
    *os << c.name;
}

class RefreshKinds : public NodeRefreshTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshKinds, ReloadTheChildrenFromTheFile) {
    const RefreshCase& c = GetParam();
    openFilled(&fillSampleData);
    TreeNode* node = select(corvel(), c.path);
    ASSERT_NE(node, nullptr);
    // fromUtf8 is used because the SQL literals hold Chinese text.
    execute(QString::fromUtf8(c.change));
    ASSERT_TRUE(refresh(corvel()));
    EXPECT_EQ(children(node), c.children);
    // The refreshed node must be left expanded, whatever its kind.
    EXPECT_TRUE(node->isExpanded());
}

// The O'Neil names carry quotes, written doubled in the SQL, and must come back as plain text in
// the tree. The last argument names each test after its case, so every case name must stay letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, RefreshKinds,
    ::testing::Values(
        RefreshCase{"Departments",
                    {"人力资源－生日日历"},
                    "insert into my_department (id,department) values ('D3','人事部')",
                    {"16:入职周年", "17:人事部", "17:研发部", "17:财务部"}},
        RefreshCase{"MoneySubjects",
                    {"迷你财务－财务日历", "日常收支"},
                    "update my_money set projectid='伙食' where id='M1'",
                    {"24:O'Neil's 书", "24:伙食", "24:房租"}},
        RefreshCase{"BankAccounts",
                    {"迷你财务－财务日历", "银行帐号"},
                    "insert into my_bank (id,account) values ('B2','存折')",
                    {"26:6222 工资卡", "26:存折"}},
        RefreshCase{"LevelOneCategories",
                    {"物料管理－采购日历", "当前库存"},
                    "delete from my_library where id='L2'",
                    {"32:机械"}},
        RefreshCase{"LevelThreeCategoriesOfAHostileLevelTwo",
                    {"物料管理－采购日历", "当前库存", "机械", "紧固件"},
                    "insert into my_library (id,c1,c2,c3) values ('L9','机械','紧固件','O''Neil'' "
                    "or ''1''=''1')",
                    {"34:O'Neil' or '1'='1", "34:螺栓"}},
        RefreshCase{"FoldersAndFiles",
                    {"资料管理－上传日历", "资料管理", "设计文档"},
                    "insert into my_docx (id,bb,filen) values ('X9','FD1','说明.txt')",
                    {"51:草图", "52:说明.txt", "52:需求.doc"}},
        RefreshCase{"SupportItems",
                    {"保障条件－保障日历"},
                    "insert into my_support (id,parentid,bh,mc) values ('S9','07','2','机柜')",
                    {"54:服务器", "54:机柜"}}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

TEST_F(NodeRefreshTest, ANewNodeNotYetBackedByARowGoesWithTheRefresh) {
    openFilled(&fillSampleData);
    TreeNode* money = select(corvel(), {"迷你财务－财务日历", "日常收支"});
    // The add button creates an unsaved 新建科目 node and selects it. The refresh reloads the rows, so
    // that node disappears while the original 工资 stays.
    controls().BtnAddNode->click();
    ASSERT_EQ(corvel()->selectedNode()->text(), "新建科目");
    corvel()->setSelectedNode(money);
    ASSERT_TRUE(refresh(corvel()));
    EXPECT_EQ(children(money), (QStringList{"24:O'Neil's 书", "24:工资", "24:房租"}));
}

TEST_F(NodeRefreshTest, DocumentsAreRefreshedInTheirSectionAndDiaryDaysNot) {
    openFilled(&fillSampleData, QStringLiteral("张三"));
    // Documents live in the article section's own tree, so that section is made active first.
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    DCTree* articles = controls().TreeArticle;
    TreeNode* report = articles->firstRoot();
    ASSERT_EQ(report->text(), "周报");
    articles->setSelectedNode(report);
    execute(
        "insert into my_article (id,parentid,title,username) values ('AR9','AR1','摘要','张三')");
    ASSERT_TRUE(refresh(articles));
    EXPECT_EQ(children(report), (QStringList{"44:摘要", "44:附录", "52:附件.png"}));

    // In the diary the command is not offered, and does nothing when reached.
    controls().TabBar->SetActiveSection(controls().TabBarDiary);
    TreeNode* day = controls().TreeDiary->selectedNode();
    ASSERT_NE(day, nullptr);
    const QStringList days = children(day->parentNode());
    EXPECT_FALSE(refresh(controls().TreeDiary));
    // The handler is called directly with a null sender; the day list must stay as it was.
    form().nodeRefresh().PopupMenuRefreshNodeClick(nullptr);
    EXPECT_EQ(children(day->parentNode()), days);
}

} // namespace
