/*
 * Runs the login bootstrap against a new data file in each test: each test calls
 * OpenDatabaseAndLogin through the fixture's login(), then reads or changes the file through a
 * second connection of its own. The bootstrap needs the file free, so the tests close that
 * connection before every further login, and one test keeps it open to show the bootstrap failing.
 * The checks cover what a first login creates, how views and indexes of older files are brought up
 * to date, which accounts may log in and with which role, the per-user diary tables, and that
 * edits made through the views reach their base tables.
 */
#include "core/bootstrap.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/ini_file.h"
#include "platform/password_hash.h"
#include "support/data_file.h"
#include "support/older_views.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The sixteen base tables of a bootstrapped file; with kViews they make the 22 names the first
// test expects, and no others.
const QStringList kTables = {
    "my_application", "my_article", "my_bank",   "my_department", "my_department_menber",
    "my_doct",        "my_docx",    "my_friend", "my_library",    "my_money",
    "my_plan",        "my_project", "my_reader", "my_supplier",   "my_support",
    "my_work"};
// The six views; the qs_ prefix is also what expectViewsAsDefinedNow uses to pick the views out of
// the schema objects.
const QStringList kViews = {"qs_application", "qs_library",   "qs_plan",
                            "qs_project",     "qs_docxscore", "qs_bank"};

class Bootstrap : public ::testing::Test {
protected:
    // Clearing role first means a failed login is checked against an empty role and not against
    // one left over from the previous call.
    bool login(const QString& user, const QString& password) {
        role.clear();
        return core::OpenDatabaseAndLogin(file.connectionString(), user, password, role);
    }
    // A connection of the test's own, opened after the bootstrap released the file.
    Connection& db() {
        // Opened lazily, so the bootstrap has the file to itself until a test first reads it; the
        // bootstrap throws while this connection holds the file, so tests close c before each
        // further login.
        if (!c.isOpen()) {
            file.open(c);
        }
        return c;
    }

    // Every view of the file as the program defines it now.
    void expectViewsAsDefinedNow() {
        // Whitespace is collapsed and letters are lowered on both sides, so only a real difference
        // in a view's definition fails, not its layout or letter case.
        for (const core::schema::Object& view : core::schema::sharedObjects("581427"))
            if (view.name.startsWith(QLatin1String("qs_")))
                EXPECT_EQ(db().scalar("select sql from sqlite_master where name=?", {view.name})
                              .toString()
                              .simplified()
                              .toLower(),
                          view.createSql.simplified().toLower())
                    << view.name.toStdString();
    }

    // Built anew for each test, as gtest makes a new fixture per test; it gives the folder and the
    // connection strings.
    DataFile file;
    Connection c;
    // Set by the bootstrap to the class of the account that logged in.
    QString role;
};

} // namespace

TEST_F(Bootstrap, EmptyFileGetsEveryTableViewAndTheAdministratorEvenWhenLoginFails) {
    // Even a failed login bootstraps the empty file in full.
    EXPECT_FALSE(login("tesmora", "wrong"));
    QStringList names = db().tableNames();
    for (const QString& name : kTables + kViews)
        EXPECT_TRUE(names.contains(name, Qt::CaseInsensitive)) << name.toStdString();
    // Sixteen tables plus six views make 22 names; the exact count shows the failed login made
    // nothing more, no diary tables among them.
    EXPECT_EQ(names.size(), kTables.size() + kViews.size());
    EXPECT_EQ(
        db().scalar("select count(*) from my_friend where name='tesmora' and class='A'").toInt(),
        1);
}

TEST_F(Bootstrap, AdministratorLogsInWithTheInitialPasswordWhichIsThenHashed) {
    // After the seeded password matches, the stored value is replaced by a hash, which the next
    // lines read.
    EXPECT_TRUE(login("tesmora", "581427"));
    EXPECT_EQ(role, "A");
    const QString stored =
        db().scalar("select pswd from my_friend where name='tesmora'").toString();
    EXPECT_TRUE(platform::isPasswordHash(stored));
    // Closed so the next bootstrap gets the file.
    c.close();
    EXPECT_TRUE(login("TESMORA", "581427")) << "the name compares without regard to case";
    // A password one digit off fails, so the hash is really compared.
    EXPECT_FALSE(login("tesmora", "581428"));
}

