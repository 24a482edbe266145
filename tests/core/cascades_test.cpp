/*
 * Runs the delete cascades over the sample rows in a newly bootstrapped data file. SetUp logs in
 * as the administrator to create the file; then login() builds a Workspace for a chosen user from
 * makeLoginState, opens its connection on the file and makes a Cascades over it. The sample rows
 * are written once, at the first login, so later logins as other users see the same rows. Each
 * test deletes through a Cascades method and compares the ids left in the tables it touches.
 */
#include "core/cascades.h"

#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/login_state.h"
#include "core/workspace.h"
#include "platform/db/error.h"
#include "support/data_file.h"
#include "support/sample_data.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// The sample rows in a data file of the administrator's, with the cascades
// running as `user` over a workspace of their own.
class CascadesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString role;
        // Creates the tables before any workspace opens the file.
        ASSERT_TRUE(OpenDatabaseAndLogin(file.connectionString(), "tesmora",
                                         initialAccountPassword(), role));
        login("tesmora");
    }

    void login(const char* user) {
        // Each call replaces both the Workspace and the Cascades made over it; the role passed is
        // always A, and only the name differs.
        workspace = std::make_unique<Workspace>(makeLoginState(
            file.connectionString(), "A", QString::fromUtf8(user), initialAccountPassword()));
        file.open(workspace->ADOConnection);
        cascades = std::make_unique<Cascades>(*workspace);
        // Sample rows are written only at the first login.
        if (!filled)
            fillSampleData(workspace->ADOConnection);
        filled = true;
    }

    void execute(const QString& sql) { workspace->ADOConnection.execute(sql); }
    QStringList ids(const QString& table, const QString& where = QStringLiteral("1=1")) {
        return rowIds(workspace->ADOConnection, table, where);
    }
    QVariant scalar(const QString& sql) { return workspace->ADOConnection.scalar(sql); }

    DataFile file;
    bool filled = false;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<Cascades> cascades;
};

TEST_F(CascadesTest, SubPlansGoWithEverythingOnThemButNotThePlanItself) {
    // A grandchild P5 under P3, with work, a participant, a file and that file's review, to show
    // the cascade reaches two levels down.
    execute("insert into my_plan (id,parentid,project) values ('P5','P3','孙计划')");
    execute("insert into my_work (id,projectid) values ('W5','P5')");
    execute("insert into my_project (id,projectid,friendid) values ('J5','P5','F1')");
    execute("insert into my_docx (id,bb,filen) values ('X5','P5','孙计划.doc')");
    execute("insert into my_reader (id,bb,reader) values ('R5','X5','张三')");

    cascades->DeleteSubPlans("P1");

    // P3 and P5 are gone with everything on them, while P1 itself stays.
    EXPECT_EQ(ids("my_plan"), QStringList({"P1", "P2", "P4"}));
    EXPECT_EQ(ids("my_work"), QStringList({"W1", "W2", "W3"}));
    EXPECT_EQ(ids("my_project"), QStringList({"J1", "J2"}));
    EXPECT_EQ(ids("my_docx"), QStringList({"X1", "X2", "X3"}));
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2"}));
}

TEST_F(CascadesTest, APlanTakesItsStoredFilesAndTheirReviews) {
    execute("insert into my_reader (id,bb,reader) values ('R3','X2','王五')");
    // Unlike DeleteSubPlans, the plan goes too, and with it its file X2 and X2's review R3.
    cascades->DeletePlan("P1");
    EXPECT_EQ(ids("my_plan"), QStringList({"P2", "P4"}));
    EXPECT_EQ(ids("my_docx"), QStringList({"X1", "X3"}));
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2"}));
    EXPECT_EQ(ids("my_work"), QStringList({"W3"}));
}

