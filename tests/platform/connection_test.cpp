/*
 * Tests the data-file layer: ConnectionString builds and parses the Jet-style text that names a
 * file and its password, and Connection opens that file, encrypted with SQLCipher, through it. The
 * helpers openWith and failureOf set a connection string and then open, and failureOf turns a
 * thrown Error into its message. RawFile opens a file through SQLCipher directly, with a chosen
 * page size, to make files laid out at 1 KiB or 4 KiB pages. The tests cover quoting, encryption
 * on disk, exclusive use, table listing, nested transactions, page sizes, rollback of a cut-short
 * write, and the EngineFaults table that gives each engine failure a Chinese cause followed by the
 * engine's text in brackets.
 */
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "support/data_file.h"
#include "support/file_faults.h"
#include "support/source_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sqlcipher/sqlite3.h>

using namespace platform::db;

namespace {

// Every test opens through these two calls: set the string, then open.
void openWith(Connection& c, const QString& connectionString) {
    c.setConnectionString(connectionString);
    c.open();
}

// Returns the message of the Error thrown while opening, or an empty string when the open
// succeeds; exceptions of any other type are not caught here.
QString failureOf(const QString& connectionString) {
    Connection c;
    try {
        openWith(c, connectionString);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// What a person reads: the cause in Chinese, the engine's text in brackets.
QString wrongKey(const QString& path) {
    return QStringLiteral("数据文件“%1”的数据库密码不对，或者这个文件不是数据文件。\n"
                          "（file is encrypted or is not a database）")
        .arg(path);
}
// Same shape as wrongKey: the cause, a newline, then the engine's text in full-width brackets; it
// is expected when another open Connection holds the file.
QString heldElsewhere(const QString& path) {
    return QStringLiteral("数据文件“%1”已被另一个程序打开，请关闭那个程序后再试。\n"
                          "（database is locked）")
        .arg(path);
}
// SQLCipher's own connection to a file, keyed with the given page size as
// older versions of the program (1 KiB) or newer ones (4 KiB) write them.
class RawFile {
public:
    // Opens or creates the file, keys it with the password parsed out of a DataFile's connection
    // string, then sets cipher_page_size after the key and before any page is read or written, so
    // the file gets that page size. The tests later open these files with that password through
    // Connection.
    RawFile(const QString& path, int pageSize) {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray key =
            ConnectionString::parse(DataFile().connectionString()).password.toUtf8();
        sqlite3_key(m_db, key.constData(), int(key.size()));
        run("PRAGMA cipher_page_size = " + QByteArray::number(pageSize));
    }
    ~RawFile() { sqlite3_close(m_db); }
    // ASSERT_EQ in a void helper returns only from run, not from the calling test, so a failed
    // statement is reported and the test goes on.
    void run(const QByteArray& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << sql.constData() << ": " << (error ? error : "");
    }

private:
    sqlite3* m_db = nullptr;
};

// Inserts one row for each i from `from` to `to` - 1; for example, (0, 10) gives rows 0 to 9. The
// doubled apostrophe is SQL's escape and is stored as a single one, and the 200 x's make each row
// add a fixed bulk to the file.
void fillRows(RawFile& raw, int from, int to) {
    for (int i = from; i < to; ++i)
        raw.run("insert into t values ('" + QStringLiteral("第%1行 O''Brien").arg(i).toUtf8() +
                "', '" + QByteArray(200, 'x') + "')");
}

// Resolves a fixture by name under the test data folder in the source tree.
QString fixtureFile(const QString& name) {
    return sourceFile(QStringLiteral("tests/platform/data_数据/") + name);
}

// The password containing ';' and '=' is written unquoted as the last field, and parse still
// returns it whole, up to the closing semicolon.
TEST(ConnectionString, BuildsAndParsesTheJetForm) {
    const QString text = ConnectionString::build(QStringLiteral("/数据/随记 1.qvz"), "pa;ss=word");
    EXPECT_EQ(text, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/数据/随记 1.qvz;Mode=Share "
                    "Exclusive;Jet OLEDB:Database Password=pa;ss=word;");
    const ConnectionString parsed = ConnectionString::parse(text);
    EXPECT_EQ(parsed.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(parsed.dataSource, QStringLiteral("/数据/随记 1.qvz"));
    EXPECT_EQ(parsed.mode, "Share Exclusive");
    EXPECT_EQ(parsed.password, "pa;ss=word");
}

// dataSource is the path handed to build, and written is the form expected inside the string.
// PrintTo makes GoogleTest name a case by `name` instead of dumping its bytes.
struct SourceCase {
    const char* name;
    QString dataSource;
    QString written; // as it stands in the connection string
    friend void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectionStringSource : public ::testing::TestWithParam<SourceCase> {};

// build quotes a path that holds ';' or starts with a quote or apostrophe, doubling any double
// quote inside it; parse undoes this. For example, /数据;"甲"/随记.qvz is written as
// "/数据;""甲""/随记.qvz". In the last case, quoting keeps the password field's text inside the path
// from being read as a field of its own.
TEST_P(ConnectionStringSource, ReadsBackTheSamePath) {
    const SourceCase& c = GetParam();
    const QString text = ConnectionString::build(c.dataSource, "pa;ss");
    EXPECT_TRUE(text.contains(";Data Source=" + c.written + ";Mode=")) << text.toStdString();
    const ConnectionString parsed = ConnectionString::parse(text);
    EXPECT_EQ(parsed.dataSource, c.dataSource);
    EXPECT_EQ(parsed.mode, "Share Exclusive");
    EXPECT_EQ(parsed.password, "pa;ss");
}

// The name lambda gives each instance its case's name in the test list.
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

// parse accepts a single-quoted value with a doubled apostrophe and a space after the closing
// quote, a double-quoted mode that contains ';', and skips a field with no '=' ("stray"). A double
// quote that is never closed makes the rest of the string the value.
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

// Tests the quoting end to end through a real folder name. The empty file made by QFile is enough
// for Connection to open and create a table in. The inner block ends the first Connection before
// the second opens, since a second open fails while the first holds the file.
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

// An empty password gets its own message, with no path in it.
TEST(Connection, EmptyPasswordIsReportedAsSuch) {
    DataFile file;
    EXPECT_EQ(failureOf(ConnectionString::build(file.path(), "")),
              QStringLiteral("数据库密码为空，无法打开数据文件。"));
}

// After writing, the bytes on disk must not begin with plain SQLite's header or contain the stored
// text's UTF-8. The size check shows that pages were really written.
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

// A wrong password and a file of 4096 'x' bytes both give the same wrongKey message. A file that
// does not exist fails as well, but only the fact of a message is checked, not its text.
TEST(Connection, FailuresCarryTheEnginesTextAfterWhatItMeans) {
    DataFile file;
    {
        Connection c;
        openWith(c, file.connectionString());
        c.execute("create table t ([v] integer)");
    }
    EXPECT_EQ(failureOf(file.connectionString("wrong'password")), wrongKey(file.path()));

    TempFolder folder;
    QFile text(folder.file("不是数据.qvz"));
    text.open(QIODevice::WriteOnly);
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(failureOf(ConnectionString::build(text.fileName(), "p")), wrongKey(text.fileName()));
    EXPECT_FALSE(failureOf(ConnectionString::build(folder.file("没有.qvz"), "p")).isEmpty());
}

// A second Connection fails as locked while the first is open; after first.close() the same open
// succeeds, and failureOf returns "".
TEST(Connection, SecondOpenFailsWhileTheFirstHoldsTheFile) {
    DataFile file;
    Connection first;
    openWith(first, file.connectionString());
    first.execute("create table t ([v] integer)");
    EXPECT_EQ(failureOf(file.connectionString()), heldElsewhere(file.path()));
    first.close();
    EXPECT_EQ(failureOf(file.connectionString()), "");
}

// tableNames gives tables and views in their created spelling and leaves out the engine's own
// tables, while hasTable ignores case. execute throws on text holding two statements, and the
// table is still there afterwards, so the drop after the semicolon never ran.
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

// A Transaction that goes out of scope without commit undoes its inserts; with commit, they stay.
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

// Three inserts go in under the outer transaction, yet the count is 2: the first inner
// transaction, ended without commit, undoes only its own row. The outer one, also never committed,
// then takes all rows back, giving 0. In the second block, both inner and outer commit, so the
// inner row stays.
TEST(Connection, ATransactionInsideAnotherIsPartOfIt) {
    DataFile file;
    Connection c;
    openWith(c, file.connectionString());
    c.execute("create table t ([v] nvarchar(20))");
    {
        Transaction outer(c);
        c.execute("insert into t values (?)", {QStringLiteral("外层")});
        {
            Transaction inner(c);
            c.execute("insert into t values (?)", {"' or '1'='1"});
        }
        {
            Transaction inner(c);
            c.execute("insert into t values (?)", {QStringLiteral("内层")});
            inner.commit();
        }
        EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 2);
    }
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 0);
    {
        Transaction outer(c);
        {
            Transaction inner(c);
            c.execute("insert into t values (?)", {QStringLiteral("内层")});
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(c.scalar("select v from t").toString(), QStringLiteral("内层"));
}

// A new file's size is a whole number of 4096-byte pages, and page_size reads 4096 after
// reopening.
TEST(Connection, NewFilesGetFourKiBPagesAndOpenAgain) {
    DataFile file;
    {
        Connection c;
        openWith(c, file.connectionString());
        c.execute("create table t ([v] nvarchar(50))");
        c.execute("insert into t values (?)", {QStringLiteral("新的文件")});
    }
    EXPECT_EQ(QFileInfo(file.path()).size() % 4096, 0);
    Connection c;
    openWith(c, file.connectionString());
    EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), 4096);
    EXPECT_EQ(c.scalar("select v from t").toString(), QStringLiteral("新的文件"));
}

TEST(Connection, OlderFilesKeepTheirOneKiBPages) {
    // The older program's own file, and one of SQLCipher's whose size happens
    // to be a multiple of 4 KiB, so that 4 KiB is tried first.
    DataFile file;
    // The fixture is copied next to the DataFile, and the owner is given read and write permission
    // so that the test can write to the copy whatever permissions the source carried.
    const QString older = file.folder() + QStringLiteral("/旧版随记.qvz");
    ASSERT_TRUE(QFile::copy(fixtureFile(QStringLiteral("旧版随记.qvz")), older));
    QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner);
    {
        Connection c;
        openWith(c, ConnectionString::build(
                        older, ConnectionString::parse(file.connectionString()).password));
        EXPECT_EQ(c.scalar("select title from my_article").toString(),
                  QStringLiteral("旧版的文档"));
        EXPECT_EQ(c.scalar("select note from my_money").toString(), "' or '1'='1");
        EXPECT_EQ(c.scalar("select filed from my_docx").toByteArray(), QByteArray(5000, 'j'));
    }
    {
        // Builds a 1 KiB-page file with RawFile and adds one row at a time until its size is a
        // multiple of 4096. `i == 0` makes the loop add at least one row even when creating the
        // table alone already gave such a size.
        RawFile raw(file.path(), 1024);
        raw.run("create table t ([v] nvarchar(50), [w] nvarchar(250))");
        for (int i = 0; QFileInfo(file.path()).size() % 4096 != 0 || i == 0; ++i)
            fillRows(raw, i, i + 1);
    }
    // Each 1 KiB file must open at 1024, grow when written, then reopen with the new table
    // readable and integrity_check reporting "ok".
    for (const QString& path : {older, file.path()}) {
        const QString connection = ConnectionString::build(
            path, ConnectionString::parse(file.connectionString()).password);
        const qint64 sizeBefore = QFileInfo(path).size();
        {
            Connection c;
            openWith(c, connection);
            EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), 1024) << path.toStdString();
            c.execute("create table [新表] ([v] nvarchar(50))");
            c.execute("insert into [新表] values (?)", {"' or '1'='1"});
        }
        EXPECT_GT(QFileInfo(path).size(), sizeBefore);
        Connection c;
        openWith(c, connection);
        EXPECT_EQ(c.scalar("select v from [新表]").toString(), "' or '1'='1");
        EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
    }
}