TEST_F(Bootstrap, InitialPasswordAndDatabasePasswordComeFromTheSettings) {
    // The settings are written into Tesmora.ini in the data file's folder before the first login,
    // so the bootstrap reads them.
    platform::IniFile ini(file.folder() + "/Tesmora.ini");
    ini.writeString("Database", "InitialPassword", "初始口令");
    ini.writeString("Database", "Password", "另一个密钥");
    // With InitialPassword set, the built-in password no longer opens the administrator account.
    EXPECT_FALSE(login("tesmora", "581427"));
    EXPECT_TRUE(login("tesmora", "初始口令"));
    Connection other;
    // A key other than the Password setting cannot open the file, which shows the file was made
    // under that setting.
    other.setConnectionString(file.connectionString("qmtrkvyn7306"));
    EXPECT_THROW(other.open(), Error);
}

TEST_F(Bootstrap, AccountsThatCannotLogIn) {
    // Only to get a bootstrapped file; the result is not checked.
    login("tesmora", "581427");
    // Classes G, null and C: of these only C is expected to log in.
    db().execute("insert into my_friend (id,name,class,pswd) values ('1','门卫','G','111')");
    db().execute("insert into my_friend (id,name,class,pswd) values ('2','无角色',null,'222')");
    db().execute("insert into my_friend (id,name,class,pswd) values ('3','财务','C','333')");
    c.close();
    struct Case {
        const char* user;
        const char* password;
        bool matched;
        const char* role;
    } cases[] = {{"门卫", "111", false, ""},
                 {"无角色", "222", false, ""},
                 {"财务", "333", true, "C"},
                 {"财务", "' or '1'='1", false, ""},
                 {"' or '1'='1", "' or '1'='1", false, ""},
                 {"财务' --", "333", false, ""}};
    // Names and passwords holding quotes and SQL text are matched as plain values, so they find no
    // account and leave the role empty.
    for (const Case& k : cases) {
        EXPECT_EQ(login(QString::fromUtf8(k.user), QString::fromUtf8(k.password)), k.matched)
            << k.user << "/" << k.password;
        EXPECT_EQ(role, QString::fromUtf8(k.role));
    }
}

TEST_F(Bootstrap, MissingViewIsTheOnlyThingAdded) {
    login("tesmora", "581427");
    // With one view dropped and a row added, the next bootstrap must make the view again and
    // change nothing else.
    db().execute("drop view qs_plan");
    db().execute("insert into my_plan (id,project) values ('p','保留')");
    c.close();
    // A login that fails still runs the repair.
    login("nobody", "x");
    EXPECT_TRUE(db().hasTable("qs_plan"));
    EXPECT_EQ(db().scalar("select project from my_plan").toString(), QStringLiteral("保留"));
    // Only one row: the administrator is not seeded a second time into a table that already
    // exists.
    EXPECT_EQ(db().scalar("select count(*) from my_friend").toInt(), 1);
}

