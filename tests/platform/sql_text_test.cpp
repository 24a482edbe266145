/*
 * Checks the SQL text helpers against a real Connection on a data file. Each value or name is
 * built into statement text, run through the engine and read back, so quoting is judged by what
 * the engine stores and finds. The date and number helpers are checked for their literal forms.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::db;

// Each value goes in and comes back unchanged, and the same literal in a where clause matches it.
// Deleting first keeps the expected count at exactly one row.
TEST(SqlText, QuotesAreDoubledAndValuesSurviveTheEngine) {
    DataFile file;
    Connection c;
    file.open(c);
    c.execute("create table t ([v] nvarchar(255))");
    // The values carry quotes, a statement separator, a date literal form and brackets, and each
    // must stay inside its literal.
    const QStringList hostile = {QStringLiteral("' or '1'='1"),
                                 QStringLiteral("张三's \"笔记\""),
                                 QStringLiteral("a; drop table t; --"),
                                 QStringLiteral("#2024-01-01#"),
                                 QStringLiteral("[x]"),
                                 QString()};
    for (const QString& value : hostile) {
        c.execute("delete from t");
        c.execute("insert into t values (" + sqlText(value) + ")");
        EXPECT_EQ(c.scalar("select v from t").toString(), value) << value.toStdString();
        EXPECT_EQ(c.scalar("select count(*) from t where v=" + sqlText(value)).toInt(), 1);
    }
}

TEST(SqlText, NamesFromUserInputStayOneIdentifier) {
    DataFile file;
    Connection c;
    file.open(c);
    for (const QString& user : {QStringLiteral("李 四"), QStringLiteral("o'neil\"]["),
                                QStringLiteral("x\"; drop table y; --")}) {
        // sqlName must keep the whole name, spaces, quotes and brackets included, as one
        // identifier. hasTable takes the plain name and must find the table.
        const QString table = sqlName("my_diary_" + user);
        c.execute("create table " + table + " ([a] integer)");
        c.execute("insert into " + table + " values (1)");
        EXPECT_TRUE(c.hasTable("my_diary_" + user)) << user.toStdString();
    }
}

TEST(SqlText, DatesAndNumbers) {
    // Dates are written between '#'. An invalid date and NaN become the null literal.
    EXPECT_EQ(sqlDate(QDate(2024, 2, 29)), "#2024-02-29#");
    EXPECT_EQ(sqlDate(QDate()), "null");
    EXPECT_EQ(sqlDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), "#2024-01-02 03:04:05#");
    EXPECT_EQ(sqlNumber(1.5), "1.5");
    EXPECT_EQ(sqlNumber(qlonglong(-42)), "-42");
    EXPECT_EQ(sqlNumber(std::nan("")), "null");
}

// Names match as the engine matches them: a table made under one spelling is
// found under another exactly when the engine would find it.
TEST(SqlText, NamesMatchAsTheEngineMatchesThem) {
    DataFile file;
    Connection c;
    file.open(c);
    const struct {
        QString made, asked;
        bool same;
    } cases[] = {
        {QStringLiteral("my_diary_Alice"), QStringLiteral("MY_DIARY_alice"), true},
        {QStringLiteral("my_diary_Ａｂ"), QStringLiteral("my_diary_ＡＢ"), false},
        {QStringLiteral("my_diary_É'"), QStringLiteral("my_diary_é'"), false},
        {QStringLiteral("my_diary_张三"), QStringLiteral("my_diary_张三"), true},
    };
    // Trace: my_diary_Alice asked as MY_DIARY_alice is found, because ASCII letters match
    // regardless of case. Full-width or accented letters that differ only in case are not found.
    // hasTable and hasSqlName must agree with the engine.
    for (const auto& [made, asked, same] : cases) {
        SCOPED_TRACE(asked.toStdString());
        // Tables stay in the file across iterations. The made names all differ, so no create
        // clashes.
        c.execute("create table " + sqlName(made) + " ([a] integer)");
        bool engineFinds = true;
        try {
            // Whether the engine finds the table is measured by whether this select throws Error.
            c.execute("select * from " + sqlName(asked));
        } catch (const Error&) {
            engineFinds = false;
        }
        EXPECT_EQ(engineFinds, same);
        EXPECT_EQ(c.hasTable(asked), engineFinds);
        EXPECT_EQ(hasSqlName({made}, asked), engineFinds);
    }
}
