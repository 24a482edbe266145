#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "support/data_file.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

void openWith(Connection& c, const QString& connectionString) {
    c.setConnectionString(connectionString);
    c.open();
}

QString failureOf(const QString& connectionString) {
    Connection c;
    try {
        openWith(c, connectionString);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

const QString kWrongKey = QStringLiteral("数据文件的密码不对，或者这个文件不是数据文件。\n"
                                         "file is encrypted or is not a database");
const QString kHeldElsewhere =
    QStringLiteral("数据文件已被另一个程序打开，请关闭那个程序后再试。\ndatabase is locked");

} // namespace

TEST(ConnectionString, BuildsAndParsesTheDesignsForm) {
    const QString text = ConnectionString::build(QStringLiteral("/数据/随记 1.qvz"), "pa;ss=word");
    EXPECT_EQ(text, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/数据/随记 1.qvz;Mode=Share "
                    "Exclusive;Jet OLEDB:Database Password=pa;ss=word;");
    const ConnectionString parsed = ConnectionString::parse(text);
    EXPECT_EQ(parsed.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(parsed.dataSource, QStringLiteral("/数据/随记 1.qvz"));
    EXPECT_EQ(parsed.mode, "Share Exclusive");
    EXPECT_EQ(parsed.password, "pa;ss=word");
}

TEST(Connection, DataFileIsEncryptedOnDisk) {
    DataFile file;
    {
        Connection c;
        openWith(c, file.connectionString());
        c.execute("create table t ([v] nvarchar(50))");
        c.execute("insert into t values ('秘密的日记内容')");
    }
    QFile raw(file.path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("秘密的日记内容").toUtf8()));
}

TEST(Connection, FailuresCarryTheEnginesTextAfterWhatItMeans) {
    DataFile file;
    {
        Connection c;
        openWith(c, file.connectionString());
        c.execute("create table t ([v] integer)");
    }
    EXPECT_EQ(failureOf(file.connectionString("wrong'password")), kWrongKey);

    TempFolder folder;
    QFile text(folder.file("不是数据.qvz"));
    text.open(QIODevice::WriteOnly);
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(failureOf(ConnectionString::build(text.fileName(), "p")), kWrongKey);
    EXPECT_FALSE(failureOf(ConnectionString::build(folder.file("没有.qvz"), "p")).isEmpty());
}

TEST(Connection, SecondOpenFailsWhileTheFirstHoldsTheFile) {
    DataFile file;
    Connection first;
    openWith(first, file.connectionString());
    first.execute("create table t ([v] integer)");
    EXPECT_EQ(failureOf(file.connectionString()), kHeldElsewhere);
    first.close();
    EXPECT_EQ(failureOf(file.connectionString()), "");
}

TEST(Connection, TableNamesLeaveSystemTablesOutAndIgnoreCase) {
    DataFile file;
    Connection c;
    openWith(c, file.connectionString());
    c.execute("create table My_Plan ([id] integer primary key)");
    c.execute("create view qs_x as select * from my_plan");
    EXPECT_EQ(c.tableNames(), QStringList({"My_Plan", "qs_x"}));
    EXPECT_TRUE(c.hasTable("MY_PLAN"));
    EXPECT_THROW(c.execute("select 1; drop table My_Plan"), Error);
    EXPECT_TRUE(c.hasTable("my_plan"));
}

TEST(Connection, TransactionRollsBackUnlessCommitted) {
    DataFile file;
    Connection c;
    openWith(c, file.connectionString());
    c.execute("create table t ([v] integer)");
    {
        Transaction t(c);
        c.execute("insert into t values (1)");
    }
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 0);
    {
        Transaction t(c);
        c.execute("insert into t values (1)");
        t.commit();
    }
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 1);
}

TEST(Connection, ASavepointUndoesItsStepAloneUnlessReleased) {
    DataFile file;
    Connection c;
    openWith(c, file.connectionString());
    c.execute("create table t ([v] integer)");
    {
        Transaction t(c);
        c.execute("insert into t values (1)");
        {
            Savepoint step(c);
            c.execute("insert into t values (2)");
        }
        {
            Savepoint step(c);
            c.execute("insert into t values (3)");
            step.release();
        }
        t.commit();
    }
    EXPECT_EQ(c.scalar("select group_concat(v) from t").toString(), u"1,3");
}