// A file made with the older views, whose sums overflow on numbers beyond
// every field's range, gets the views as defined now at the next login, in
// place of the old ones; its rows and its other views stay as they were.
TEST_F(Bootstrap, OlderViewsAreMadeAgainSoThatHugeNumbersStillSum) {
    login("tesmora", "581427");
    Connection& d = db();
    // makeOlderViews puts in the older definitions, whose sums fail on overflow.
    makeOlderViews(d);
    d.execute("insert into my_plan (id,parentid,project,persondays) values ('P','01','总计划',10)");
    // C1 holds the largest 64-bit integer; adding C2's 1 makes the children's sum 2^63, one past
    // the range.
    d.execute("insert into my_plan (id,parentid,project,persondays) values "
              "('C1','P','子一',9223372036854775807)");
    d.execute("insert into my_plan (id,parentid,project,persondays) values ('C2','P','子二',1)");
    d.execute("insert into my_library (id,mc,sl) values ('L','螺栓',100)");
    d.execute("insert into my_application (id,bb,sl) values ('A1','L',9223372036854775807)");
    d.execute("insert into my_application (id,bb,sl) values ('A2','L',1)");
    // The older qs_plan raises an engine error on that overflow.
    EXPECT_THROW(d.scalar("select workdays from qs_plan where id='P'"), Error);
    // Kept to check that the repair leaves qs_project as it was.
    const QString project =
        d.scalar("select sql from sqlite_master where name='qs_project'").toString();
    c.close();

    ASSERT_TRUE(login("tesmora", "581427"));
    // Too large for 64 bits, the sums come as floating numbers.
    EXPECT_DOUBLE_EQ(db().scalar("select workdays from qs_plan where id='P'").toDouble(),
                     9223372036854775808.0);
    // A sum that fits still comes back as an integer.
    EXPECT_EQ(db().scalar("select workdays from qs_plan where id='C2'").toLongLong(), 1);
    // Stock left of L: 100 less the requests, 9223372036854775807 + 1 = 2^63, gives
    // -9223372036854775708, which fits in 64 bits and comes out exact.
    EXPECT_EQ(db().scalar("select sy from qs_library").toLongLong(), -9223372036854775708LL);
    EXPECT_EQ(db().scalar("select count(*) from qs_application").toInt(), 2);
    EXPECT_EQ(db().scalar("select count(*) from my_plan").toInt(), 3);
    EXPECT_EQ(db().scalar("select sql from sqlite_master where name='qs_project'").toString(),
              project);
    expectViewsAsDefinedNow();
}

// A file whose stock views the version before made, subtracting a sum of
// the requests that can be a floating number, gets them as defined now:
// the stock left is exact, also where the requests pass 64 bits.
TEST_F(Bootstrap, StockViewsOfTheVersionBeforeAreMadeAgainSoTheStockLeftIsExact) {
    login("tesmora", "581427");
    Connection& d = db();
    // makeInexactStockViews puts back views that subtract a floating sum of the requests.
    makeInexactStockViews(d);
    d.execute("insert into my_library (id,mc,sl) values ('L','螺栓',9223372036854775807)");
    d.execute("insert into my_library (id,mc,sl) values ('M',' or ''1''=''1',3)");
    d.execute("insert into my_application (id,bb,sl) values ('A1','L',9223372036854775807)");
    d.execute("insert into my_application (id,bb,sl) values ('A2','L',5)");
    // As floating numbers, the stock 9223372036854775807 and the requests' sum 9223372036854775812
    // both round to 2^63, so the old view gives 0 instead of -5.
    EXPECT_EQ(d.scalar("select sy from qs_library where id='L'").toDouble(), 0.0);
    c.close();

    ASSERT_TRUE(login("tesmora", "581427"));
    // Now an exact integer: 9223372036854775807 - 9223372036854775812 = -5.
    EXPECT_EQ(db().scalar("select sy from qs_library where id='L'"), QVariant(-5LL));
    // A material with no requests keeps its whole stock, and its quote-laden name does not upset
    // the view.
    EXPECT_EQ(db().scalar("select sy from qs_library where id='M'"), QVariant(3LL));
    // Each request row carries its material's stock left, so both of L's requests show -5.
    EXPECT_EQ(db().scalar("select count(*) from qs_application where sy=-5").toInt(), 2);
    expectViewsAsDefinedNow();
}

