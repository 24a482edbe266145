/*
 * Writes workbooks with WorkbookWriter and reads them back with readWorkbook. The tests check that
 * typed cells and texts that look like formulas or escapes survive, and that column formats reach
 * every cell in the column. cellLooks reads those formats straight from the saved package, using
 * minizip to pull xl/styles.xml and the first worksheet and QXmlStreamReader to map each cell to
 * its style. The tests also cover dates outside the spreadsheet's range, content-based format
 * detection, replacing or keeping an older file, limits the writer refuses, and cutting texts to
 * what one cell holds.
 */
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "support/refusing_target.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cmath>
#include <limits>

using namespace platform::sheets;

namespace {

// Dates written and read here are UTC at midnight unless a time is given, matching what
// readWorkbook returns.
QDateTime utc(QDate day, QTime time = QTime(0, 0)) {
    return QDateTime(day, time, Qt::UTC);
}

Cell text(const QString& t) {
    return {CellType::Text, t};
}

Cell number(double n) {
    return {CellType::Number, n};
}

Cell date(const QDateTime& when) {
    return {CellType::Date, when};
}

// Texts that could be taken for formulas, quoting, markup, escape sequences or numbers, or that
// carry line breaks, tabs, spaces at either end and a surrogate pair. Each must come back exactly
// as written.
const QStringList hostileTexts = {
    QStringLiteral("=1+1"),
    QStringLiteral("=HYPERLINK(\"http://例子.com\",\"点我\")"),
    QStringLiteral("' or '1'='1"),
    QStringLiteral("他说：\"你好\" & <b>再见</b>"),
    QStringLiteral("_x0041_ 不是 A"),
    QStringLiteral("第一行\r\n第二行\t制表"),
    QStringLiteral("  前后有空格  "),
    QStringLiteral("0012345678901"),
    QStringLiteral("+86 138-0000-0000"),
    QStringLiteral("😀 表情"),
};

// The number format and horizontal alignment each cell of the first sheet
// is shown with, read straight from the package.
struct Look {
    // The format code of the cell's style, looked up by id among the package's numFmt entries. It
    // is empty for an id with no such entry.
    QString numberFormat;
    // The horizontal attribute of the style's alignment element, or empty when the style has none.
    QString alignment;
    bool operator==(const Look&) const = default;
};

// Returns the named entry of the zip package, or an empty array when the file or the entry cannot
// be opened. It reads in 64 KiB chunks until unzReadCurrentFile returns 0 or an error.
QByteArray part(const QString& path, const char* name) {
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray data;
    if (zip && unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// Styles are gathered in document order, so a style's position in the list is the index a cell's s
// attribute refers to.
QHash<QString, Look> cellLooks(const QString& path) {
    QHash<QString, QString> formats;
    QList<Look> styles;
    QXmlStreamReader s(part(path, "xl/styles.xml"));
    // xf elements also appear outside cellXfs, for example in cellStyleXfs, so only those inside
    // cellXfs are counted as cell styles.
    bool inCellXfs = false;
    while (!s.atEnd()) {
        s.readNext();
        // The end of cellXfs is checked before non-start tokens are skipped, because that end tag
        // is itself not a start element.
        if (s.isEndElement() && s.name() == u"cellXfs")
            inCellXfs = false;
        if (!s.isStartElement())
            continue;
        const auto a = s.attributes();
        if (s.name() == u"numFmt")
            formats.insert(a.value(QStringLiteral("numFmtId")).toString(),
                           a.value(QStringLiteral("formatCode")).toString());
        else if (s.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && s.name() == u"xf")
            styles.append({formats.value(a.value(QStringLiteral("numFmtId")).toString()), {}});
        else if (inCellXfs && s.name() == u"alignment")
            styles.last().alignment = a.value(QStringLiteral("horizontal")).toString();
    }
    QHash<QString, Look> looks;
    QXmlStreamReader w(part(path, "xl/worksheets/sheet1.xml"));
    while (!w.atEnd()) {
        // A cell without an s attribute gets 0 from toInt and so the first style. An index past
        // the list gives a default Look.
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"c")
            looks.insert(w.attributes().value(QStringLiteral("r")).toString(),
                         styles.value(w.attributes().value(QStringLiteral("s")).toInt()));
    }
    return looks;
}

// Ten data rows follow the header, so rowCount is 11. Row i + 2 holds serial i + 1, a date i * 400
// days after 1990-01-01 and the amount i * 1234.5 - 100.25. It also holds a mobile number padded
// to four digits; for i = 3 that is "13800000003".
TEST(SheetsRoundTrip, TypedCellsComeBackWithTheirTypesAndTexts) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("友情通讯_导出.xlsx"));
    WorkbookWriter writer(QStringLiteral("友情通讯"));
    const QStringList headers = {QStringLiteral("序号"), QStringLiteral("姓名"),
                                 QStringLiteral("生日"), QStringLiteral("金额"),
                                 QStringLiteral("移动电话")};
    for (int c = 0; c < headers.size(); ++c)
        writer.writeText(1, c + 1, headers[c]);
    writer.setColumnFormat(1, QStringLiteral("000"), Alignment::Left);
    writer.setColumnFormat(3, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    writer.setColumnFormat(4, QStringLiteral("0.00"), Alignment::Right);
    writer.setColumnFormat(5, QStringLiteral("@"), Alignment::Left);
    for (int i = 0; i < hostileTexts.size(); ++i) {
        const int row = i + 2;
        writer.writeNumber(row, 1, i + 1);
        writer.writeText(row, 2, hostileTexts[i]);
        writer.writeDate(row, 3, utc(QDate(1990, 1, 1).addDays(i * 400)));
        writer.writeNumber(row, 4, i * 1234.5 - 100.25);
        // This number is written as text into the "@" column and must come back as a text cell,
        // not a number.
        writer.writeText(row, 5, QStringLiteral("1380000%1").arg(i, 4, 10, QChar(u'0')));
    }
    writer.save(path);

    const Sheet sheet = readWorkbook(path);
    EXPECT_EQ(sheet.name(), u"友情通讯");
    EXPECT_EQ(sheet.rowCount(), hostileTexts.size() + 1);
    EXPECT_EQ(sheet.columnCount(), 5);
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(sheet.cell(1, c + 1), text(headers[c]));
    for (int i = 0; i < hostileTexts.size(); ++i) {
        const int row = i + 2;
        EXPECT_EQ(sheet.cell(row, 1), number(i + 1));
        EXPECT_EQ(sheet.cell(row, 2), text(hostileTexts[i])) << hostileTexts[i].toStdString();
        EXPECT_EQ(sheet.cell(row, 3), date(utc(QDate(1990, 1, 1).addDays(i * 400))));
        EXPECT_EQ(sheet.cell(row, 4), number(i * 1234.5 - 100.25));
        EXPECT_EQ(sheet.cell(row, 5), text(QStringLiteral("1380000%1").arg(i, 4, 10, QChar(u'0'))));
    }
}

// Column formats are set both before and after the cells are written. Column 3's format comes
// after C2 is written, yet C2 must still carry it, and so must every header cell.
TEST(SheetsRoundTrip, ColumnFormatsCoverTheHeaderAndEveryCellInAnyOrder) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("格式.xlsx"));
    WorkbookWriter writer(QStringLiteral("家庭银行"));
    writer.writeText(1, 1, QStringLiteral("序号"));
    writer.writeText(1, 2, QStringLiteral("存入日期"));
    writer.writeText(1, 3, QStringLiteral("余额"));
    writer.setColumnFormat(1, QStringLiteral("000"), Alignment::Left);
    writer.setColumnFormat(2, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    writer.writeNumber(2, 1, 1);
    writer.writeDate(2, 2, utc(QDate(2024, 1, 5)));
    writer.writeNumber(2, 3, 12.5);
    writer.setColumnFormat(3, QStringLiteral("0.00"), Alignment::Right);
    writer.writeDate(2, 4, utc(QDate(2024, 2, 29), QTime(8, 30)));
    // An empty format with an alignment must give cells the alignment alone, with no number format
    // code.
    writer.setColumnFormat(5, {}, Alignment::Right);
    writer.writeText(2, 5, QStringLiteral("右"));
    writer.save(path);

    const QHash<QString, Look> looks = cellLooks(path);
    const Look serial{QStringLiteral("000"), QStringLiteral("left")};
    const Look day{QStringLiteral("yyyy.mm.dd"), QStringLiteral("left")};
    const Look money{QStringLiteral("0.00"), QStringLiteral("right")};
    EXPECT_EQ(looks.value(QStringLiteral("A1")), serial);
    EXPECT_EQ(looks.value(QStringLiteral("A2")), serial);
    EXPECT_EQ(looks.value(QStringLiteral("B1")), day);
    EXPECT_EQ(looks.value(QStringLiteral("B2")), day);
    EXPECT_EQ(looks.value(QStringLiteral("C1")), money);
    EXPECT_EQ(looks.value(QStringLiteral("C2")), money);
    // A date outside any date column still shows as a date.
    EXPECT_EQ(looks.value(QStringLiteral("D2")), (Look{QStringLiteral("yyyy-mm-dd"), {}}));
    EXPECT_EQ(looks.value(QStringLiteral("E2")), (Look{{}, QStringLiteral("right")}));

    // Dates keep their value whatever format their column shows them with.
    const Sheet sheet = readWorkbook(path);
    EXPECT_EQ(sheet.cell(2, 2), date(utc(QDate(2024, 1, 5))));
    EXPECT_EQ(sheet.cell(2, 4), date(utc(QDate(2024, 2, 29), QTime(8, 30))));
}