// Run at both page sizes: 10 committed rows, then an open transaction adding 1990 more. The file
// and its -journal are copied mid-transaction, as a crash would leave them. ROLLBACK then restores
// the original, so only the copy is cut short. Opening the copy must roll back through the journal
// under the file's page size, leaving 10 rows.
TEST(Connection, AWriteCutShortIsRolledBackUnderTheFilesPageSize) {
    for (const int pageSize : {1024, 4096}) {
        DataFile file;
        const QString cut = file.folder() + QStringLiteral("/中断.qvz");
        {
            RawFile raw(file.path(), pageSize);
            raw.run("create table t ([v] nvarchar(50), [w] nvarchar(250))");
            fillRows(raw, 0, 10);
            // A small cache spills the transaction's pages into the file
            // before it commits, as a long write does.
            raw.run("PRAGMA cache_size = 5");
            raw.run("BEGIN");
            fillRows(raw, 10, 2000);
            ASSERT_TRUE(QFile::copy(file.path(), cut));
            ASSERT_TRUE(QFile::copy(file.path() + "-journal", cut + "-journal"));
            raw.run("ROLLBACK");
        }
        Connection c;
        openWith(c, ConnectionString::build(
                        cut, ConnectionString::parse(file.connectionString()).password));
        EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), pageSize);
        EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 10);
        EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
    }
}

