/*
 * Tests readWorkbook against .xlsx packages built in memory. The sheets_test helpers assemble the
 * parts of a minimal workbook, each test edits those parts as byte arrays, writes them into a zip
 * in a temporary folder, then reads the file back and compares cells. Plain tests cover each cell
 * encoding, the 1904 date system, chart sheets and optional parts. Parameterised suites cover
 * formulas saved without results, files that must be refused with a SheetError naming the path and
 * a reason, and each accepted UTF-8 and UTF-16 form of a part. Limit cases read with their own
 * ReadLimits; the rest use the defaults.
 */
#include "support/sheets_test_zip.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <functional>

using namespace platform::sheets;
using sheets_test::workbookParts;
using sheets_test::writeParts;
using sheets_test::writeZip;
using Parts = QMap<QString, QByteArray>;

namespace {

// These shorthands build the Cell values that tests compare against, so each expectation states
// the type and the value together.
Cell text(const QString& t) {
    return {CellType::Text, t};
}

Cell number(double n) {
    return {CellType::Number, n};
}

// Dates compare as UTC date-times at midnight unless a time is given, so date cells from the
// reader must match this exact form.
Cell date(QDate day, QTime time = QTime(0, 0)) {
    return {CellType::Date, QDateTime(day, time, Qt::UTC)};
}

// Round-trips a part map through a real file. The temporary folder lives only for this call, so
// the returned Sheet must hold its own data after the file is gone. The non-ASCII file name also
// checks that the path reaches the reader intact.
Sheet readParts(const Parts& parts) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("手工.xlsx"));
    writeParts(path, parts);
    return readWorkbook(path);
}

// A byte array, so it can serve as a key into Parts and be compared with it.key() when building
// zip entries.
const QByteArray sheetPath = "xl/worksheets/sheet1.xml";

} // namespace

TEST(SheetsXlsxReader, EveryKindOfCellAsSpreadsheetsWriteThem) {
    // One sheet with each cell form. Row 1 has shared, inline and rich-text strings (runs joined,
    // the phonetic rPh run left out), booleans, an error, formulas with and without saved results,
    // and a styled empty cell. Row 2 has date styles and number forms. Row 3 has cells without an
    // r attribute.
    const Sheet sheet = readParts(workbookParts(
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="inlineStr"><is><t>内联</t></is></c>)"
        R"(<c r="C1" t="inlineStr"><is><r><t>富</t></r><r><rPr><b/></rPr><t xml:space="preserve">文本 </t></r>)"
        R"(<rPh sb="0" eb="1"><t>ふ</t></rPh></is></c><c r="D1" t="b"><v>1</v></c>)"
        R"(<c r="E1" t="e"><v>#DIV/0!</v></c><c r="F1"><f>1+1</f><v>2</v></c>)"
        R"(<c r="G1" t="str"><f>"甲"&amp;"乙"</f><v>甲乙</v></c><c r="H1"><f>NOW()</f></c>)"
        R"(<c r="I1" s="1"/></row>)"
        R"(<row r="2"><c r="A2" s="1"><v>45296</v></c><c r="B2" s="2"><v>45296.75</v></c>)"
        R"(<c r="C2" s="3"><v>12.5</v></c><c r="D2" t="n"><v>-3E2</v></c>)"
        R"(<c r="E2" t="d"><v>2024-01-05T08:30:00</v></c><c r="F2" s="1"><v>-5</v></c>)"
        R"(<c r="G2" s="99"><v>7</v></c><c r="H2" t="b"><v>false</v></c></row>)"
        R"(<row><c><v>1</v></c><c><v>2</v></c><c r="E3" t="inlineStr"><is><t>_x000D_换行</t></is></c><c><v>6</v></c></row>)"));
    EXPECT_EQ(sheet.name(), u"表一");
    // Shared string index 1 resolves to the second entry of the string table that workbookParts
    // writes.
    EXPECT_EQ(sheet.cell(1, 1), text(QStringLiteral("乙")));
    EXPECT_EQ(sheet.cell(1, 2), text(QStringLiteral("内联")));
    // The two runs join with the trailing space kept, because of xml:space="preserve", and the
    // phonetic run adds nothing to the text.
    EXPECT_EQ(sheet.cell(1, 3), text(QStringLiteral("富文本 ")));
    EXPECT_EQ(sheet.cell(1, 4), (Cell{CellType::Bool, true}));
    EXPECT_EQ(sheet.cell(1, 5), (Cell{CellType::Error, QStringLiteral("#DIV/0!")}));
    EXPECT_EQ(sheet.cell(1, 6), number(2)); // the saved result, not run
    EXPECT_EQ(sheet.cell(1, 7), text(QStringLiteral("甲乙")));
    EXPECT_EQ(sheet.cell(1, 8).type, CellType::Unreadable); // saved without its result
    EXPECT_EQ(sheet.cell(1, 9), Cell{});
    // Serial 45296 under style 1 reads as 2024-01-05 at midnight in the 1900 date system.
    EXPECT_EQ(sheet.cell(2, 1), date(QDate(2024, 1, 5)));
    // The fraction .75 of a day is 18 hours, which gives 18:00 on the same day.
    EXPECT_EQ(sheet.cell(2, 2), date(QDate(2024, 1, 5), QTime(18, 0)));
    // Style 3 is not a date format, so 12.5 stays a number.
    EXPECT_EQ(sheet.cell(2, 3), number(12.5));
    // -3E2 is scientific notation: -3 × 10² = -300.
    EXPECT_EQ(sheet.cell(2, 4), number(-300));
    // A t="d" cell holds ISO 8601 text rather than a serial, and it is read as UTC.
    EXPECT_EQ(sheet.cell(2, 5), date(QDate(2024, 1, 5), QTime(8, 30)));
    EXPECT_EQ(sheet.cell(2, 6), number(-5)); // no date before the first day
    EXPECT_EQ(sheet.cell(2, 7), number(7));  // a style the workbook lacks shows as General
    EXPECT_EQ(sheet.cell(2, 8), (Cell{CellType::Bool, false}));
    // Rows and cells without a position follow the one before.
    EXPECT_EQ(sheet.cell(3, 1), number(1));
    EXPECT_EQ(sheet.cell(3, 2), number(2));
    // The _x000D_ escape stands for code unit 0x000D, a carriage return, and is decoded ahead of
    // the text that follows it.
    EXPECT_EQ(sheet.cell(3, 5), text(QStringLiteral("\r换行")));
    // F3 follows the explicit E3, so positions continue from the previous cell however that cell
    // was placed.
    EXPECT_EQ(sheet.cell(3, 6), number(6));
    // Exactly three rows hold cells.
    EXPECT_EQ(sheet.rowCount(), 3);
}