TEST_F(Bootstrap, LookupIndexesAreAddedOnceWhereMissingAndUsed) {
    login("tesmora", "581427");
    // A file from before the indexes.
    db().execute("drop index my_article_parentid");
    db().execute("drop index my_money_accountid");
    db().execute("drop index my_money_projectid");
    db().execute("insert into my_article (id,parentid,title,username) values (?,?,?,?)",
                 {"a1", "' or '1'='1", QStringLiteral("文档"), "tesmora"});
    db().execute("insert into my_money (id,projectid,atdate,amount,accountid) values (?,?,?,?,?)",
                 {"m1", QStringLiteral("科目' or '1'='1"), "2024-06-15", 12.5, "B'1"});
    c.close();
    // Two more logins: the second must not add the indexes again, which the count of 1 per name
    // checks; the mixed-case ParentID lookup must still use its index.
    login("tesmora", "581427");
    login("nobody", "x");
    struct Case {
        const char* table;
        const char* index;
        const char* lookup;
        int tableIndexes; // the key's own index and ours, nothing more
    } cases[] = {
        {"my_article", "my_article_parentid", "select id from my_article where ParentID = 'x'", 2},
        {"my_docx", "my_docx_bb", "select id from my_docx where bb = 'x'", 2},
        {"my_money", "my_money_accountid",
         "select sum(amount) from my_money where accountid = 'x' and atdate <= '2024-06-15'", 3},
        {"my_money", "my_money_projectid",
         "select distinct projectid from my_money order by "
         "projectid",
         3}};
    for (const Case& k : cases) {
        EXPECT_EQ(db().scalar("select count(*) from sqlite_master where type='index' and name=?",
                              {k.index})
                      .toInt(),
                  1);
        EXPECT_EQ(
            db().scalar("select count(*) from sqlite_master where type='index' and tbl_name=?",
                        {k.table})
                .toInt(),
            k.tableIndexes);
        Query plan(db());
        plan.setSql(QStringLiteral("explain query plan ") + k.lookup);
        plan.open();
        EXPECT_TRUE(plan.field("detail").asString().contains(k.index))
            << plan.field("detail").asString().toStdString();
    }
    EXPECT_EQ(
        db().scalar("select title from my_article where parentid=?", {"' or '1'='1"}).toString(),
        QStringLiteral("文档"));
    // The balances per account read the index, not every money row each.
    Query bankPlan(db());
    bankPlan.setSql(QStringLiteral("explain query plan select Amount,TotalRate from qs_bank"));
    bankPlan.open();
    QStringList steps;
    for (bankPlan.first(); !bankPlan.eof(); bankPlan.next())
        steps << bankPlan.field("detail").asString();
    // The view reads my_money twice, and each of those steps goes through the account index.
    EXPECT_EQ(steps.filter("my_money_accountid").size(), 2) << steps.join('\n').toStdString();
    // No step reads every row under the alias m.
    EXPECT_TRUE(steps.filter(QRegularExpression("^SCAN m")).isEmpty())
        << steps.join('\n').toStdString();
    EXPECT_EQ(db().scalar("select amount from my_money where accountid=? and projectid=?",
                          {"B'1", QStringLiteral("科目' or '1'='1")})
                  .toDouble(),
              12.5);
}

// Made before any bootstrap, so my_friend already exists when the first login runs.
TEST_F(Bootstrap, ExistingFriendTableGetsNoAdministrator) {
    db().execute("create table my_friend ([id] nvarchar(128) primary key not null, [name] "
                 "nvarchar(128), [class] nvarchar(128), [pswd] nvarchar(128) not null default "
                 "'581427')");
    c.close();
    // The bootstrap seeds the administrator only into a my_friend it creates itself, so this login
    // fails and the table stays empty.
    EXPECT_FALSE(login("tesmora", "581427"));
    EXPECT_EQ(db().scalar("select count(*) from my_friend").toInt(), 0);
}