// Dates before 1899-12-31 cannot be serials, so they are written as ISO text, with the time when
// there is one. An invalid QDateTime and an empty text leave the cell empty. Because row 5 is
// empty, rowCount stops at 4.
TEST(SheetsRoundTrip, DatesTheSpreadsheetCannotHoldStayReadable) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("日期.xlsx"));
    WorkbookWriter writer(QStringLiteral("日期"));
    writer.setColumnFormat(1, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    writer.writeDate(1, 1, utc(QDate(1850, 3, 4)));
    writer.writeDate(2, 1, utc(QDate(1850, 3, 4), QTime(9, 5, 7)));
    writer.writeDate(3, 1, QDateTime());
    // 1899-12-31 18:00 is serial 0.75, the earliest kind of value still kept as a date.
    writer.writeDate(4, 1, utc(QDate(1899, 12, 31), QTime(18, 0)));
    writer.writeText(5, 1, QString());
    writer.save(path);

    const Sheet sheet = readWorkbook(path);
    EXPECT_EQ(sheet.cell(1, 1), text(QStringLiteral("1850-03-04")));
    EXPECT_EQ(sheet.cell(2, 1), text(QStringLiteral("1850-03-04 09:05:07")));
    EXPECT_EQ(sheet.cell(3, 1), Cell{});
    EXPECT_EQ(sheet.cell(4, 1), date(utc(QDate(1899, 12, 31), QTime(18, 0))));
    EXPECT_EQ(sheet.cell(5, 1), Cell{});
    EXPECT_EQ(sheet.rowCount(), 4);
}

