/*
 * Checks how TreeLoading fills the three trees from sample data, depending on the logged-in user
 * and role. Trees builds each test's setup: a data file logged into and filled with sample rows, a
 * Workspace with its own open connection, and a TreeLoading bound to the workspace and the diary
 * tree. Tests call a Load method for a whole tree, then TreeExpanded on nodes to pull in deeper
 * levels, and read node texts, image and overlay indexes and keys through texts and find.
 */
#include "core/bootstrap.h"
#include "core/login_state.h"
#include "core/node_kind.h"
#include "core/tree_loading.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/dc_tree.h"
#include "support/data_file.h"
#include "support/sample_data.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// A logged-in workspace over the sample data and the three trees.
struct Trees {
    // Logs in as tesmora, writes the sample rows over a separate connection, then logs in as the
    // user under test and builds the workspace for that user and role.
    explicit Trees(const QString& user, const QString& role) {
        QString ignored;
        // ignored receives the login's text output, which these tests do not read.
        core::OpenDatabaseAndLogin(file.connectionString(), "tesmora", "581427", ignored);
        {
            // The braces end this connection's lifetime before the workspace opens its own.
            platform::db::Connection c;
            file.open(c);
            fillSampleData(c);
        }
        core::OpenDatabaseAndLogin(file.connectionString(), user, "581427", ignored);
        ws = std::make_unique<Workspace>(
            makeLoginState(file.connectionString(), role, user, "581427"));
        ws->ADOConnection.setConnectionString(file.connectionString());
        ws->ADOConnection.open();
        // AddDiaryDateNode and LocateDiaryNode take no tree, so they act on the diary tree passed
        // here.
        loading = std::make_unique<TreeLoading>(*ws, diary);
    }

    // A null parent lists the roots; otherwise the parent's direct children, in order.
    static QStringList texts(DCTree& tree, TreeNode* parent) {
        QStringList out;
        const int n = parent ? parent->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < n; ++i)
            out << (parent ? parent->childNode(i) : tree.rootAt(i))->text();
        return out;
    }

    // Walks every loaded node in tree order and returns the first with that text, or nullptr;
    // later nodes with the same text are never reached.
    static TreeNode* find(DCTree& tree, const QString& text) {
        for (TreeNode* n = tree.firstRoot(); n; n = n->nextInTree())
            if (n->text() == text)
                return n;
        return nullptr;
    }

    DataFile file;
    std::unique_ptr<Workspace> ws;
    DCTree corvel, diary, article;
    // Declared last, so it is destroyed before the workspace and trees it was given.
    std::unique_ptr<TreeLoading> loading;
};

} // namespace

TEST(TreeLoading, CorvelRootsFollowTheUserAndRole) {
    struct Case {
        const char* user;
        const char* role;
        bool finance;
        bool support;
    } cases[] = {{"王五", "C", true, false},
                 {"tesmora", "A", true, true},
                 {"张三", "A", false, false},
                 {"钱六", "E", false, true}};
    // 张三 has role A like tesmora yet gets neither root, so these roots depend on the user as well
    // as the role.
    for (const Case& k : cases) {
        Trees t(QString::fromUtf8(k.user), k.role);
        t.loading->LoadCorvelTree(t.corvel);
        const QStringList roots = Trees::texts(t.corvel, nullptr);
        EXPECT_EQ(roots.contains("迷你财务－财务日历"), k.finance) << k.user;
        EXPECT_EQ(roots.contains("保障条件－保障日历"), k.support) << k.user;
        // Whatever roots appear, the first is selected, and it is the plan root in every case.
        EXPECT_EQ(t.corvel.selectedNode(), t.corvel.firstRoot());
        EXPECT_EQ(t.corvel.firstRoot()->text(), "计划安排－计划日历");
        if (k.finance) {
            TreeNode* finance = Trees::find(t.corvel, "迷你财务－财务日历");
            EXPECT_EQ(Trees::texts(t.corvel, finance),
                      QStringList({"今日账目", "本周账目", "本月账目", "本年账目", "日常收支",
                                   "银行帐号"}));
            EXPECT_EQ(finance->dataText(), "04");
        }
    }
}

