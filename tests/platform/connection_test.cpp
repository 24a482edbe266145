#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "support/data_file.h"

#include <QDir>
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

struct SourceCase {
    const char* name;
    QString dataSource;
    QString written; // as it stands in the connection string
    friend void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectionStringSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ConnectionStringSource, ReadsBackTheSamePath) {
    const SourceCase& c = GetParam();
    const QString text = ConnectionString::build(c.dataSource, "pa;ss");
    EXPECT_TRUE(text.contains(";Data Source=" + c.written + ";Mode=")) << text.toStdString();
    const ConnectionString parsed = ConnectionString::parse(text);
    EXPECT_EQ(parsed.dataSource, c.dataSource);
    EXPECT_EQ(parsed.mode, "Share Exclusive");
    EXPECT_EQ(parsed.password, "pa;ss");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringSource,
    ::testing::Values(
        SourceCase{"plain", QStringLiteral("/数据/随记 1.qvz"), QStringLiteral("/数据/随记 1.qvz")},
        SourceCase{"semicolon", QStringLiteral("/数据;备份/随记.qvz"),
                   QStringLiteral("\"/数据;备份/随记.qvz\"")},
        SourceCase{"quoteInside", QStringLiteral("/数据;\"甲\"/随记.qvz"),
                   QStringLiteral("\"/数据;\"\"甲\"\"/随记.qvz\"")},
        SourceCase{"openingQuote", QStringLiteral("\"随记.qvz"),
                   QStringLiteral("\"\"\"随记.qvz\"")},
        SourceCase{"openingApostrophe", QStringLiteral("' or '1'='1"),
                   QStringLiteral("\"' or '1'='1\"")},
        SourceCase{"passwordKeyInPath", QStringLiteral("/Jet OLEDB:Database Password=x;/随记.qvz"),
                   QStringLiteral("\"/Jet OLEDB:Database Password=x;/随记.qvz\"")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionString, ReadsQuotedValuesAsOleDbWritesThem) {
    const ConnectionString parsed = ConnectionString::parse(
        "Provider=Microsoft.Jet.OLEDB.4.0;stray;Data Source='C:\\数据;甲''s\\随记.qvz' ;"
        "Mode=\"Share;Exclusive\";Jet OLEDB:Database Password=\"口令\";");
    EXPECT_EQ(parsed.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(parsed.dataSource, QStringLiteral("C:\\数据;甲's\\随记.qvz"));
    EXPECT_EQ(parsed.mode, "Share;Exclusive");
    EXPECT_EQ(parsed.password, QStringLiteral("\"口令\""));
    EXPECT_EQ(ConnectionString::parse("Data Source=\"未结束;的引号").dataSource,
              QStringLiteral("未结束;的引号"));
}

TEST(Connection, OpensADataFileInAFolderWhoseNameHoldsASemicolon) {
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("数据;备份")));
    const QString path = folder.file(QStringLiteral("数据;备份/随记.qvz"));
    QFile(path).open(QIODevice::WriteOnly);
    {
        Connection c;
        openWith(c, ConnectionString::build(path, "口令"));
        EXPECT_EQ(c.fileName(), path);
        c.execute("create table t ([v] integer)");
    }
    Connection again;
    openWith(again, ConnectionString::build(path, "口令"));
    EXPECT_TRUE(again.hasTable("t"));
}

TEST(Connection, EmptyPasswordIsReportedAsSuch) {
    DataFile file;
    EXPECT_EQ(failureOf(ConnectionString::build(file.path(), "")),
              QStringLiteral("数据库密码为空，无法打开数据文件。"));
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

TEST(Connection, FailuresCarryTheEnginesText) {
    DataFile file;
    {
        Connection c;
        openWith(c, file.connectionString());
        c.execute("create table t ([v] integer)");
    }
    EXPECT_EQ(failureOf(file.connectionString("wrong-password")),
              "file is encrypted or is not a database");

    TempFolder folder;
    QFile text(folder.file("不是数据.qvz"));
    text.open(QIODevice::WriteOnly);
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(failureOf(ConnectionString::build(text.fileName(), "p")),
              "file is encrypted or is not a database");
    EXPECT_FALSE(failureOf(ConnectionString::build(folder.file("没有.qvz"), "p")).isEmpty());
}

TEST(Connection, SecondOpenFailsWhileTheFirstHoldsTheFile) {
    DataFile file;
    Connection first;
    openWith(first, file.connectionString());
    first.execute("create table t ([v] integer)");
    EXPECT_EQ(failureOf(file.connectionString()), "database is locked");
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
