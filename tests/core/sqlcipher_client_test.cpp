/*
 * Checks that the sqlcipher example in the project README really opens a data file the program
 * made. readmeStatements takes the first sql code block after the README heading and splits it
 * into lines. runClient feeds those lines to the sqlcipher command-line client and collects its
 * merged output and exit code. The fixture first lets the bootstrap fill a new data file through a
 * failed login, then adds a contact whose name carries quotes. The correct statements must print
 * that contact; a wrong key or page size must not.
 */
#include "core/bootstrap.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "support/data_file.h"
#include "support/source_files.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The statements of the README's sqlcipher example, as a reader would type them.
QStringList readmeStatements() {
    QFile readme(sourceFile(QStringLiteral("README.md")));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    // The block is searched for from the heading on, so it must follow it; if the heading, the
    // opening fence or the closing fence is missing, the list is empty and the fixture's size
    // check fails.
    const qsizetype section = text.indexOf(u"## Reading the data file with sqlcipher");
    const qsizetype start = text.indexOf(u"```sql\n", section);
    // start + 7 skips the seven characters of "```sql" and its newline, so the text taken runs
    // from the first statement up to the closing fence.
    const qsizetype end = text.indexOf(u"```", start + 7);
    if (section < 0 || start < 0 || end < 0)
        return {};
    // SkipEmptyParts drops blank lines, leaving one entry per typed line.
    return text.mid(start + 7, end - start - 7).split(u'\n', Qt::SkipEmptyParts);
}

struct ClientRun {
    // -1 marks a client that never started, which is what runClient returns then.
    int exitCode = -1;
    QString output;
};

// Debian's client reads the statements from its input, as typed at its prompt.
ClientRun runClient(const QString& dataFile, const QStringList& statements) {
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("sqlcipher"), {dataFile});
    if (!client.waitForStarted())
        return {};
    // All statements go in at once, and closing the input then ends the session as end-of-file at
    // the prompt would.
    client.write((statements.join(u'\n') + u'\n').toUtf8());
    client.closeWriteChannel();
    client.waitForFinished(30000);
    return {client.exitCode(), QString::fromUtf8(client.readAll())};
}

class SqlcipherClient : public ::testing::Test {
protected:
    void SetUp() override {
        // CI installs the client with the build's packages: missing is a failure.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
            << "the sqlcipher command-line client (Debian package sqlcipher)";
        statements = readmeStatements();
        ASSERT_GE(statements.size(), 3) << "README's sqlcipher example";
        ASSERT_TRUE(statements[0].startsWith(u"PRAGMA key = '"));
        QString role;
        // The assertion requires the login to fail, and the data file is still expected to be
        // filled.
        ASSERT_FALSE(core::OpenDatabaseAndLogin(file.connectionString(), "tesmora", "wrong", role))
            << "the bootstrap fills the file even when the login fails";
        platform::db::Connection db;
        file.open(db);
        // The name passes through sqlText, so its quotes reach the row as text.
        db.execute("insert into my_friend (id,name,mobile) values ('{张}'," +
                   platform::db::sqlText(kName) + ",'13800138000')");
    }

    const QString kName = QStringLiteral("张晓岚 O'Neil ' or '1'='1");
    DataFile file{QStringLiteral("岚舟 数据.qvz")};
    QStringList statements;
};

} // namespace

TEST_F(SqlcipherClient, ReadmeStatementsOpenTheProgramsFileAndReadAContact) {
    const ClientRun run = runClient(file.path(), statements);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(kName + QStringLiteral("|13800138000")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(u"Error")) << run.output.toStdString();
}

TEST_F(SqlcipherClient, WrongKeyOrPageSizeReadsNothing) {
    QStringList wrongKey = statements;
    wrongKey[0] = QStringLiteral("PRAGMA key = 'qmtrkvyn7307';");
    QStringList wrongPageSize = statements;
    // Only the page size changes here, from 4096 to 1024, with the key still right, so any failure
    // comes from the page size alone.
    wrongPageSize.replaceInStrings(u"cipher_page_size = 4096", u"cipher_page_size = 1024");
    for (const QStringList& wrong : {wrongKey, wrongPageSize}) {
        const ClientRun run = runClient(file.path(), wrong);
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"file is encrypted or is not a database"))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(kName)) << run.output.toStdString();
    }
}