TEST(SheetsXlsxReader, The1904DateSystemIsHonoured) {
    // In the 1904 system day zero falls 1462 days later than in the 1900 system, so 43834 + 1462 =
    // 45296 lands on the same 2024-01-05 as the test above.
    Parts parts = workbookParts(R"(<row r="1"><c r="A1" s="1"><v>43834</v></c></row>)");
    // Putting workbookPr just before <sheets> turns the flag on without touching the rest of the
    // workbook part.
    parts["xl/workbook.xml"].replace("<sheets>", "<workbookPr date1904=\"1\"/><sheets>");
    EXPECT_EQ(readParts(parts).cell(1, 1), date(QDate(2024, 1, 5)));
}

TEST(SheetsXlsxReader, TheFirstWorksheetCountsNotAChartSheetBeforeIt) {
    Parts parts = workbookParts(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    // A chart sheet is listed first, with its own relationship whose type is chartsheet. The
    // expectations below require the sheet that is read to be the worksheet listed after it.
    parts["xl/workbook.xml"].replace("<sheets>",
                                     "<sheets><sheet name=\"图表\" sheetId=\"9\" r:id=\"rId9\"/>");
    parts["xl/_rels/workbook.xml.rels"].replace(
        "</Relationships>",
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    const Sheet sheet = readParts(parts);
    EXPECT_EQ(sheet.name(), u"表一");
    EXPECT_EQ(sheet.cell(1, 1), number(1));
}

TEST(SheetsXlsxReader, MissingSharedStringsAndStylesAreFineWhenUnused) {
    Parts parts = workbookParts(R"(<row r="1"><c r="A1" s="1"><v>45296</v></c></row>)");
    parts.remove("xl/sharedStrings.xml");
    parts.remove("xl/styles.xml");
    // Without a styles part, style 1 carries no date format, so the serial stays a plain number.
    // The missing shared strings part causes no error because no cell refers to one.
    EXPECT_EQ(readParts(parts).cell(1, 1), number(45296));
}

namespace {

// One formula cell with no usable result, placed at H2, together with the formula text that the
// error message must quote.
struct NoResultCase {
    const char* name;
    QByteArray cell; // at H2
    const char* formula;
};

// gtest prints the case by its name in failure output instead of dumping the struct's bytes.
void PrintTo(const NoResultCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsFormulaWithoutResult : public ::testing::TestWithParam<NoResultCase> {};

} // namespace

// A formula saved without its result (as openpyxl writes one) has no value
// to read, and the reader computes none; a spreadsheet would show the one it
// computes, so the cell is no empty one but unreadable, saying why.
TEST_P(SheetsFormulaWithoutResult, IsUnreadable) {
    // A2 holds an ordinary number so the test can show that the rest of the row still reads.
    const Sheet sheet = readParts(
        workbookParts(R"(<row r="2"><c r="A2"><v>1</v></c>)" + GetParam().cell + "</row>"));
    const Cell cell = sheet.cell(2, 8);
    EXPECT_EQ(cell.type, CellType::Unreadable);
    // The message names both the part and the formula, so the user can find the cell to recompute.
    EXPECT_EQ(
        cell.value.toString(),
        QStringLiteral("“xl/worksheets/sheet1.xml”中的公式“%1”没有保存计算结果，本程序不计算公式；"
                       "请用电子表格程序打开并保存后再导入。")
            .arg(QString::fromUtf8(GetParam().formula)));
    // Only the formula cell is marked unreadable; its neighbour keeps its value.
    EXPECT_EQ(sheet.cell(2, 1), number(1));
}

// The generator turns each case's name into the test name, so names must be unique identifiers.
// For longFormula, thirty "1+" plus "1" make 61 characters; the message keeps the first 40 (twenty
// "1+") and ends with an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Cells, SheetsFormulaWithoutResult,
    ::testing::Values(
        NoResultCase{"emptyValue", R"(<c r="H2"><f>1+1</f><v></v></c>)", "1+1"},
        NoResultCase{"noValue", R"(<c r="H2"><f>SUM(A1:A9)</f></c>)", "SUM(A1:A9)"},
        NoResultCase{"textWithoutValue", R"(<c r="H2" t="str"><f>A1&amp;"甲"</f></c>)",
                     "A1&\"甲\""},
        NoResultCase{"logicalEmpty", R"(<c r="H2" t="b"><f>TRUE()</f><v/></c>)", "TRUE()"},
        NoResultCase{"longFormula", "<c r=\"H2\"><f>" + QByteArray("1+").repeated(30) + "1</f></c>",
                     "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+…"}),
    [](const ::testing::TestParamInfo<NoResultCase>& info) { return info.param.name; });

// An empty text is a result like any other.
TEST(SheetsXlsxReader, AFormulaSavedWithAnEmptyTextIsAnEmptyText) {
    // Compare this with emptyValue above: here t="str" marks the result as text, so an empty <v>
    // is a valid empty string rather than a missing result.
    const Sheet sheet =
        readParts(workbookParts(R"(<row r="1"><c r="A1" t="str"><f>""</f><v></v></c></row>)"));
    EXPECT_EQ(sheet.cell(1, 1), text(QString()));
}

namespace {

// Each case holds a builder that writes the file, a fragment the error text must contain, and the
// limits to read with.
struct HostileWorkbookCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* message; // a part of the error's text
    // Value-initialised, so cases that don't set it read with the default limits.
    ReadLimits limits = {};
};

void PrintTo(const HostileWorkbookCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsHostileWorkbook : public ::testing::TestWithParam<HostileWorkbookCase> {};

} // namespace

// The message must start with a prefix naming the path, so every refusal identifies the file, and
// it must contain the case's fragment. The FAIL inside the try catches any read that returns
// normally.
TEST_P(SheetsHostileWorkbook, IsRefusedWithAReason) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("恶意_工作簿.xlsx"));
    GetParam().make(path);
    try {
        readWorkbook(path, GetParam().limits);
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("无法读取工作簿“%1”：").arg(path)))
            << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().message))) << e.what();
    }
}