TEST_F(CascadesTest, ParentKeysThatLeadBackIntoThemselvesEndTheWalk) {
    // P1 -> P3 -> P5 -> P1, and a folder that is its own parent.
    execute("insert into my_plan (id,parentid,project) values ('P5','P3','回环')");
    execute("update my_plan set parentid='P5' where id='P1'");
    // The walk must stop when it reaches P1 again instead of going round.
    cascades->DeleteSubPlans("P1");
    EXPECT_EQ(ids("my_plan"), QStringList({"P1", "P2", "P4"})) << "the plan itself stays";
    cascades->DeletePlan("P1");
    EXPECT_EQ(ids("my_plan"), QStringList({"P2", "P4"}));

    execute("update my_doct set bb='FD2' where id='FD1'");
    cascades->DeleteFolder("FD2");
    EXPECT_TRUE(ids("my_doct").isEmpty());
    EXPECT_EQ(ids("my_docx"), QStringList({"X3"}));
    EXPECT_TRUE(ids("my_reader").isEmpty());
}

TEST_F(CascadesTest, AFailingStepLeavesEveryRow) {
    // Every delete on my_project aborts with this message.
    execute("create trigger keep_participants before delete on my_project begin "
            "select raise(abort, '参与人不可删除'); end");
    const QStringList plans = ids("my_plan");
    const QStringList work = ids("my_work");
    const QStringList files = ids("my_docx");
    try {
        cascades->DeletePlan("P1");
        FAIL() << "the trigger did not stop it";
    } catch (const platform::db::Error& e) {
        EXPECT_TRUE(e.message().contains("参与人不可删除")) << e.message().toStdString();
    }
    // Whatever steps ran before the failing one, none of their deletions remains.
    EXPECT_EQ(ids("my_plan"), plans);
    EXPECT_EQ(ids("my_work"), work);
    EXPECT_EQ(ids("my_docx"), files);
}

TEST_F(CascadesTest, HostileKeysDeleteOnlyTheirOwnRows) {
    // A key made of quotes and SQL text must be matched as a plain value.
    const QString hostile = "' or '1'='1";
    const QString insertPlan = "insert into my_plan (id,parentid,project) values (?,?,?)";
    workspace->ADOConnection.execute(insertPlan, {hostile, "01", "恶意"});
    workspace->ADOConnection.execute(insertPlan, {"P6", hostile, "子"});
    // Only the plan with that id and its child P6 go.
    cascades->DeletePlan(hostile);
    EXPECT_EQ(ids("my_plan"), QStringList({"P1", "P2", "P3", "P4"}));

    workspace->ADOConnection.execute("insert into my_library (id,c1,c2) values ('L9',?,?)",
                                     {"O'Neil", "a' or '1'='1"});
    // The level names are compared as values, so L9 alone goes.
    cascades->DeleteCategory({"O'Neil", "a' or '1'='1"});
    EXPECT_EQ(ids("my_library"), QStringList({"L1", "L2"}));
    // A subject that no money row has deletes nothing.
    cascades->DeleteMoneySubject("O'Neil's 书");
    EXPECT_EQ(ids("my_money"), QStringList({"M1", "M2", "M3"}));
}

TEST_F(CascadesTest, ACategoryTakesItsMaterialsAndTheirRequests) {
    execute("insert into my_library (id,c1,c2,c3,mc) values ('L3','电子','紧固件','螺栓','别的')");
    // A category is the pair of level names; L3 shares only the second level and stays.
    cascades->DeleteCategory({"机械", "紧固件"});
    EXPECT_EQ(ids("my_library"), QStringList({"L2", "L3"})) << "same level-2 name elsewhere";
    // L1's requests go with it; A3 belongs elsewhere.
    EXPECT_EQ(ids("my_application"), QStringList({"A3"}));
}

TEST_F(CascadesTest, AMaterialTakesItsOwnRequestsOnly) {
    const QString hostile = "L1' or '1'='1";
    workspace->ADOConnection.execute("insert into my_library (id,c1,mc) values (?,'机械','别的')",
                                     {hostile});
    workspace->ADOConnection.execute("insert into my_application (id,bb,sl) values ('A9',?,1)",
                                     {hostile});
    // Only the row with that exact id and its request A9 go.
    cascades->DeleteMaterial(hostile);
    EXPECT_EQ(ids("my_library"), QStringList({"L1", "L2"}));
    EXPECT_EQ(ids("my_application"), QStringList({"A1", "A2", "A3"}));
    cascades->DeleteMaterial("L1");
    EXPECT_EQ(ids("my_library"), QStringList({"L2"}));
    EXPECT_EQ(ids("my_application"), QStringList({"A3"}));
}

