/*
 * Checks that the stored-date readers agree with a reference reading built here from the program's
 * time-stamp format and short-date parser. Also checks that formatDisplay rounds numbers as money
 * is rounded. Both are compared over many edge inputs.
 */
#include "platform/db/field_format.h"
#include "platform/locale.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The general reading: a time stamp first, a date after that fails.
QDateTime readByTheGeneralParser(QString text) {
    // Trimming and turning T into a space let padded text and the 2024-01-05T09:30:00 form reach
    // the same format; only the first 19 characters, a full date and time, are tried as a time
    // stamp.
    text = text.trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime stamp =
        QDateTime::fromString(text.left(19), QLatin1String(platform::kTimeStampFormat));
    if (stamp.isValid())
        return stamp;
    const QDate date = platform::parseShortDate(text);
    // A date alone reads as midnight; text neither form accepts gives an invalid QDateTime, whose
    // date() is an invalid QDate for the second check.
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

} // namespace

TEST(FieldFormat, StoredDatesReadAsTheGeneralParserReadsThem) {
    // The inputs cover impossible days and months, year zero, early years, padding, a single-digit
    // month, another separator, full-width digits, an out-of-range hour, empty text and quotes.
    // Each only has to match the reference, valid or not.
    const char* const texts[] = {"2024-01-05",
                                 "2024-02-29",
                                 "2023-02-29",
                                 "2024-02-30",
                                 "2024-13-01",
                                 "2024-00-10",
                                 "0000-01-01",
                                 "1899-12-30",
                                 " 2024-12-31 ",
                                 "2024-1-05",
                                 "2024/01/05",
                                 "abcd-ef-gh",
                                 "２０２４-01-05",
                                 "2024-01-05 09:30:00",
                                 "2024-01-05T09:30:00",
                                 "2024-01-05 25:00:00",
                                 "",
                                 "' or '1'='1"};
    for (const char* text : texts) {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(parseStoredDateTime(value), readByTheGeneralParser(value)) << text;
        EXPECT_EQ(parseStoredDate(value), readByTheGeneralParser(value).date()) << text;
    }
    EXPECT_EQ(parseStoredDateTime(QStringLiteral("2024-01-05")),
              QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    EXPECT_FALSE(parseStoredDateTime(QVariant()).isValid());
}

// The grids and the printed grids show numbers by money's one rounding:
// the four decimals a value stands for, then half away from zero; whole
// numbers digit for digit.
TEST(FieldFormat, NumbersShowAsMoneyIsRounded) {
    // 1.005 and 2.675 lie just below their halves in binary, yet round up: the value is first
    // taken at four decimals (1.0050), then rounded half away from zero.
    EXPECT_EQ(formatDisplay(1.005, "0.00", false), QStringLiteral("1.01"));
    EXPECT_EQ(formatDisplay(2.675, "0.00", false), QStringLiteral("2.68"));
    // With text around the pattern, the minus sign follows the prefix.
    EXPECT_EQ(formatDisplay(-2.675, "￥#,##0.00元", false), QStringLiteral("￥-2.68元"));
    EXPECT_EQ(formatDisplay(1234567.891, "#,##0.00", false), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(formatDisplay(qlonglong(9223372036854775807), "0", false),
              QStringLiteral("9223372036854775807"));
    EXPECT_EQ(formatDisplay(qlonglong(-5), "0.00", false), QStringLiteral("-5.00"));
    // 2.5 → 3, because halves go away from zero, not to even.
    EXPECT_EQ(formatDisplay(2.5, "0", false), QStringLiteral("3"));
}