// The file is named .xls but holds what the writer saves. Reading it must still work, since the
// reader goes by content.
TEST(SheetsRoundTrip, FormatIsToldByContentNotByName) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("其实是新格式.xls"));
    WorkbookWriter writer(QStringLiteral("表"));
    writer.writeText(1, 1, QStringLiteral("新格式"));
    writer.save(path);
    EXPECT_EQ(readWorkbook(path).cell(1, 1), text(QStringLiteral("新格式")));
}

// The older file is larger than the new workbook, so a read that still found old bytes, or a file
// not fully replaced, would fail here.
TEST(SheetsRoundTrip, SavingReplacesAnOlderFile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("覆盖.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    WorkbookWriter writer(QStringLiteral("表"));
    writer.writeNumber(1, 1, 42);
    writer.save(path);
    EXPECT_EQ(readWorkbook(path).cell(1, 1), number(42));
}

class SaveToARefusingFile : public ::testing::TestWithParam<Refusal> {};

// The older workbook survives whatever refuses the new one: a full disk, only
// found out when the copy is flushed, a link, a file the user may not write.
// The error says why. (Files held small would stop the spreadsheet library
// itself, before the copy.)
TEST_P(SaveToARefusingFile, KeepsTheOlderFileAndSaysWhy) {
    // RefusingTarget sets up the refusal named by the parameter around the given file name, over
    // an older file holding the given bytes. available is false where that cannot be arranged.
    const RefusingTarget target(GetParam(), QStringLiteral("收支 ' or '1'='1.xlsx"),
                                "older workbook");
    if (!target.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    WorkbookWriter writer(QStringLiteral("表"));
    writer.writeText(1, 1, QStringLiteral("不会写到磁盘上"));
    QString error;
    // save throws SheetError on refusal; its message is kept to compare with the expected text
    // built from the path and the target's reason.
    target.write([&] {
        try {
            writer.save(target.path());
        } catch (const SheetError& e) {
            error = e.message();
        }
    });
    EXPECT_EQ(error, QStringLiteral("无法保存工作簿“%1”：%2").arg(target.path(), target.reason()));
    // The older file and its folder must be as they were before the failed save.
    target.expectKept();
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveToARefusingFile,
                         ::testing::Values(Refusal::DiskFull, Refusal::Link, Refusal::ReadOnly),
                         ::testing::PrintToStringParamName());

// A writer saved with no cells still gives a workbook, with the default name Sheet1 and no rows.
TEST(SheetsRoundTrip, AnEmptySheetNameGivesTheDefault) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("默认.xlsx"));
    WorkbookWriter writer(QString{});
    writer.save(path);
    const Sheet sheet = readWorkbook(path);
    EXPECT_EQ(sheet.name(), u"Sheet1");
    EXPECT_EQ(sheet.rowCount(), 0);
}

