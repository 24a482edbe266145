#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::db;

TEST(SqlText, QuotesAreDoubledAndValuesSurviveTheEngine) {
    DataFile file;
    Connection c;
    file.open(c);
    c.execute("create table t ([v] nvarchar(255))");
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
        const QString table = sqlName("my_diary_" + user);
        c.execute("create table " + table + " ([a] integer)");
        c.execute("insert into " + table + " values (1)");
        EXPECT_TRUE(c.hasTable("my_diary_" + user)) << user.toStdString();
    }
}

TEST(SqlText, DatesAndNumbers) {
    EXPECT_EQ(sqlDate(QDate(2024, 2, 29)), "#2024-02-29#");
    EXPECT_EQ(sqlDate(QDate()), "null");
    EXPECT_EQ(sqlDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), "#2024-01-02 03:04:05#");
    EXPECT_EQ(sqlNumber(1.5), "1.5");
    EXPECT_EQ(sqlNumber(qlonglong(-42)), "-42");
    EXPECT_EQ(sqlNumber(std::nan("")), "null");
}
