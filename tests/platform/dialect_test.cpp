#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Translation {
    const char* jet;
    const char* sqlite;
};

class DialectTranslation : public ::testing::TestWithParam<Translation> {};

TEST_P(DialectTranslation, Translates) {
    EXPECT_EQ(dialect::translate(QString::fromUtf8(GetParam().jet)).toStdString(),
              GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, DialectTranslation,
    ::testing::Values(
        Translation{"select * from t where d>=#2024-01-05#",
                    "select * from t where d>='2024-01-05'"},
        Translation{"select * from t where d=#2024-1-5#", "select * from t where d='2024-01-05'"},
        Translation{"where d<#2024-01-05 08:30:00#", "where d<'2024-01-05 08:30:00'"},
        // Text and names are left as they stand, '#' in them included.
        Translation{"select '#2024-01-05#' as [a#b#c]", "select '#2024-01-05#' as [a#b#c]"},
        Translation{"where n='it''s #1#'", "where n='it''s #1#'"},
        // Without a date literal a statement passes as it stands.
        Translation{"select [a b] from \"t\" where n=' or ''1''=''1' and m like '%image%'",
                    "select [a b] from \"t\" where n=' or ''1''=''1' and m like '%image%'"},
        Translation{"create table t ([a] nvarchar(128) not null default \"新文档\")",
                    "create table t ([a] nvarchar(128) collate nocase not null default '新文档')"},
        Translation{
            "create table t ([d] datetime not null default date(), [c] image, [m] longtext)",
            "create table t ([d] datetime not null default (date('now','localtime')), [c] "
            "blob, [m] longtext collate nocase)"},
        Translation{
            "create table \"my_diary_a text image\" ([w] varchar(02) default 6)",
            "create table \"my_diary_a text image\" ([w] varchar(02) collate nocase default 6)"}));

TEST(Dialect, FunctionsAndCaseInsensitiveText) {
    DataFile file;
    Connection c;
    file.open(c);
    c.execute("create table t ([name] nvarchar(50), [d] datetime, [n] integer)");
    c.execute("insert into t values ('Tesmora', #2023-12-31 23:59:00#, null)");
    EXPECT_EQ(c.scalar("select count(*) from t where name='TESMORA'").toInt(), 1);
    EXPECT_EQ(c.scalar("select Year(d)*10000+Month(d)*100+Day(d) from t").toInt(), 20231231);
    EXPECT_EQ(c.scalar("select iif(n is null, 0, n) from t").toInt(), 0);
    EXPECT_EQ(c.scalar("select Date()").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(c.scalar("select Now()").toString().left(10),
              QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_TRUE(c.scalar("select Year(null)").isNull());
}

} // namespace