TEST(TreeLoading, FixedNodesDepartmentsAndSupportItemsCarryKindAndKey) {
    Trees t("tesmora", "A");
    t.loading->LoadCorvelTree(t.corvel);
    TreeNode* staff = Trees::find(t.corvel, "人力资源－生日日历");
    EXPECT_EQ(Trees::texts(t.corvel, staff), QStringList({"入职周年", "研发部", "财务部"}));
    // Departments follow the fixed anniversary node and carry nkDepartment with the department's
    // key.
    EXPECT_EQ(staff->childNode(1)->imageIndex(), nkDepartment);
    EXPECT_EQ(staff->childNode(1)->dataText(), "D1");
    TreeNode* support = Trees::find(t.corvel, "保障条件－保障日历");
    EXPECT_EQ(Trees::texts(t.corvel, support), QStringList({"服务器"}));
    TreeNode* projects = Trees::find(t.corvel, "项目管理");
    EXPECT_EQ(projects->imageIndex(), nkProjectRoot);
    EXPECT_EQ(projects->dataText(), "01");
    EXPECT_FALSE(projects->hasChildren()) << "plans come with the first expansion";
}

TEST(TreeLoading, ExpandingLoadsOneLevelAheadOnceWithOverlays) {
    Trees t("张三", "A");
    t.loading->LoadCorvelTree(t.corvel);
    TreeNode* planRoot = Trees::find(t.corvel, "计划安排－计划日历");
    // Expanding the plan root also fills the project root's children, one level ahead of what is
    // open.
    t.loading->TreeExpanded(t.corvel, planRoot);
    TreeNode* projects = Trees::find(t.corvel, "项目管理");
    EXPECT_EQ(Trees::texts(t.corvel, projects), QStringList({"岚舟项目", "旧项目", "明年项目"}));
    // Expanding again, on either node, adds nothing: the count stays at 3.
    t.loading->TreeExpanded(t.corvel, planRoot);
    t.loading->TreeExpanded(t.corvel, projects);
    t.loading->TreeExpanded(t.corvel, projects);
    EXPECT_EQ(projects->childCount(), 3);
    TreeNode* plan = projects->childNode(0);
    EXPECT_EQ(Trees::texts(t.corvel, plan), QStringList({"子计划甲", "计划.xls"}));
    // The finished sub-plan is marked by overlay, the file by its image index.
    EXPECT_EQ(plan->childNode(0)->overlayIndex(), nkFinishedOverlay);
    EXPECT_EQ(plan->childNode(1)->imageIndex(), nkFile);
}

TEST(TreeLoading, ParticipantSeesOnlyOpenProjects) {
    Trees t("李四", "B");
    t.loading->LoadCorvelTree(t.corvel);
    t.loading->TreeExpanded(t.corvel, Trees::find(t.corvel, "计划安排－计划日历"));
    TreeNode* projects = Trees::find(t.corvel, "项目管理");
    EXPECT_EQ(Trees::texts(t.corvel, projects), QStringList({"岚舟项目"}));
    // For 李四 in role B one project remains, shown with the user's own image.
    EXPECT_EQ(projects->childNode(0)->imageIndex(), nkMyProject);
}

TEST(TreeLoading, CategoriesAndFoldersExpandWithQuotesInTexts) {
    Trees t("tesmora", "A");
    // The doubled quote stores one apostrophe, which the node text must show as a single quote.
    t.ws->ADOConnection.execute(
        "insert into my_library (id,c1,c2,c3,sl) values ('L9','机械','O''Ring 圈','内',1)");
    t.loading->LoadCorvelTree(t.corvel);
    TreeNode* purchase = Trees::find(t.corvel, "物料管理－采购日历");
    t.loading->TreeExpanded(t.corvel, purchase);
    TreeNode* stock = Trees::find(t.corvel, "当前库存");
    t.loading->TreeExpanded(t.corvel, stock);
    TreeNode* mech = Trees::find(t.corvel, "机械");
    t.loading->TreeExpanded(t.corvel, mech);
    EXPECT_EQ(Trees::texts(t.corvel, mech), QStringList({"O'Ring 圈", "紧固件"}));
    EXPECT_EQ(Trees::texts(t.corvel, mech->childNode(0)), QStringList({"内"}));

    TreeNode* uploads = Trees::find(t.corvel, "资料管理－上传日历");
    t.loading->TreeExpanded(t.corvel, uploads);
    t.loading->TreeExpanded(t.corvel, Trees::find(t.corvel, "资料管理"));
    TreeNode* folder = Trees::find(t.corvel, "设计文档");
    EXPECT_EQ(Trees::texts(t.corvel, folder), QStringList({"草图", "需求.doc"}));
}