TEST(SheetsWriter, RefusesWhatTheSpreadsheetCannotHold) {
    // Brackets, slashes, names starting or ending with a quote, and names over 31 characters are
    // refused when the writer is built.
    for (const QString& name :
         {QStringLiteral("收支[2024]"), QStringLiteral("a/b"), QStringLiteral("'引号'"),
          QStringLiteral("这个工作表的名称实在是太长了，超过了三十一个字符的限制，啊啊啊啊")})
        EXPECT_THROW(WorkbookWriter{name}, SheetError) << name.toStdString();

    WorkbookWriter writer(QStringLiteral("表"));
    // Rows and columns count from 1. Rows stop at 1048576 and columns at 16384, so 16385 and 65537
    // are both refused.
    EXPECT_THROW(writer.writeText(0, 1, QStringLiteral("零")), SheetError);
    EXPECT_THROW(writer.writeText(1, 0, QStringLiteral("零")), SheetError);
    EXPECT_THROW(writer.writeNumber(1048577, 1, 1), SheetError);
    EXPECT_THROW(writer.writeNumber(1, 16385, 1), SheetError);
    EXPECT_THROW(writer.writeNumber(1, 65537, 1), SheetError);
    EXPECT_THROW(writer.setColumnFormat(0, QStringLiteral("0"), Alignment::Left), SheetError);
    // NaN and infinity have no cell form and are refused, as is a text of 40000 characters, past
    // the 32767 a cell holds.
    EXPECT_THROW(writer.writeNumber(1, 1, std::nan("")), SheetError);
    EXPECT_THROW(writer.writeNumber(1, 1, std::numeric_limits<double>::infinity()), SheetError);
    EXPECT_THROW(writer.writeText(1, 1, QString(40000, u'字')), SheetError);
}

struct PrefixCase {
    const char* name;
    QString text;
    // The number of leading characters of text that cellTextPrefix must keep.
    qsizetype kept;
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsCellTextPrefix : public ::testing::TestWithParam<PrefixCase> {};

// One emoji is a surrogate pair, two UTF-16 units, so it either fits whole or is dropped whole.
const QString smile = QStringLiteral("😀");

// What a cell holds is written whole and reads back as that start of the
// text.
TEST_P(SheetsCellTextPrefix, KeepsWhatACellHolds) {
    const QString& given = GetParam().text;
    // The kept prefix is written and read back unchanged, so it must be no longer than a cell
    // holds.
    const QString kept = cellTextPrefix(given);
    EXPECT_EQ(kept, given.left(GetParam().kept));
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("长文字.xlsx"));
    WorkbookWriter writer(QStringLiteral("表"));
    writer.writeText(1, 1, kept);
    writer.save(path);
    EXPECT_EQ(readWorkbook(path).cell(1, 1), text(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SheetsCellTextPrefix,
    ::testing::Values(
        PrefixCase{"short", QStringLiteral("备注 ' or '1'='1"), 14},
        PrefixCase{"exactlyACell", QString(32767, u'字'), 32767},
        PrefixCase{"longer", QString(40000, u'字'), 32767},
        PrefixCase{"pairAcrossTheEnd", QString(32766, u'字') + smile + QStringLiteral("尾"), 32766},
        PrefixCase{"pairAtTheEnd", QString(32765, u'字') + smile + QStringLiteral("尾"), 32767},
        PrefixCase{"escapeWrittenLonger", QStringLiteral("_x0041_") + QString(40000, u'字'),
                   32761}),
    [](const ::testing::TestParamInfo<PrefixCase>& info) { return info.param.name; });

// A save that fails, here into a missing folder, throws with a message naming the workbook. After
// that, the writer refuses any further save or write.
TEST(SheetsWriter, SaveErrorsAreReportedAndTheWriterIsSpent) {
    TempFolder folder;
    WorkbookWriter writer(QStringLiteral("表"));
    writer.writeNumber(1, 1, 1);
    try {
        writer.save(folder.file(QStringLiteral("没有的文件夹/表.xlsx")));
        FAIL() << "saved into a missing folder";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("无法保存工作簿"))) << e.what();
    }
    EXPECT_THROW(writer.save(folder.file(QStringLiteral("表.xlsx"))), SheetError);
    EXPECT_THROW(writer.writeNumber(1, 1, 1), SheetError);
}

} // namespace