// A data file of a few hundred rows over many pages, so that its middle lies
// in the rows.
void fillDataFile(const DataFile& file) {
    // All 400 rows, each with a 200-character second column, go in under one Transaction, so they
    // are committed together by a single commit.
    Connection c;
    file.open(c);
    c.execute("create table t ([v] nvarchar(50), [w] nvarchar(250))");
    Transaction work(c);
    for (int i = 0; i < 400; ++i)
        c.execute("insert into t values (?, ?)",
                  {QStringLiteral("第%1行 ' or '1'='1").arg(i), QString(200, QChar(0x8bb0))});
    work.commit();
}

// sum(length(w)) reads every row's long column, so a damaged page anywhere in the rows is reached.
void readAll(const DataFile& file) {
    Connection c;
    file.open(c);
    c.scalar("select count(*), sum(length(w)) from t");
}

// One row with a 200000-character value, far bigger than a page, so the insert needs many new
// pages.
void insertBig(Connection& c) {
    c.execute("insert into t values (?, ?)",
              {QStringLiteral("大的一行"), QString(200000, QChar(0x5927))});
}

// One engine failure: fail must throw it, and fault, code, cause (with %1 as the path) and
// engineText are what the Error must carry.
struct EngineFault {
    const char* name;
    std::function<void(const DataFile&)> fail; // throws the failure to check
    Fault fault;
    int code;          // the engine's extended result code
    const char* cause; // %1: the data file's path
    const char* engineText;
    friend void PrintTo(const EngineFault& c, std::ostream* os) { *os << c.name; }
};