TEST_F(CascadesTest, ABankAccountsMoneyMovesToCashWithTheAccountInTheNote) {
    // M5 has no note.
    execute("insert into my_money (id,projectid,amount,accountid) values ('M5','利息',1.5,'B1')");
    // The second argument is the account text written into the notes.
    cascades->DeleteBankAccount("B1", "6222 工资卡");
    EXPECT_TRUE(ids("my_bank").isEmpty());
    // The mark, @ and the account text, is appended to the note already there.
    EXPECT_EQ(scalar("select note from my_money where id='M1'").toString(), "五月@6222 工资卡");
    EXPECT_EQ(scalar("select note from my_money where id='M5'").toString(), "@6222 工资卡")
        << "an empty note gets the mark too";
    EXPECT_EQ(ids("my_money", "accountid='现金账户'").size(), 5);
}

TEST_F(CascadesTest, ASupportItemLeavesAnEmptiedParentWithNoTotals) {
    execute("update my_support set taitao='套',quantity=8,amount_rmb=7200,price_rmb=0 where "
            "id='S1'");
    // The arguments are the item and its parent.
    cascades->DeleteSupportItem("S2", "S1");
    EXPECT_EQ(ids("my_support"), QStringList({"S1"}));
    // S1 lost its only child, so its quantity and amount drop to 0.
    EXPECT_EQ(scalar("select quantity from my_support where id='S1'").toDouble(), 0.0);
    EXPECT_EQ(scalar("select amount_rmb from my_support where id='S1'").toDouble(), 0.0);

    execute("insert into my_support (id,parentid,mc) values ('S3','S1','内存'),('S4','S3','条')");
    // Deleting S1 from its parent 07 takes its whole subtree, S3 and S3's child S4 included.
    cascades->DeleteSupportItem("S1", "07");
    EXPECT_TRUE(ids("my_support").isEmpty());
}

// 张三's 周报 (AR1) holds 李四's 附录 (AR2).
TEST_F(CascadesTest, ADocumentGoesWholeOnlyWhenItsWriterWroteEveryDocumentBelowIt) {
    execute("insert into my_reader (id,bb,reader) values ('R3','X3','李四')");
    // 张三's own 文档甲, with his 章节, his 小节 and 李四's 批注 at the bottom.
    execute("insert into my_article (id,parentid,title,username) values "
            "('文档甲'' or ''1''=''1','0','文档甲','张三'),"
            "('AT5','文档甲'' or ''1''=''1','章节','张三'),('AT6','AT5','小节','张三'),"
            "('AT7','AT6','批注','李四'),"
            "('TA','0','根文档','tesmora'),('TB','TA','子文档','ｔｅｓｍｏｒａ'),"
            "('TC','0','大写的文档','TESMORA'),('TD','TC','小写的子文档','Tesmora')");
    const QStringList documents = ids("my_article");
    login("李四");
    // 李四 did not write AR1, so nothing goes.
    EXPECT_FALSE(cascades->DeleteArticle("AR1"));
    EXPECT_EQ(ids("my_article"), documents);
    EXPECT_EQ(ids("my_docx"), QStringList({"X1", "X2", "X3"}));

    login("张三");
    // 张三 wrote AR1, but AR2 below it is 李四's.
    EXPECT_FALSE(cascades->DeleteArticle("AR1"));
    // AT7 at the bottom is 李四's, and so is AT6's child.
    EXPECT_FALSE(cascades->DeleteArticle("文档甲' or '1'='1"));
    EXPECT_FALSE(cascades->DeleteArticle("AT6"));
    // An id with no row gives false.
    EXPECT_FALSE(cascades->DeleteArticle("无此文档"));
    login("tesmora");
    // TB's writer is spelled in full-width letters, which the engine does not fold.
    EXPECT_FALSE(cascades->DeleteArticle("TA"));
    EXPECT_EQ(ids("my_article"), documents) << "names apart in full-width letters are two accounts";
    EXPECT_EQ(ids("my_docx"), QStringList({"X1", "X2", "X3"}));
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2", "R3"}));

    // Now 张三 wrote every document under AR1 and under 文档甲.
    execute("update my_article set username='张三' where id in ('AR2','AT7')");
    login("张三");
    EXPECT_TRUE(cascades->DeleteArticle("AR1"));
    EXPECT_TRUE(cascades->DeleteArticle("文档甲' or '1'='1"));
    // Written under other spellings of the administrator's name: his.
    login("tesmora");
    EXPECT_TRUE(cascades->DeleteArticle("TC"));
    // AR1 with AR2, and 文档甲 with its tree, are gone, as are TC and TD; TA and TB stay.
    EXPECT_EQ(ids("my_article"), QStringList({"AR3", "TA", "TB"}));
    // X3 and its review R3 went with the deleted documents.
    EXPECT_EQ(ids("my_docx"), QStringList({"X1", "X2"}));
    EXPECT_EQ(ids("my_reader"), QStringList({"R1", "R2"}));
}