namespace {

// Starts from a valid workbook whose A1 refers to shared string 0, then applies one edit, so each
// case breaks exactly one thing.
std::function<void(const QString&)> parts(const std::function<void(Parts&)>& change) {
    return [change](const QString& path) {
        Parts p = workbookParts(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
        change(p);
        writeParts(path, p);
    };
}

// Wraps the sheet data a case supplies in an otherwise valid package.
std::function<void(const QString&)> cells(const QByteArray& sheetData) {
    return [sheetData](const QString& path) { writeParts(path, workbookParts(sheetData)); };
}

// Writes raw bytes with no zip around them, for files that are not packages at all.
std::function<void(const QString&)> bytes(const QByteArray& content) {
    return [content](const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
}

// A real workbook of ours cut short.
void truncatedWorkbook(const QString& path) {
    // 200 rows make a package large enough that cutting it in half removes real content.
    WorkbookWriter writer(QStringLiteral("表"));
    for (int r = 1; r <= 200; ++r)
        writer.writeText(r, 1, QStringLiteral("第 %1 行").arg(r));
    writer.save(path);
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    // Halving the size drops the zip's end, where its central directory sits.
    f.resize(f.size() / 2);
}

// The sheet inflates far past what its directory entry states.
void lyingSheetSize(const QString& path) {
    QList<sheets_test::ZipEntry> entries;
    // 4 << 20 is 4,194,304 bytes of 'a', far more than the 1000 bytes the sheet's entry will
    // claim.
    const Parts p = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                  QByteArray(4 << 20, 'a') + "</t></is></c></row>");
    for (auto it = p.begin(); it != p.end(); ++it)
        entries.append({it.key(), it.value(),
                        it.key() == sheetPath ? std::optional<quint64>(1000) : std::nullopt});
    writeZip(path, entries);
}

// The directory states 300 MB for the sheet: refused before inflating.
void hugeStatedSize(const QString& path) {
    QList<sheets_test::ZipEntry> entries;
    const Parts p = workbookParts({});
    for (auto it = p.begin(); it != p.end(); ++it)
        entries.append({it.key(), it.value(),
                        it.key() == sheetPath ? std::optional<quint64>(300 << 20) : std::nullopt});
    writeZip(path, entries);
}

// Two shared-string parts' worth of honest bytes that together pass 1 MB.
void twoLargeParts(const QString& path) {
    Parts p = workbookParts(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
    // 700 << 10 is 716,800 bytes. Each part stays under the 1,048,576-byte limit of smallLimits,
    // but the two together, about 1,433,600 bytes, pass it, so the bound must apply to the total.
    p["xl/sharedStrings.xml"].replace("甲", QByteArray(700 << 10, 'x'));
    // The padding sits in a comment after sheetData, so the sheet still parses.
    p[sheetPath].replace("</sheetData>", "</sheetData><!--" + QByteArray(700 << 10, ' ') + "-->");
    writeParts(path, p);
}

// Puts n cells without r attributes in one row, so they fill columns 1 to n.
QByteArray manyCells(int n) {
    QByteArray data = "<row r=\"1\">";
    for (int i = 0; i < n; ++i)
        data += "<c><v>1</v></c>";
    return data + "</row>";
}

// Ten million levels inside the sheet, on its second line: 30 MB that pack
// into some 70 KB.
QByteArray nestedDeep() {
    // The elements are never closed, so only the depth bound can stop the read before the data
    // runs out.
    return "\n" + QByteArray("<x>").repeated(10'000'000);
}

// One cell with `count` attributes, on its second line.
QByteArray manyAttributes(int count = 80'000) {
    // With the default count of 80,000, the cell passes the bound of 1000 attributes given in the
    // expected message.
    QByteArray data = "<row r=\"1\">\n<c r=\"A1\"";
    for (int i = 0; i < count; ++i)
        data += " a" + QByteArray::number(i) + "=\"1\"";
    return data + "><v>1</v></c></row>";
}

// The sheet part, `prolog` before its root, in `encoding`.
QByteArray encodedSheet(const char* encoding, const QByteArray& sheetData,
                        const QByteArray& prolog = {},
                        QStringConverter::Flags flags = QStringConverter::Flag::Default) {
    // The EXPECT_TRUE flags an encoding name that QStringEncoder does not know. The prolog is
    // added before encoding, so it shares the part's encoding.
    QStringEncoder encoder(encoding, flags);
    EXPECT_TRUE(encoder.isValid()) << encoding;
    // workbookParts yields UTF-8 bytes; decoding them and encoding again produces the part in the
    // target encoding.
    return encoder.encode(QString::fromUtf8(prolog + workbookParts(sheetData)[sheetPath]));
}

// The sheet part in UTF-16, little-endian with its byte order mark.
void utf16Sheet(Parts& p, const QByteArray& sheetData) {
    // Replaces only the sheet part; the other parts stay UTF-8.
    p[sheetPath] = encodedSheet("UTF-16LE", sheetData, {}, QStringConverter::Flag::WriteBom);
}

std::function<void(const QString&)> sheetPart(const QByteArray& bytes) {
    // Puts exact bytes into the sheet part of the otherwise valid base workbook.
    return parts([bytes](Parts& p) { p[sheetPath] = bytes; });
}

QByteArray declaring(const QByteArray& encoding) {
    // Builds a declaration that names a given encoding, used both to match a part's bytes and to
    // contradict them.
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>";
}

// Read little-endian the units look like 300 nested elements; read in the
// part's own big-endian order they are text.
QByteArray nestedForTheOtherOrder() {
    // Six bytes per repeat, 1,800 bytes in all.
    return QByteArray("<\0x\0>\0", 6).repeated(300);
}

// Sets 1 << 20 = 1,048,576 unpacked bytes and ten cells. The cases below show that the cell limit
// also bounds shared strings.
ReadLimits smallLimits() {
    ReadLimits limits;
    limits.maxUnpackedBytes = 1 << 20;
    limits.maxCells = 10;
    return limits;
}

} // namespace

// Each case is a file that readWorkbook must refuse, together with the fragment its message must
// contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsHostileWorkbook,
    ::testing::Values(
        HostileWorkbookCase{"plainText", bytes("姓名,金额\n张三,1\n"), "不是 Excel 工作簿"},
        HostileWorkbookCase{"emptyFile", bytes({}), "不是 Excel 工作簿"},
        HostileWorkbookCase{"truncated", truncatedWorkbook, "压缩包已损坏或不完整"},
        HostileWorkbookCase{"zipWithoutWorkbook",
                            [](const QString& path) {
                                // A valid zip with no workbook parts must be reported as not a
                                // workbook, not as a damaged one.
                                writeZip(path, {{"说明.txt", "你好"}});
                            },
                            "不是 Excel 工作簿"},
        HostileWorkbookCase{"noSheetListed", parts([](Parts& p) {
                                // An empty <sheets> list leaves nothing to read.
                                p["xl/workbook.xml"] = "<workbook><sheets/></workbook>";
                            }),
                            "工作簿中没有工作表"},
        HostileWorkbookCase{"sheetPartMissing", parts([](Parts& p) { p.remove(sheetPath); }),
                            "工作簿中缺少工作表“表一”"},
        HostileWorkbookCase{"workbookPartMissing",
                            parts([](Parts& p) { p.remove("xl/workbook.xml"); }),
                            "不是 Excel 工作簿"},
        HostileWorkbookCase{"sharedStringsMissing",
                            parts([](Parts& p) { p.remove("xl/sharedStrings.xml"); }),
                            "共享文字编号“0”无效"},
        HostileWorkbookCase{"sharedStringPastTheEnd", cells(R"(<row><c t="s"><v>2</v></c></row>)"),
                            "共享文字编号“2”无效"},
        HostileWorkbookCase{"sharedStringNegative", cells(R"(<row><c t="s"><v>-1</v></c></row>)"),
                            "共享文字编号“-1”无效"},
        HostileWorkbookCase{"sharedStringHuge",
                            cells(R"(<row><c t="s"><v>99999999999999999999</v></c></row>)"),
                            "共享文字编号“99999999999999999999”无效"},
        HostileWorkbookCase{"badXml", cells(R"(<row><c><v>1</v></row>)"),
                            "工作簿已损坏：“xl/worksheets/sheet1.xml”第 1 行：XML 格式不正确"},
        HostileWorkbookCase{"tagMismatchOnLineThree", cells("<row>\n<c><v>1</v>\n</x></row>"),
                            "“xl/worksheets/sheet1.xml”第 3 行：XML 格式不正确（标记不配对"},
        HostileWorkbookCase{"elementInsideAValue", cells(R"(<row><c><v>1<b/></v></c></row>)"),
                            "第 1 行：XML 中有不应出现的元素。"},
        HostileWorkbookCase{"xmlCutShort", parts([](Parts& p) {
                                p[sheetPath] = "<worksheet>\n<sheetData>\n<row>";
                            }),
                            "“xl/worksheets/sheet1.xml”第 3 行：XML 文档意外结束。"},
        HostileWorkbookCase{"entityExpansion", parts([](Parts& p) {
                                // A document type definition is refused whatever it declares, so
                                // the nested entities are never read into the cell.
                                p[sheetPath] =
                                    "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a "
                                    "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>"
                                    "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;"
                                    "</t></is></c></row></sheetData></worksheet>";
                            }),
                            "带有文档类型定义"},
        HostileWorkbookCase{
            "hugeCellReference",
            cells(R"(<row r="1"><c r="ZZZZZZZZZZ99999999999999"><v>1</v></c></row>)"),
            "单元格位置“ZZZZZZZZZZ99999999999999”无效"},
        HostileWorkbookCase{"columnPastTheGrid",
                            cells(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
                            "单元格位置“XFE1”无效"},
        HostileWorkbookCase{"unnumberedCellPastTheGrid",
                            cells(R"(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)"),
                            "单元格位置“”无效"},
        HostileWorkbookCase{"rowPastTheGrid", cells(R"(<row r="1048577"><c><v>1</v></c></row>)"),
                            "行号“1048577”无效"},
        HostileWorkbookCase{"unnumberedRowPastTheGrid",
                            cells(R"(<row r="1048576"/><row><c><v>1</v></c></row>)"),
                            "行号“1048577”无效"},
        HostileWorkbookCase{"rowNotANumber", cells(R"(<row r="一"><c><v>1</v></c></row>)"),
                            "行号“一”无效"},
        HostileWorkbookCase{"numberNotANumber", cells(R"(<row><c><v>abc</v></c></row>)"),
                            "数值“abc”无效"},
        HostileWorkbookCase{"emptyNumber", cells(R"(<row r="2"><c r="H2"><v></v></c></row>)"),
                            "工作簿已损坏：“xl/worksheets/sheet1.xml”中工作表“表一”第 2 行第 8 列："
                            "数值“”无效。"},
        HostileWorkbookCase{"numberInfinite", cells(R"(<row><c><v>inf</v></c></row>)"),
                            "数值“inf”无效"},
        HostileWorkbookCase{"badBool", cells(R"(<row><c t="b"><v>yes</v></c></row>)"),
                            "工作表“表一”第 1 行第 1 列：逻辑值“yes”无效"},
        HostileWorkbookCase{"badIsoDate", cells(R"(<row><c t="d"><v>昨天</v></c></row>)"),
                            "日期“昨天”无效"},
        HostileWorkbookCase{"unknownType", cells(R"(<row><c t="zz"><v>1</v></c></row>)"),
                            "单元格类型“zz”未知"},
        HostileWorkbookCase{"zipBombStatedSize", hugeStatedSize, "解压后超过 256 MB"},
        HostileWorkbookCase{"zipBombLyingSize", lyingSheetSize, "“xl/worksheets/sheet1.xml”已损坏"},
        HostileWorkbookCase{"partsTogetherTooLarge", twoLargeParts, "解压后超过 1 MB",
                            smallLimits()},
        HostileWorkbookCase{"tooManyCells", cells(manyCells(11)), "超过 10 个单元格",
                            smallLimits()},
        HostileWorkbookCase{"tooManySharedStrings", parts([](Parts& p) {
                                // Eleven shared strings pass the limit of ten, and the expected
                                // message uses the same wording as for cells.
                                p["xl/sharedStrings.xml"] =
                                    "<sst>" + QByteArray("<si/>").repeated(11) + "</sst>";
                            }),
                            "超过 10 个单元格", smallLimits()},
        HostileWorkbookCase{"tooManyStyles", parts([](Parts& p) {
                                // 70,000 xf entries in cellXfs; this bound on style entries is
                                // reported apart from the cell limit.
                                p["xl/styles.xml"] = "<styleSheet><cellXfs>" +
                                                     QByteArray("<xf/>").repeated(70000) +
                                                     "</cellXfs></styleSheet>";
                            }),
                            "“xl/styles.xml”中的条目过多"},
        HostileWorkbookCase{"relationshipOutsideThePackage", parts([](Parts& p) {
                                // A target that climbs out of the package resolves to no sheet, so
                                // the workbook reads as having none.
                                p["xl/_rels/workbook.xml.rels"].replace("worksheets/sheet1.xml",
                                                                        "../../../etc/passwd");
                            }),
                            "工作簿中没有工作表"},
        HostileWorkbookCase{
            "nestedTenMillionDeep", cells(nestedDeep()),
            "工作簿已损坏：“xl/worksheets/sheet1.xml”第 2 行：元素嵌套超过 256 层。"},
        HostileWorkbookCase{
            "eightyThousandAttributes", cells(manyAttributes()),
            "工作簿已损坏：“xl/worksheets/sheet1.xml”第 2 行：一个元素的属性超过 1000 个。"},
        HostileWorkbookCase{"nestedDeepInUtf16", parts([](Parts& p) {
                                utf16Sheet(p, "\n\n" + QByteArray("<行>").repeated(300));
                            }),
                            "“xl/worksheets/sheet1.xml”第 3 行：元素嵌套超过 256 层。"},
        // Past the declaration the reader reads IBM's EBCDIC, where "<" is
        // no byte the bound would know.
        HostileWorkbookCase{
            "singleByteCodePage",
            sheetPart(declaring("IBM037") + encodedSheet("IBM037", manyAttributes(2000))),
            "“xl/worksheets/sheet1.xml”第 1 行：声明的编码“IBM037”不是 UTF-8 或 UTF-16。"},
        HostileWorkbookCase{
            "chineseCodePage",
            sheetPart("<?xml version='1.0' encoding = 'GBK' ?>\n" +
                      encodedSheet("GBK", R"(<row r="1"><c t="inlineStr">)"
                                          R"(<is><t>汉字' or '1'='1</t></is></c></row>)")),
            "第 1 行：声明的编码“GBK”不是 UTF-8 或 UTF-16。"},
        HostileWorkbookCase{
            "utf32AfterACommentWithAnApostrophe",
            sheetPart(encodedSheet("UTF-32LE", manyAttributes(2000), "<!-- it's -->")),
            "“xl/worksheets/sheet1.xml”第 1 行：编码是 UTF-32LE，不是 UTF-8 或 UTF-16。"},
        HostileWorkbookCase{"utf32FlatCells",
                            sheetPart(encodedSheet("UTF-32BE", manyCells(300), {},
                                                   QStringConverter::Flag::WriteBom)),
                            "第 1 行：编码是 UTF-32BE，不是 UTF-8 或 UTF-16。"},
        HostileWorkbookCase{"utf16DeclaredInEightBits",
                            sheetPart(declaring("UTF-16") + workbookParts({})[sheetPath]),
                            "第 1 行：声明的编码“UTF-16”与文件开头的字节不符。"},
        HostileWorkbookCase{"littleEndianDeclaredInBigEndian",
                            sheetPart(encodedSheet("UTF-16BE", {}, declaring("UTF-16LE"),
                                                   QStringConverter::Flag::WriteBom)),
                            "第 1 行：声明的编码“UTF-16LE”与文件开头的字节不符。"},
        // Without its order a fresh decoder takes the machine's, and the
        // reader switches on the block of bytes it holds: past its first
        // block, the byte order mark is out of sight.
        HostileWorkbookCase{
            "declarationPastTheReadersFirstBlock",
            sheetPart(encodedSheet("UTF-16BE", {},
                                   "<?xml version=\"1.0\"" + QByteArray(5000, ' ') +
                                       " encoding=\"UTF-16\"?>",
                                   QStringConverter::Flag::WriteBom)
                          .replace(QByteArray("\0<\0w", 4),
                                   nestedForTheOtherOrder() + QByteArray("\0<\0w", 4))),
            "第 1 行：XML 声明超过 1000 个字符。"},
        HostileWorkbookCase{"nestedDeepInRelationships", parts([](Parts& p) {
                                // 257 levels in the package's root relationships, one past the
                                // bound, show that parts other than the sheet are checked too.
                                p["_rels/.rels"] = QByteArray("<a>").repeated(257);
                            }),
                            "“_rels/.rels”第 1 行：元素嵌套超过 256 层。"},
        HostileWorkbookCase{"notAnOle2Workbook",
                            bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(2000, '\x07')),
                            "Excel 工作簿（.xls）已损坏：文件头无效"}),
    [](const ::testing::TestParamInfo<HostileWorkbookCase>& info) { return info.param.name; });

namespace {

// Places `levels` nested x elements, opened and then closed, directly inside sheetData.
QByteArray nested(int levels) {
    return QByteArray("<x>").repeated(levels) + QByteArray("</x>").repeated(levels);
}

// 1,000 attributes whose values hold what a careless count would take
// for more: "=", ">", "/>" and quotes of the other kind.
QByteArray busyCell() {
    // r and t, plus a3 to a1000 (998 more), make exactly 1000 attributes, the most allowed.
    QByteArray data = "<c r=\"A1\" t=\"inlineStr\"";
    for (int i = 3; i <= 1000; ++i) // after r and t
        data += " a" + QByteArray::number(i) + (i % 2 ? "=\"a=b '/>\"" : "='x=\"y\">'");
    return data + "><is><t>满</t></is></c>";
}

} // namespace

// The worksheet and sheetData take two levels, so 254 more reach the bound.
// Comments, CDATA and instructions hold tags that are none.
TEST(SheetsXlsxReader, ElementsUpToTheBoundsRead) {
    // 300 fake elements in a comment and 300 more in CDATA, plus a processing instruction, would
    // all pass the bound if they were counted as tags.
    const QByteArray notTags = "<!-- " + QByteArray("<x a=\"1\">").repeated(300) +
                               " --><?pi <x><x> ?><![CDATA[" + QByteArray("<x>").repeated(300) +
                               "]]>";
    // 254 levels plus worksheet and sheetData make exactly 256. B1 after the busy cell shows the
    // row goes on past it.
    const Sheet sheet = readParts(workbookParts(nested(254) + notTags + "<row r=\"1\">" +
                                                busyCell() + "<c r=\"B1\"/></row>"));
    EXPECT_EQ(sheet.cell(1, 1), text(QStringLiteral("满")));

    TempFolder folder;
    const QString path = folder.file(QStringLiteral("深一层.xlsx"));
    // 255 levels, 257 with the two outer elements, is one past the bound.
    writeParts(path, workbookParts(nested(255)));
    try {
        readWorkbook(path);
        FAIL() << "read one level past the bound";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("第 1 行：元素嵌套超过 256 层。")))
            << e.what();
    }
}