TEST_F(Bootstrap, DiaryTablesPerUserQuotedAndSharedAcrossLetterCase) {
    login("tesmora", "581427");
    // A space, a single quote, a double quote and a closing bracket, to test quoting both as a
    // value and inside table names.
    const QString odd = QStringLiteral("王 五'\"]");
    db().execute("insert into my_friend (id,name,class) values ('9', " + sqlText(odd) + ", 'F')");
    // Alice and ALICE differ only in ASCII letter case.
    db().execute("insert into my_friend (id,name,class) values ('8', 'Alice', 'B')");
    db().execute("insert into my_friend (id,name,class) values ('7', 'ALICE', 'B')");
    c.close();
    EXPECT_TRUE(login(odd, "581427"));
    EXPECT_EQ(role, "F");
    EXPECT_TRUE(login("Alice", "581427"));
    EXPECT_TRUE(login("ALICE", "581427"));
    const QStringList names = db().tableNames();
    for (const QString& user : {QStringLiteral("tesmora"), odd, QStringLiteral("Alice")}) {
        EXPECT_TRUE(names.contains(core::schema::diaryTable(user), Qt::CaseInsensitive));
        EXPECT_TRUE(names.contains(core::schema::diaryNoteTable(user), Qt::CaseInsensitive));
        EXPECT_TRUE(names.contains(core::schema::diarySummaryTable(user), Qt::CaseInsensitive));
    }
    // Three tables match alice, not six: both spellings share one set of day, note and summary
    // tables.
    EXPECT_EQ(names.filter("alice", Qt::CaseInsensitive).size(), 3);
    // Only username is given, so the row shows the table's defaults, today's date and weather 6.
    db().execute("insert into " + sqlName(core::schema::diaryTable(odd)) + " (username) values (" +
                 sqlText(odd) + ")");
    Query day(db());
    day.setSql("select * from " + sqlName(core::schema::diaryTable(odd)));
    day.open();
    EXPECT_EQ(day.field("inputdate").asDate(), QDate::currentDate());
    EXPECT_EQ(day.field("weather").asString(), "6");
}

// The engine folds ASCII letters only, so full-width names apart in case
// are two accounts, and each gets its own diary tables.
TEST_F(Bootstrap, NamesApartInNonAsciiCaseGetTablesOfTheirOwn) {
    login("tesmora", "581427");
    const QStringList users = {QStringLiteral("Ａｂ'"), QStringLiteral("ＡＢ'")};
    for (int i = 0; i < users.size(); ++i)
        db().execute("insert into my_friend (id,name,class) values (" +
                     sqlText(QString::number(i)) + ", " + sqlText(users[i]) + ", 'B')");
    c.close();
    for (const QString& user : users) {
        SCOPED_TRACE(user.toStdString());
        EXPECT_TRUE(login(user, "581427"));
        for (const QString& table :
             {core::schema::diaryTable(user), core::schema::diaryNoteTable(user),
              core::schema::diarySummaryTable(user)}) {
            Query rows(db());
            rows.setSql("select count(*) as n from " + sqlName(table));
            // Each of the three tables must exist under this spelling's own name.
            EXPECT_NO_THROW(rows.open()) << table.toStdString();
        }
        // Closed so the next user's bootstrap gets the file.
        c.close();
    }
}

TEST_F(Bootstrap, OnlyTheDayTableMeansNothingIsCreated) {
    login("tesmora", "581427");
    // While the day table is still there, the next login creates neither of the other two.
    db().execute("drop table my_diarynote_tesmora");
    db().execute("drop table my_diarysummary_tesmora");
    c.close();
    login("tesmora", "581427");
    EXPECT_FALSE(db().hasTable("my_diarynote_tesmora"));
    EXPECT_FALSE(db().hasTable("my_diarysummary_tesmora"));
}

TEST_F(Bootstrap, EngineFailuresPassThroughAndReleaseTheFile) {
    login("tesmora", "581427");
    // Opens the test's connection and leaves it holding the file.
    db();
    EXPECT_THROW(login("tesmora", "581427"), Error) << "the file is held by the test's connection";
    c.close();
    // A connection string with a wrong key makes the engine fail, and its Error reaches the
    // caller.
    EXPECT_THROW(
        core::OpenDatabaseAndLogin(file.connectionString("错误"), "tesmora", "581427", role),
        Error);
    EXPECT_TRUE(login("tesmora", "581427")) << "a failed bootstrap leaves the file free";
}

