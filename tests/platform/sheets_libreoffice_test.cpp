/*
 * Checks the workbook writer and reader against LibreOffice Calc. A sample contact and money sheet
 * is written with WorkbookWriter, and calcShows reports how Calc displays each cell.
 * LibreOffice::convert has Calc save our file, or a flat ODS built with flat_ods, as .xlsx and
 * .xls, and readWorkbook must read back the same cells. Formula results and texts longer than one
 * .xls record must come back as Calc saved them.
 */
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "support/calc_csv.h"
#include "support/flat_ods.h"
#include "support/libre_office.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace platform::sheets;
using namespace Qt::Literals::StringLiterals;

namespace {

// The sheet every test here writes: the columns of a contact and a money
// layout, with hostile texts.
void writeSample(const QString& path) {
    // The sheet name passed here is what the reader later reports as sheet.name().
    WorkbookWriter writer(QStringLiteral("友情通讯"));
    const char* headers[] = {"序号", "姓名", "生日", "金额", "移动电话", "备注", "登记"};
    for (int c = 0; c < 7; ++c)
        writer.writeText(1, c + 1, QString::fromUtf8(headers[c]));
    // Column formats apply to whole columns, the header row included. Column 7 gets none, so its
    // dates fall back to the writer's default date look.
    writer.setColumnFormat(1, QStringLiteral("000"), Alignment::Left);
    writer.setColumnFormat(3, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    writer.setColumnFormat(4, QStringLiteral("0.00"), Alignment::Right);
    writer.setColumnFormat(5, QStringLiteral("@"), Alignment::Left);
    const struct {
        const char* name;
        QDate birthday;
        double amount;
        const char* mobile;
        const char* note;
    } rows[] = {
        {"张三", {1990, 1, 1}, 1234.5, "13800000000", "=1+1"},
        {"李四", {1985, 12, 31}, -36.8, "0086-138", "' or '1'='1"},
        {"王\"五\"", {2000, 2, 29}, 0, "+86 139", "第一行\n第二行"},
    };
    // Data starts on row 2 under the headers, so the serial r - 1 gives 1, 2 and 3, shown as 001
    // to 003 by the "000" format.
    int r = 2;
    for (const auto& row : rows) {
        writer.writeNumber(r, 1, r - 1);
        writer.writeText(r, 2, QString::fromUtf8(row.name));
        writer.writeDate(r, 3, QDateTime(row.birthday, QTime(0, 0), Qt::UTC));
        writer.writeNumber(r, 4, row.amount);
        writer.writeText(r, 5, QString::fromUtf8(row.mobile));
        writer.writeText(r, 6, QString::fromUtf8(row.note));
        // The same date is written again in the unformatted column 7. Calc shows it as yyyy-mm-dd
        // there, against yyyy.mm.dd in column 3.
        writer.writeDate(r, 7, QDateTime(row.birthday, QTime(0, 0), Qt::UTC));
        ++r;
    }
    writer.save(path);
}

} // namespace

// LibreOffice Calc opens what we write and shows each cell in its format:
// numbers and dates formatted (so unquoted in its CSV), texts as texts, and
// a text that looks like a formula is not run.
TEST(SheetsInLibreOffice, CalcShowsOurCellsInTheirFormats) {
    TempFolder folder;
    const QString ours = folder.file(QStringLiteral("通讯录_导出.xlsx"));
    writeSample(ours);
    QString error;
    // An empty result means Calc could not be run or read, and error then says why; the assertion
    // prints it.
    const QList<QList<CalcField>> rows = calcShows(ours, folder.path(), &error);
    ASSERT_FALSE(rows.isEmpty()) << error.toStdString();

    // The dates expected here are their displayed forms. Texts such as "=1+1" and the quoted name
    // must come back as texts, not as computed or re-quoted values.
    const QList<QList<CalcField>> expected = {
        {txt("序号"), txt("姓名"), txt("生日"), txt("金额"), txt("移动电话"), txt("备注"),
         txt("登记")},
        {shown("001"), txt("张三"), shown("1990.01.01"), shown("1234.50"), txt("13800000000"),
         txt("=1+1"), shown("1990-01-01")},
        {shown("002"), txt("李四"), shown("1985.12.31"), shown("-36.80"), txt("0086-138"),
         txt("' or '1'='1"), shown("1985-12-31")},
        {shown("003"), txt("王\"五\""), shown("2000.02.29"), shown("0.00"), txt("+86 139"),
         txt("第一行\n第二行"), shown("2000-02-29")},
    };
    EXPECT_EQ(rows, expected);
}

// What LibreOffice saves, as .xlsx or as .xls, reads back as the cells we
// wrote: our reader does not lean on our writer's habits.
TEST(SheetsInLibreOffice, WorkbooksCalcSavesReadBackAsWritten) {
    TempFolder folder;
    const QString ours = folder.file(QStringLiteral("通讯录.xlsx"));
    writeSample(ours);
    // The expected cells come from reading our own file, so the check is that Calc's copy reads
    // the same as ours rather than against hand-written values.
    const Sheet expected = readWorkbook(ours);
    for (const QString& filter :
         {QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("xls:MS Excel 97")}) {
        // The first four characters of each filter name give each conversion its own output
        // folder.
        const QString out = folder.file(filter.left(4));
        ASSERT_TRUE(QDir().mkpath(out));
        QString error;
        // convert returns the path of the file Calc saved, or an empty string with error filled
        // in.
        const QString theirs = LibreOffice::convert(ours, filter, out, &error);
        ASSERT_FALSE(theirs.isEmpty()) << error.toStdString();
        const Sheet sheet = readWorkbook(theirs);
        EXPECT_EQ(sheet.name(), u"友情通讯") << filter.toStdString();
        ASSERT_EQ(sheet.rowCount(), expected.rowCount()) << filter.toStdString();
        ASSERT_EQ(sheet.columnCount(), expected.columnCount()) << filter.toStdString();
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (int c = 1; c <= sheet.columnCount(); ++c)
                EXPECT_EQ(sheet.cell(r, c), expected.cell(r, c))
                    << filter.toStdString() << " row " << r << " column " << c << ": "
                    << sheet.cell(r, c).value.toString().toStdString();
    }
}

namespace {

namespace ods = flat_ods;

// Texts past one record of an .xls (8,224 bytes): one byte a character, two,
// and both in one text.
const QString kLongAscii = QString(32767, u'a');
// 9000 characters of two bytes each come to 18000 bytes. The mixed texts change byte width partway
// through, so a reader must handle the switch inside one long text.
const QString kLongChinese = QString(9000, u'长');
const QString kAsciiThenChinese = QString(10000, u'b') + QString(5000, u'宽');
const QString kChineseThenAscii = QString(5000, u'宽') + QString(10000, u'c');

} // namespace

// What Calc saves, as .xls or as .xlsx, reads back as Calc computed and
// showed it: each formula as its saved result, of any kind, and long texts
// whole.
TEST(SheetsInLibreOffice, FormulaResultsAndLongTextsReadAsCalcSavedThem) {
    TempFolder folder;
    const QString calcFile = folder.file(QStringLiteral("公式与长文字.fods"));
    // The first row holds formulas whose saved results are a number, a text, a reference to the
    // text in A2, a boolean, an error, an empty text, a date and a 9000-character text. The third
    // row holds the long texts.
    ods::write(
        calcFile, QStringLiteral("计算"),
        {{ods::formula(u"=1+1"_s), ods::formula(u"=\"公式\"&\"名称\""_s), ods::formula(u"=[.A2]"_s),
          ods::formula(u"=TRUE()"_s), ods::formula(u"=1/0"_s), ods::formula(u"=\"\""_s),
          ods::dateFormula(u"=DATE(2024;5;15)"_s), ods::formula(u"=REPT(\"长\";9000)"_s)},
         {ods::text(u"引用 ' or '1'='1"_s)},
         {ods::text(kLongAscii), ods::text(kLongChinese), ods::text(u"三个字"_s),
          ods::text(kAsciiThenChinese), ods::text(kChineseThenAscii)}});
    // The expected cells are the formula results, not the formulas. ="" is an empty text cell
    // holding a null QString, and =1/0 is an error cell whose value is its code.
    const QList<QList<Cell>> expected = {
        {{CellType::Number, 2.0},
         {CellType::Text, u"公式名称"_s},
         {CellType::Text, u"引用 ' or '1'='1"_s},
         {CellType::Bool, true},
         {CellType::Error, u"#DIV/0!"_s},
         {CellType::Text, QString()},
         {CellType::Date, QDateTime(QDate(2024, 5, 15), QTime(0, 0), Qt::UTC)},
         {CellType::Text, QString(9000, u'长')}},
        {{CellType::Text, u"引用 ' or '1'='1"_s}},
        {{CellType::Text, kLongAscii},
         {CellType::Text, kLongChinese},
         {CellType::Text, u"三个字"_s},
         {CellType::Text, kAsciiThenChinese},
         {CellType::Text, kChineseThenAscii}},
    };
    for (const QString& filter :
         {QStringLiteral("xls:MS Excel 97"), QStringLiteral("xlsx:Calc MS Excel 2007 XML")}) {
        const QString out = folder.file(filter.section(u':', 0, 0));
        ASSERT_TRUE(QDir().mkpath(out));
        QString error;
        const QString saved = LibreOffice::convert(calcFile, filter, out, &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        Sheet sheet;
        // A reading failure for one format is recorded and the loop moves on, so the other format
        // is still checked.
        try {
            sheet = readWorkbook(saved);
        } catch (const SheetError& e) {
            ADD_FAILURE() << filter.toStdString() << ": " << e.what();
            continue;
        }
        EXPECT_EQ(sheet.name(), u"计算") << filter.toStdString();
        for (int r = 0; r < expected.size(); ++r)
            for (int c = 0; c < expected[r].size(); ++c) {
                const Cell got = sheet.cell(r + 1, c + 1);
                EXPECT_EQ(got.type, expected[r][c].type)
                    << filter.toStdString() << " row " << r + 1 << " column " << c + 1;
                // EXPECT_TRUE on == is used so that a failure prints only the length and the first
                // 40 characters of a value, not a text of up to 32767 characters.
                EXPECT_TRUE(got == expected[r][c])
                    << filter.toStdString() << " row " << r + 1 << " column " << c + 1 << ": "
                    << got.value.toString().size() << " characters, "
                    << got.value.toString().left(40).toStdString();
            }
    }
}