TEST(TreeLoading, DiaryAcrossAYearEndSelectsTheLatestDay) {
    Trees t("tesmora", "A");
    const QString table = platform::db::sqlName(t.ws->LoginState.DiaryTable);
    // Rows go in newest first; the tree still orders years and months ascending and selects the
    // latest day.
    t.ws->ADOConnection.execute(
        "insert into " + table +
        " (inputdate,weather,username) values ('2024-01-01','9','tesmora')");
    t.ws->ADOConnection.execute(
        "insert into " + table +
        " (inputdate,weather,username) values ('2023-12-31','6','tesmora')");
    t.ws->ADOConnection.execute(
        "insert into " + table +
        " (inputdate,weather,username) values ('2023-11-02','3','tesmora')");
    t.loading->LoadDiaryTree(t.diary);
    EXPECT_EQ(Trees::texts(t.diary, nullptr), QStringList({"2023年", "2024年"}));
    TreeNode* y2023 = t.diary.rootAt(0);
    EXPECT_EQ(Trees::texts(t.diary, y2023), QStringList({"11月", "12月"}));
    EXPECT_EQ(Trees::texts(t.diary, y2023->childNode(1)), QStringList({"31日 SUN"}));
    // Weather 3 gets the sunny image, weather 9 the snowy one.
    EXPECT_EQ(y2023->childNode(0)->childNode(0)->imageIndex(), nkDiarySunny)
        << "weather 3 counts as 晴";
    TreeNode* newYear = t.diary.rootAt(1)->childNode(0)->childNode(0);
    EXPECT_EQ(newYear->text(), "01日 MON");
    EXPECT_EQ(newYear->imageIndex(), nkDiarySnowy);
    EXPECT_EQ(newYear->dataText(), "2024-01-01");
    EXPECT_EQ(t.diary.selectedNode(), newYear);
}

// A day added to the loaded tree, with its new year or month, stands among
// the others in date order, as a load of the tree would place it.
TEST(TreeLoading, DiaryDatesAreLocatedAndPlacedInDateOrder) {
    Trees t("tesmora", "A");
    const QString table = platform::db::sqlName(t.ws->LoginState.DiaryTable);
    t.ws->ADOConnection.execute(
        "insert into " + table +
        " (inputdate,weather,username) values ('2024-03-05','7','tesmora')");
    t.loading->LoadDiaryTree(t.diary);
    // A date with no node gives false and leaves the selection on the latest day.
    EXPECT_FALSE(t.loading->LocateDiaryNode(QDate(2024, 3, 2)));
    EXPECT_EQ(t.diary.selectedNode()->dataText(), "2024-03-05");
    // The new day lands before the 5th within March and becomes selected.
    t.loading->AddDiaryDateNode(QDate(2024, 3, 2));
    TreeNode* march = t.diary.rootAt(0)->childNode(0);
    // Day texts are a two-digit day and DayOfWeekAbbr's text, "TUR" for a Tuesday as the table
    // gives it.
    EXPECT_EQ(Trees::texts(t.diary, march), QStringList({"02日 SAT", "05日 TUR"}));
    EXPECT_EQ(t.diary.selectedNode(), march->childNode(0));
    // Dates added out of order still land sorted: 2025 after 2024, 2023 before it, January before
    // March within 2024.
    t.loading->AddDiaryDateNode(QDate(2025, 7, 9));
    t.loading->AddDiaryDateNode(QDate(2023, 12, 31));
    t.loading->AddDiaryDateNode(QDate(2024, 1, 15));
    EXPECT_EQ(Trees::texts(t.diary, nullptr), QStringList({"2023年", "2024年", "2025年"}));
    EXPECT_EQ(Trees::texts(t.diary, t.diary.rootAt(1)), QStringList({"01月", "03月"}));
    EXPECT_TRUE(t.loading->LocateDiaryNode(QDate(2024, 3, 5)));
    EXPECT_EQ(t.diary.selectedNode()->dataText(), "2024-03-05");
}

TEST(TreeLoading, DocumentsOfTheUserWithChildrenAndFiles) {
    Trees t("张三", "A");
    t.loading->LoadArticleTree(t.article);
    EXPECT_EQ(Trees::texts(t.article, nullptr), QStringList({"周报"}));
    EXPECT_EQ(Trees::texts(t.article, t.article.rootAt(0)), QStringList({"附录", "附件.png"}));
    EXPECT_EQ(t.article.selectedNode(), t.article.rootAt(0));
    // 2024-05-15 is a Wednesday, worded "WND".
    EXPECT_EQ(TreeLoading::DayOfWeekAbbr(QDate(2024, 5, 15)), "WND");
}