class EngineFaults : public ::testing::TestWithParam<EngineFault> {};

// The file name holds a space and apostrophes, to show that the path is put into the message as it
// stands. The message is the cause, a newline, and the engine text in full-width brackets; fault,
// code and engine text are also checked one by one.
TEST_P(EngineFaults, SayTheCauseInChineseWithTheEnginesTextInBrackets) {
    const EngineFault& c = GetParam();
    DataFile file(QStringLiteral("随记 '甲'.qvz"));
    fillDataFile(file);
    try {
        c.fail(file);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.cause).arg(file.path()) +
                                   QStringLiteral("\n（") + QString::fromUtf8(c.engineText) +
                                   QStringLiteral("）"));
        EXPECT_EQ(e.fault(), c.fault);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.engineText(), QString::fromUtf8(c.engineText));
    }
}

// Causes shared by several cases; kMalformed is the engine text for all three damage cases.
const char* const kFull = "磁盘空间已满，数据文件“%1”无法写入。请腾出磁盘空间后再试。";
const char* const kReadOnly =
    "数据文件“%1”是只读的，无法写入。请检查它的权限，以及它所在的文件夹和磁盘能否写入。";
const char* const kDamaged = "数据文件“%1”已损坏：内容不完整或者被改动过。请用它的备份替换。";
const char* const kMalformed = "database disk image is malformed";

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineFaults,
    ::testing::Values(
        EngineFault{"diskFull",
                    [](const DataFile& file) {
                        Connection c;
                        file.open(c);
                        // Caps the file at its current page count, so any insert that needs a new
                        // page fails with SQLITE_FULL.
                        c.execute("PRAGMA max_page_count = " +
                                  c.scalar("PRAGMA page_count").toString());
                        insertBig(c);
                    },
                    Fault::Full, SQLITE_FULL, kFull, "database or disk is full"},
        EngineFault{"writeBeyondTheFileSizeLimit",
                    [](const DataFile& file) {
                        Connection c;
                        file.open(c);
                        // The limit lasts for `limit`'s scope and is set to the file's present
                        // size, so the big insert's write past it fails with the write variant of
                        // the I/O error.
                        FileSizeLimit limit(QFileInfo(file.path()).size());
                        insertBig(c);
                    },
                    Fault::InputOutput, SQLITE_IOERR_WRITE,
                    "读写数据文件“%1”时发生输入输出错误，请检查磁盘。", "disk I/O error"},
        EngineFault{"readOnlyFile",
                    [](const DataFile& file) {
                        // Writes are refused before opening, and opening alone fails with
                        // SQLITE_READONLY, so open itself writes to the file.
                        WritesRefused readOnly(file.path());
                        Connection c;
                        file.open(c);
                    },
                    Fault::ReadOnly, SQLITE_READONLY, kReadOnly,
                    "attempt to write a readonly database"},
        EngineFault{"readOnlyFolder",
                    [](const DataFile& file) {
                        Connection c;
                        file.open(c);
                        // The file itself stays writable, but the insert needs a file beside it in
                        // the folder, which cannot be created, giving SQLITE_CANTOPEN.
                        WritesRefused readOnly(file.folder());
                        insertBig(c);
                    },
                    Fault::CannotOpen, SQLITE_CANTOPEN,
                    "无法打开数据文件“%1”或它旁边的临时文件，请检查文件和它所在文件夹的权限。",
                    "unable to open database file"},
        EngineFault{"cutShortInAPage",
                    [](const DataFile& file) {
                        // Cuts the file to half its size plus 100 bytes, so it ends inside a page;
                        // for example, 81920 bytes becomes 41060, not a multiple of 4096.
                        cutShort(file.path(), QFileInfo(file.path()).size() / 2 + 100);
                        readAll(file);
                    },
                    Fault::Damaged, SQLITE_CORRUPT, kDamaged, kMalformed},
        EngineFault{"cutShortAtAPage",
                    [](const DataFile& file) {
                        // Half the file rounded down to whole 4096-byte pages; for example, 81920
                        // becomes 81920 / 8192 * 4096 = 40960, so the file ends on a page
                        // boundary.
                        cutShort(file.path(), QFileInfo(file.path()).size() / 8192 * 4096);
                        readAll(file);
                    },
                    Fault::Damaged, SQLITE_CORRUPT, kDamaged, kMalformed},
        EngineFault{"sixteenBytesChangedInTheMiddle",
                    [](const DataFile& file) {
                        overwriteMiddle(file.path());
                        readAll(file);
                    },
                    Fault::Damaged, SQLITE_CORRUPT, kDamaged, kMalformed},
        EngineFault{"heldByAnotherConnection",
                    [](const DataFile& file) {
                        // holder stays open while readAll opens a second Connection on the same
                        // file, which gets SQLITE_BUSY.
                        Connection holder;
                        file.open(holder);
                        readAll(file);
                    },
                    Fault::Locked, SQLITE_BUSY,
                    "数据文件“%1”已被另一个程序打开，请关闭那个程序后再试。", "database is locked"},
        EngineFault{"anotherKey",
                    [](const DataFile& file) {
                        Connection c;
                        // The other password holds apostrophes, so the key text reaches the engine
                        // unaltered, and a wrong key still reads as SQLITE_NOTADB.
                        file.open(c, QStringLiteral("别的' or '1'='1"));
                    },
                    Fault::WrongKey, SQLITE_NOTADB,
                    "数据文件“%1”的数据库密码不对，或者这个文件不是数据文件。",
                    "file is encrypted or is not a database"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