TEST_F(Bootstrap, ViewsPostToTheirBaseTables) {
    login("tesmora", "581427");
    Connection& d = db();
    d.execute("insert into my_plan (id,parentid,project,persondays) values ('P','01','总计划',10)");
    d.execute("insert into my_plan (id,parentid,project,persondays) values ('C1','P','子一',3)");
    // C2 has no persondays; the sum skips the null, so P's workdays is 3, from C1 alone, and P's
    // own 10 is not counted.
    d.execute("insert into my_plan (id,parentid,project,persondays) values ('C2','P','子二',null)");
    d.execute("insert into my_library (id,mc,sl) values ('L','螺栓',100)");
    d.execute("insert into my_application (id,bb,sl) values ('A1','L',30)");
    d.execute("insert into my_docx (id,filen) values ('D','报告.doc')");
    d.execute("insert into my_reader (id,bb,score) values ('R1','D',4)");
    d.execute("insert into my_reader (id,bb,score) values ('R2','D',5)");
    d.execute("insert into my_bank (id,account,dateinput,interestrate,interesttaxrate) values "
              "('B','定期一号','2024-01-01',3.65,20)");
    d.execute(
        "insert into my_money (id,atdate,amount,accountid) values ('M1','2024-01-01',1000,'B')");
    d.execute(
        "insert into my_money (id,atdate,amount,accountid) values ('M2','2024-06-01',500,'B')");

    Query plan(d);
    plan.setSql("select * from qs_plan where id='P'");
    plan.open();
    EXPECT_EQ(plan.field("workdays").asInteger(), 3);
    plan.edit();
    // The value holds quotes, to show it is written into my_plan as plain text.
    plan.field("project").setString("改名' or '1'='1");
    plan.post();
    EXPECT_EQ(d.scalar("select project from my_plan where id='P'").toString(), "改名' or '1'='1");

    Query library(d);
    library.setSql("select * from qs_library");
    library.open();
    // 100 in stock less the request's 30.
    EXPECT_EQ(library.field("sy").asInteger(), 70);
    library.edit();
    library.field("sl").setInteger(120);
    library.post();
    // Requery reads the view again, so 120 - 30 = 90 shows.
    library.requery();
    EXPECT_EQ(library.field("sy").asInteger(), 90);

    Query docs(d);
    docs.setSql("select * from qs_docxscore");
    docs.open();
    // Two readers, with scores 4 + 5 = 9.
    EXPECT_EQ(docs.field("sumreader").asInteger(), 2);
    EXPECT_DOUBLE_EQ(docs.field("sumscore").asFloat(), 9);
    docs.edit();
    docs.field("suser").setString(QStringLiteral("作者甲"));
    docs.post();
    EXPECT_EQ(d.scalar("select suser from my_docx").toString(), QStringLiteral("作者甲"));

    Query bank(d);
    bank.setSql("Select * From qs_bank");
    // The date parameter picks the money rows that count: on 2024-03-31 only M1, dated 2024-01-01.
    bank.setDateParameter(QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    bank.open();
    EXPECT_DOUBLE_EQ(bank.field("Amount").asFloat(), 1000);
    // 90 days of 3.65% on 1000, less 20% tax.
    EXPECT_NEAR(bank.field("TotalRate").asFloat(), 1000 * 0.0365 * 90 / 365 * 0.8, 1e-9);
    bank.setDateParameter(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    bank.requery();
    // By the year's end M2 counts too: 1000 + 500.
    EXPECT_DOUBLE_EQ(bank.field("Amount").asFloat(), 1500);
    bank.edit();
    bank.field("bankname").setString(QStringLiteral("工商银行"));
    bank.post();
    EXPECT_EQ(d.scalar("select bankname from my_bank").toString(), QStringLiteral("工商银行"));
}