TEST_F(CascadesTest, ADepartmentTakesOnlyTheContactsThatBelongedToItAlone) {
    execute("insert into my_friend (id,name,class) values ('F7','周八','F'),('FT','Tesmora','A')");
    // F2 is in D2 as well; F7 and FT are members of D1 only.
    execute("insert into my_department_menber (id,friendid,departmentid) values "
            "('DM4','F2','D2'),('DM5','F7','D1'),('DM6','FT','D1')");
    // Logged in as 张三, who must stay though he is a member of D1.
    login("张三");
    cascades->DeleteDepartment("D1");
    EXPECT_EQ(ids("my_department"), QStringList({"D2"}));
    // Only memberships of other departments remain.
    EXPECT_EQ(ids("my_department_menber"), QStringList({"DM3", "DM4"}));
    EXPECT_TRUE(ids("my_project", "departmentid='D1'").isEmpty());
    const QStringList friends = ids("my_friend");
    EXPECT_FALSE(friends.contains("F7")) << "周八 was only in 研发部";
    EXPECT_TRUE(friends.contains("F1")) << "the logged-in 张三 stays";
    EXPECT_TRUE(friends.contains("F2")) << "李四 is in 财务部 too";
    EXPECT_TRUE(friends.contains("FT")) << "the administrator stays";
    EXPECT_TRUE(friends.contains("F4")) << "O'Neil was in no department before";
}

TEST_F(CascadesTest, DiaryDaysGoByTheirDatesWithTheirNotes) {
    for (const char* day : {"2024-03-31", "2024-03-01", "2024-02-29", "2024-04-01", "2024-03-15"})
        execute(QStringLiteral("insert into my_diary_tesmora (inputdate,username) values "
                               "('%1','tesmora')")
                    .arg(day));
    execute("insert into my_diarynote_tesmora (id,parentid,username) values "
            "('N1','2024-03-31','tesmora'),('N2','2024-04-01','tesmora')");
    // The start day counts and the end day does not: 03-01, 03-15 and 03-31 go, while 02-29 and
    // 04-01 stay.
    cascades->DeleteDiaryDays(QDate(2024, 3, 1), QDate(2024, 4, 1));
    EXPECT_EQ(scalar("select group_concat(inputdate) from (select inputdate from "
                     "my_diary_tesmora order by inputdate)")
                  .toString(),
              "2024-02-29,2024-04-01");
    // N1 hangs on 03-31 and goes with it; N2, on 04-01, stays.
    EXPECT_EQ(ids("my_diarynote_tesmora"), QStringList({"N2"}));
}

} // namespace
