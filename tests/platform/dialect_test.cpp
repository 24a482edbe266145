#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <limits>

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

struct ExactSumCase {
    const char* name;
    QVariantList values;
    const char* sum; // the statement's sum of them
    QVariant total;  // what it gives
};

void PrintTo(const ExactSumCase& c, std::ostream* out) {
    *out << c.name;
}

class ExactSums : public ::testing::TestWithParam<ExactSumCase> {};

const double kInfinity = std::numeric_limits<double>::infinity();

// A whole-number sum that no number of rows overflows: exact in 64 bits
// where they hold the total, a floating total otherwise, never an error.
TEST_P(ExactSums, AddWithoutOverflow) {
    const ExactSumCase& c = GetParam();
    DataFile file;
    Connection db;
    file.open(db);
    db.execute("create table t ([n] float, [k] integer)");
    for (const QVariant& value : c.values)
        db.execute(value.typeId() == QMetaType::Double ? "insert into t (n) values (?)"
                                                       : "insert into t (k) values (?)",
                   {value});
    const QVariant total = db.scalar(QStringLiteral("select %1 from t").arg(c.sum));
    EXPECT_EQ(total.typeId(), c.total.typeId()) << total.typeName();
    EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactSums,
    ::testing::Values(
        ExactSumCase{"noRows", {}, "exact_sum(k)", QVariant()},
        ExactSumCase{
            "onlyNulls", {QVariant(QMetaType(QMetaType::LongLong))}, "exact_sum(k)", QVariant()},
        ExactSumCase{"theLargestWholeNumber",
                     {qlonglong(9223372036854775806), qlonglong(2), qlonglong(-1)},
                     "exact_sum(k)",
                     qlonglong(9223372036854775807)},
        ExactSumCase{"pastTheLargest",
                     {qlonglong(9223372036854775807), qlonglong(1)},
                     "exact_sum(k)",
                     9223372036854775808.0},
        ExactSumCase{"moneyInTenThousandths",
                     {89999999.99, 0.1, -0.00005},
                     "exact_sum(n,4)",
                     qlonglong(900000000899)},
        ExactSumCase{"aFractionIsNoWholeNumber", {1.0, 0.5}, "exact_sum(n)", 1.5},
        ExactSumCase{"infinity", {1.0, kInfinity}, "exact_sum(n,4)", kInfinity},
        // Infinities of both signs have no sum; it is no null either.
        ExactSumCase{"infinitiesOfBothSigns", {kInfinity, -kInfinity}, "exact_sum(n)", kInfinity}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
