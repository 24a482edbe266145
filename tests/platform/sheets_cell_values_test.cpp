/*
 * Tests the pure cell-value helpers of the sheets layer. These tell date format codes and built-in
 * ids from number ones, convert between date-times and spreadsheet serial numbers in both day
 * systems, and parse cell references within the grid. They also decode and guard underscore escape
 * sequences, and look up cells in a Sheet built from a list of entries.
 */
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/escaped_text.h"
#include "platform/sheets/number_format.h"
#include "platform/sheets/serial_date.h"
#include "platform/sheets/sheet.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::sheets;

namespace {

// Builds a UTC date-time so that expected serials do not depend on the machine's zone.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC);
}

} // namespace

// Only letters outside quotes, brackets, backslash escapes and the characters after _ or * count
// as date parts. That is why "0.00\"d\"", "#,##0\\m", "0.0_m" and "0*s" are numbers while
// "[h]:mm:ss" is a date. Unclosed quotes or brackets, and the empty code, are not dates.
TEST(NumberFormats, DateCodesAreToldFromNumberCodes) {
    const struct {
        const char* code;
        bool date;
    } cases[] = {
        {"yyyy.mm.dd", true},
        {"yyyy-mm-dd", true},
        {"m/d/yy", true},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
        {"[h]:mm:ss", true},
        {"hh:mm AM/PM", true},
        {"[Red]dd-mmm", true},
        {"0.00", false},
        {"000", false},
        {"0", false},
        {"@", false},
        {"General", false},
        {"0.00\"d\"", false},
        {"#,##0\\m", false},
        {"[Red][<=100]0.00", false},
        {"0.0_m", false},
        {"0*s", false},
        {"0.00E+00", false},
        {"\"unclosed", false},
        {"[unclosed", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDateFormat(QString::fromUtf8(c.code)), c.date) << c.code;
}

TEST(NumberFormats, BuiltInDateIdsIncludeTheChineseOnes) {
    // These listed ids must be recognised as built-in date formats; the second list must not.
    for (int id : {14, 17, 22, 27, 31, 36, 45, 47, 50, 58})
        EXPECT_TRUE(isBuiltInDateFormat(id)) << id;
    for (int id : {0, 1, 2, 4, 13, 23, 26, 37, 44, 48, 49, 59, 164})
        EXPECT_FALSE(isBuiltInDateFormat(id)) << id;
}

// Serial 1 is 1900-01-01. The serial jumps from 59 on 1900-02-28 to 61 on 1900-03-01, skipping 60.
// The fraction is the time of day: 12:00 gives .5 and 06:00 gives .25. 9999-12-31, at 2958465, is
// the last day accepted.
TEST(SerialDates, MatchTheSpreadsheetsCountIncludingItsLeapYearBug) {
    const struct {
        QDateTime when;
        double serial;
    } cases[] = {
        {at(1899, 12, 31), 0},         {at(1900, 1, 1), 1},         {at(1900, 2, 28), 59},
        {at(1900, 3, 1), 61},          {at(2024, 1, 5), 45296},     {at(2024, 1, 5, 12), 45296.5},
        {at(2024, 1, 5, 6), 45296.25}, {at(9999, 12, 31), 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toSerial(c.when), c.serial) << c.when.toString().toStdString();
        EXPECT_EQ(fromSerial(c.serial, false), c.when) << c.serial;
    }
}

TEST(SerialDates, PhantomLeapDayAndTheEdgesOfTheRange) {
    // Serial 60, the skipped day, reads back as 1900-02-28 rather than failing.
    EXPECT_EQ(fromSerial(60, false), at(1900, 2, 28));
    EXPECT_EQ(fromSerial(0.75, false), at(1899, 12, 31, 18));
    // With the 1904 system, serial 0 is 1904-01-01. 43834 + 1462 = 45296 gives the same 2024-01-05
    // as the 1900 system.
    EXPECT_EQ(fromSerial(0, true), at(1904, 1, 1));
    EXPECT_EQ(fromSerial(43834, true), at(2024, 1, 5));
    // Fractions are rounded to the nearest moment. 0.041666666664 is 1/24 and gives 01:00, while a
    // value just under a whole day rolls over to midnight of the next day.
    EXPECT_EQ(fromSerial(45296.041666666664, false), at(2024, 1, 5, 1));
    EXPECT_EQ(fromSerial(45296.99999999999, false), at(2024, 1, 6));
    // Negative values, values past 9999-12-31 in either system, and NaN give no date. Neither does
    // toSerial for dates before 1899-12-31 or for an invalid QDateTime.
    EXPECT_FALSE(fromSerial(-1, false));
    EXPECT_FALSE(fromSerial(2958466, false));
    EXPECT_FALSE(fromSerial(2958466 - 1462, true));
    EXPECT_FALSE(fromSerial(std::nan(""), false));
    EXPECT_FALSE(toSerial(at(1899, 12, 30)));
    EXPECT_FALSE(toSerial(QDateTime()));
    // The wall clock counts, not the zone.
    EXPECT_EQ(toSerial(QDateTime(QDate(2024, 1, 5), QTime(12, 0), Qt::LocalTime)), 45296.5);
}

// CellPosition is {row, column}: B12 is {12, 2}. Columns run to XFD (16384) and rows to 1048576.
// Overflowing letters or digits, row 0, lowercase letters, trailing letters, signs and empty text
// give nullopt.
TEST(CellReferences, LettersAndDigitsWithinTheGrid) {
    const struct {
        const char* text;
        std::optional<CellPosition> position;
    } cases[] = {
        {"A1", CellPosition{1, 1}},
        {"B12", CellPosition{12, 2}},
        {"Z3", CellPosition{3, 26}},
        {"AA1", CellPosition{1, 27}},
        {"XFD1048576", CellPosition{1048576, 16384}},
        {"XFE1", std::nullopt},
        {"A1048577", std::nullopt},
        {"ZZZZZZZZZZZZ1", std::nullopt},
        {"A99999999999999999999", std::nullopt},
        {"A0", std::nullopt},
        {"A", std::nullopt},
        {"12", std::nullopt},
        {"a1", std::nullopt},
        {"A1B", std::nullopt},
        {"A-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseCellReference(QString::fromUtf8(c.text)), c.position) << c.text;
}

TEST(EscapedText, SequencesDecodeAndLiteralOnesSurvive) {
    // _xHHHH_ with four hex digits decodes to that character; _x000D_ and _x0009_ become a
    // carriage return and a tab.
    EXPECT_EQ(decodeEscapeSequences(QStringLiteral("甲_x000D_\n乙_x0009_")), u"甲\r\n乙\t");
    // _x005F_ stands for an underscore, so it turns the following sequence back into literal text.
    EXPECT_EQ(decodeEscapeSequences(QStringLiteral("_x005F_x0041_")), u"_x0041_");
    // A sequence with a non-hex digit, fewer than four digits or an uppercase X is left as
    // written.
    EXPECT_EQ(decodeEscapeSequences(QStringLiteral("_x00zz_ _x12_ _X0041_")),
              u"_x00zz_ _x12_ _X0041_");
    // Guarding and then decoding must give back any text unchanged, including texts that already
    // look like sequences.
    for (const QString& text :
         {QStringLiteral("_x0041_"), QStringLiteral("a_x005F_b"), QStringLiteral("__x0041__"),
          QStringLiteral("岚舟_x4E2D_"), QStringLiteral("_x"), QStringLiteral("平常的字")})
        EXPECT_EQ(decodeEscapeSequences(guardEscapeSequences(text)), text) << text.toStdString();
}

// Entries are {row, column, cell}. The second entry at (3, 2) replaces the first. Row and column
// counts are the largest indices given, 3 and 5, and any position without an entry, including (0,
// 0) and positions past the counts, is an empty Cell.
TEST(SheetCells, LaterEntryWinsAndEmptyEverywhereElse) {
    const Sheet sheet(QStringLiteral("表"), {{3, 2, {CellType::Number, 1.0}},
                                             {1, 1, {CellType::Text, QStringLiteral("甲")}},
                                             {3, 2, {CellType::Number, 2.0}},
                                             {2, 5, {CellType::Bool, true}}});
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.columnCount(), 5);
    EXPECT_EQ(sheet.cell(3, 2), (Cell{CellType::Number, 2.0}));
    EXPECT_EQ(sheet.cell(1, 1), (Cell{CellType::Text, QStringLiteral("甲")}));
    EXPECT_EQ(sheet.cell(2, 4), Cell{});
    EXPECT_EQ(sheet.cell(0, 0), Cell{});
    EXPECT_EQ(sheet.cell(99, 99), Cell{});
    EXPECT_EQ(Sheet().rowCount(), 0);
}
