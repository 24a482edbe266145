/*
 * Checks the database dialect layer. A parameterized suite feeds each case's jet statement to
 * dialect::translate and compares the text it returns. The other tests open a fresh DataFile
 * connection, create a table through the same translation and query it. The ExactSums and
 * ExactProductSums suites insert their values row by row and read back one aggregate, checking
 * both its value and its QVariant type, since a total may come back as a 64-bit integer, a double
 * or, past 64 bits, as text. Each parameter struct carries a name that PrintTo and the suite's
 * name generator use.
 */
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::db;

namespace {

// Input and expected output of one translation; both are UTF-8 and are compared as std::string.
struct Translation {
    const char* jet;
    const char* sqlite;
};

class DialectTranslation : public ::testing::TestWithParam<Translation> {};

TEST_P(DialectTranslation, Translates) {
    EXPECT_EQ(dialect::translate(QString::fromUtf8(GetParam().jet)).toStdString(),
              GetParam().sqlite);
}

// The cases pin down the rules. Date literals in #…# become single-quoted text with month and day
// padded to two digits. Quoted text and bracketed names keep any '#'. Text column types gain
// collate nocase, image becomes blob, and a default of date() becomes (date('now','localtime')). A
// double-quoted default becomes single-quoted, while a double-quoted table name is kept even when
// it contains type words.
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

// The name column matches 'TESMORA' only because its nvarchar type was given collate nocase when
// the table was created through the translation.
TEST(Dialect, FunctionsAndCaseInsensitiveText) {
    DataFile file;
    Connection c;
    file.open(c);
    c.execute("create table t ([name] nvarchar(50), [d] datetime, [n] integer)");
    c.execute("insert into t values ('Tesmora', #2023-12-31 23:59:00#, null)");
    EXPECT_EQ(c.scalar("select count(*) from t where name='TESMORA'").toInt(), 1);
    // Year, Month and Day are packed into one number: 2023×10000 + 12×100 + 31 = 20231231.
    EXPECT_EQ(c.scalar("select Year(d)*10000+Month(d)*100+Day(d) from t").toInt(), 20231231);
    EXPECT_EQ(c.scalar("select iif(n is null, 0, n) from t").toInt(), 0);
    // Date() must return text in yyyy-MM-dd form, and Now() must begin with that same date.
    EXPECT_EQ(c.scalar("select Date()").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(c.scalar("select Now()").toString().left(10),
              QDate::currentDate().toString("yyyy-MM-dd"));
    // A null argument gives null rather than an error or zero.
    EXPECT_TRUE(c.scalar("select Year(null)").isNull());
}

struct ExactSumCase {
    const char* name;
    QVariantList values;
    const char* sum; // the statement's sum of them
    QVariant total;  // what it gives
};

// Lets gtest print the case's name in failure messages instead of the struct's raw bytes.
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
    // Doubles go into n and everything else into k, so exact_sum(k) sees integers and exact_sum(n)
    // sees floats; the null LongLong QVariant of onlyNulls is not Double and lands in k as null.
    db.execute("create table t ([n] float, [k] integer)");
    for (const QVariant& value : c.values)
        db.execute(value.typeId() == QMetaType::Double ? "insert into t (n) values (?)"
                                                       : "insert into t (k) values (?)",
                   {value});
    // The case's sum expression is spliced into the select and aggregates every inserted row.
    const QVariant total = db.scalar(QStringLiteral("select %1 from t").arg(c.sum));
    // The type is checked on its own, so a double total that equals the expected integer in value
    // still fails; the returned type name is printed on a mismatch.
    EXPECT_EQ(total.typeId(), c.total.typeId()) << total.typeName();
    EXPECT_EQ(total, c.total);
}

// moneyInTenThousandths traces the rounding: 89999999.99 → 899999999900, 0.1 → 1000 and -0.00005 →
// -1 (half away from zero), giving 900000000899. pastTheLargest shows what happens on overflow:
// 9223372036854775807 + 1 no longer fits and comes back as the double 9223372036854775808.0.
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

struct ProductSumCase {
    const char* name;
    QList<QVariantList> rows; // a price and a quantity each
    QVariant total;           // exact_sum_product(price, quantity, 4)
};

void PrintTo(const ProductSumCase& c, std::ostream* out) {
    *out << c.name;
}

// aFractionalQuantityRoundsTheProduct: 2.0×0.5 gives 10000, and 0.0001×0.5 is half a
// ten-thousandth, which rounds up to 1, so the total is 10001.
class ExactProductSums : public ::testing::TestWithParam<ProductSumCase> {};

// Each price is taken as the money it stands for and multiplied by its
// quantity exactly; the products add up in 128 bits.
TEST_P(ExactProductSums, AddExactProducts) {
    const ProductSumCase& c = GetParam();
    DataFile file;
    Connection db;
    file.open(db);
    // Whole quantities go into q and fractional ones into f; iif(q is null,f,q) merges them back
    // into one quantity.
    db.execute("create table t ([p] float, [q] integer, [f] float)");
    for (const QVariantList& row : c.rows)
        db.execute(row[1].typeId() == QMetaType::Double ? "insert into t (p,f) values (?,?)"
                                                        : "insert into t (p,q) values (?,?)",
                   row);
    const QVariant total = db.scalar(
        "select exact_sum_product(p,iif(q is null,f,q),4) from t where p is not null or q is "
        "not null or f is not null");
    EXPECT_EQ(total.typeId(), c.total.typeId()) << total.typeName();
    EXPECT_EQ(total, c.total);
}

// Prices are rounded to ten-thousandths before multiplying: 1.5×4 → 60000, 0.25×3 → 7500, and
// 12.34567 → 12.3457 × -7 → -864199. A total that fits 64 bits comes back as a qlonglong. A larger
// one comes back as its decimal digits in a QString: (9223372036854775807 + 5) × 10000 =
// 92233720368547758120000. A price of 2^70 gives a double.
INSTANTIATE_TEST_SUITE_P(
    Values, ExactProductSums,
    ::testing::Values(
        ProductSumCase{"noRows", {}, QVariant()},
        ProductSumCase{"within64Bits",
                       {{1.5, qlonglong(4)}, {0.25, qlonglong(3)}, {12.34567, qlonglong(-7)}},
                       qlonglong(60000 + 7500 - 864199)},
        // 12.3457 × 7 + 89999999.99 × 999999999 in ten-thousandths.
        ProductSumCase{"onlyIn128Bits",
                       {{12.34567, qlonglong(7)}, {89999999.99, qlonglong(999999999)}},
                       QStringLiteral("899999999000000864299")},
        ProductSumCase{"quantitiesPastSixtyFourBitsOfMoney",
                       {{1.0, qlonglong(9223372036854775807)}, {1.0, qlonglong(5)}},
                       QStringLiteral("92233720368547758120000")},
        ProductSumCase{
            "aFractionalQuantityRoundsTheProduct", {{2.0, 0.5}, {0.0001, 0.5}}, qlonglong(10001)},
        ProductSumCase{"aPriceNoMoneyHolds", {{0x1p70, qlonglong(1)}}, 0x1p70 * 10000}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