namespace {

// Each case gives an encoding to write the sheet in, an optional declaration, and whether a byte
// order mark comes first.
struct EncodedPartCase {
    const char* name;
    const char* encoding;
    QByteArray declaration; // empty for none
    bool byteOrderMark;
};

void PrintTo(const EncodedPartCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsEncodedPart : public ::testing::TestWithParam<EncodedPartCase> {};

} // namespace

// 300 cells side by side stay flat, and a comment's apostrophe opens no
// quote, in every form of the two encodings the workbook format uses.
TEST_P(SheetsEncodedPart, Reads) {
    // The apostrophes in the text and in the comment must not be taken for quotes that open or
    // close anything.
    QByteArray data = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>汉字' or '1'='1</t></is></c>)"
                      R"(<!-- it's --><c r="B1"><v>2.5</v></c></row>)";
    // A second row of 300 cells without positions shows that wide rows read in each encoding.
    data += manyCells(300).replace(R"(<row r="1">)", R"(<row r="2">)");
    const EncodedPartCase& c = GetParam();
    // Empty sheet data keeps the other parts valid; the sheet part is then replaced with the
    // encoded one.
    Parts p = workbookParts({});
    p[sheetPath] = encodedSheet(c.encoding, data, c.declaration,
                                c.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                : QStringConverter::Flag::Default);
    const Sheet sheet = readParts(p);
    EXPECT_EQ(sheet.cell(1, 1), text(QStringLiteral("汉字' or '1'='1")));
    EXPECT_EQ(sheet.cell(1, 2), number(2.5));
    EXPECT_EQ(sheet.cell(2, 300), number(1));
    // Row 2, reaching column 300, is the widest row in the sheet.
    EXPECT_EQ(sheet.columnCount(), 300);
}

// The cases mix byte order marks, declarations in different spellings, and neither. The last,
// UTF-16BE with neither, must be recognised from its bytes alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsEncodedPart,
    ::testing::Values(
        EncodedPartCase{"utf8", "UTF-8", {}, false},
        EncodedPartCase{"utf8WithMarkDeclaredInLowerCase", "UTF-8", declaring("utf-8"), true},
        EncodedPartCase{"utf8DeclaredWithoutDash", "UTF-8", declaring("UTF8"), false},
        EncodedPartCase{"utf16LittleEndianWithMark", "UTF-16LE", declaring("UTF-16"), true},
        EncodedPartCase{"utf16LittleEndianWithoutMark", "UTF-16LE", declaring("UTF-16LE"), false},
        EncodedPartCase{"utf16BigEndianWithMark", "UTF-16BE", declaring("UTF-16"), true},
        EncodedPartCase{"utf16BigEndianWithMarkDeclaredSo", "UTF-16BE", declaring("UTF-16BE"),
                        true},
        EncodedPartCase{"utf16BigEndianWithoutMarkOrDeclaration", "UTF-16BE", {}, false}),
    [](const ::testing::TestParamInfo<EncodedPartCase>& info) { return info.param.name; });
