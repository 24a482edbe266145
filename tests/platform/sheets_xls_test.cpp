#include "platform/sheets/compound_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/xls_reader_process.h"
#include "support/source_files.h"
#include "support/temp_folder.h"
#include "support/xls_by_hand.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace platform::sheets;
using namespace Qt::Literals::StringLiterals;

namespace {

// Made from a workbook of our writer by LibreOffice ("soffice --headless
// --convert-to xls"): the money layout, three rows.
QString fixture() {
    return sourceFile(QStringLiteral("tests/platform/data_数据/日常收支_样例.xls"));
}

Cell text(const char* t) {
    return {CellType::Text, QString::fromUtf8(t)};
}

Cell number(double n) {
    return {CellType::Number, n};
}

Cell date(QDate day, QTime time = QTime(0, 0)) {
    return {CellType::Date, QDateTime(day, time, Qt::UTC)};
}

} // namespace

TEST(SheetsXls, OldWorkbooksReadWithTypesAndDates) {
    const Sheet sheet = readWorkbook(fixture());
    EXPECT_EQ(sheet.name(), u"日常收支");
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.columnCount(), 6);
    const Cell expected[4][6] = {
        {text("序号"), text("收支科目"), text("支付日期"), text("金额"), text("备注说明"),
         text("登记时间")},
        {number(1), text("工资收入"), date({2024, 1, 5}), number(8500.5), text("一月工资"),
         date({2024, 1, 5}, {20, 15, 30})},
        {number(2), text("餐饮"), date({2024, 1, 6}), number(-36.8), text("午饭 ' or '1'='1"),
         date({2024, 1, 6}, {20, 15, 30})},
        {number(3), text("交通"), date({2024, 2, 29}), number(-4), text("=1+1"),
         date({2024, 2, 29}, {20, 15, 30})},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(sheet.cell(r + 1, c + 1), expected[r][c])
                << "row " << r + 1 << " col " << c + 1;
}

TEST(SheetsXls, FormatIsToldByContentNotByName) {
    TempFolder folder;
    const QString renamed = folder.file(QStringLiteral("改了名字.xlsx"));
    ASSERT_TRUE(QFile::copy(fixture(), renamed));
    EXPECT_EQ(readWorkbook(renamed).cell(2, 2), text("工资收入"));
}

TEST(SheetsXls, DamagedAndOversizedFilesAreRefused) {
    TempFolder folder;
    QFile original(fixture());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    const QString cut = folder.file(QStringLiteral("截断.xls"));
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(bytes.size() / 3));
    f.close();
    EXPECT_THROW(readWorkbook(cut), SheetError);

    ReadLimits tiny;
    tiny.maxUnpackedBytes = bytes.size() - 1;
    try {
        readWorkbook(fixture(), tiny);
        FAIL() << "read past the limit";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("不予读取"))) << e.what();
    }
    tiny = {};
    tiny.maxCells = 5;
    EXPECT_THROW(readWorkbook(fixture(), tiny), SheetError);
}

// The system's text is English: the cause comes first, in Chinese.
TEST(SheetsXls, AFileThatCannotBeOpenedSaysWhyInChinese) {
    TempFolder folder;
    const QString missing = folder.file(QStringLiteral("不存在.xls"));
    const QString directory = folder.file(QStringLiteral("文件夹.xls"));
    ASSERT_TRUE(QDir().mkdir(directory));
    for (const auto& [path, cause] :
         {std::pair{missing, QStringLiteral("：文件不存在。（")},
          std::pair{directory, QStringLiteral("：这是文件夹，不是文件。")}}) {
        try {
            readWorkbook(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const SheetError& e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("无法读取工作簿“%1”%2").arg(path, cause)))
                << e.what();
        }
    }
}

namespace {

// The fixture's bytes with one change to its compound-file container.
struct DamagedContainerCase {
    const char* name;
    std::function<void(QByteArray&)> damage;
    const char* message; // a part of the error's text
    // Damage to the container comes before the workbook's kind is known.
    const char* kind = "Excel 工作簿（.xls）";
};

void PrintTo(const DamagedContainerCase& c, std::ostream* os) {
    *os << c.name;
}

quint32 field32(const QByteArray& xls, qsizetype at) {
    return qFromLittleEndian<quint32>(xls.constData() + at);
}

void put16(QByteArray& xls, qsizetype at, quint16 value) {
    qToLittleEndian(value, xls.data() + at);
}

void put32(QByteArray& xls, qsizetype at, quint32 value) {
    qToLittleEndian(value, xls.data() + at);
}

// Where a 512-byte sector begins: the header takes the first 512 bytes.
qsizetype sectorAt(quint32 sector) {
    return (qsizetype(sector) + 1) * 512;
}

qsizetype firstDirectoryEntry(const QByteArray& xls) {
    return sectorAt(field32(xls, 0x30));
}

// The sector table's entry for a sector (its first table sector covers 128).
qsizetype fatEntry(const QByteArray& xls, quint32 sector) {
    return sectorAt(field32(xls, 0x4C)) + 4 * qsizetype(sector);
}

// The fixture's Workbook stream lies whole at the start of the root's mini
// stream, whose sectors follow each other: where its first record of `type`
// begins.
qsizetype recordAt(const QByteArray& xls, quint16 type) {
    qsizetype at = sectorAt(field32(xls, firstDirectoryEntry(xls) + 0x74));
    while (qFromLittleEndian<quint16>(xls.constData() + at) != type)
        at += 4 + qFromLittleEndian<quint16>(xls.constData() + at + 2);
    return at;
}

constexpr quint16 kFormat = 0x041E;
constexpr quint16 kSheet = 0x0085;
constexpr quint16 kLabel = 0x0204;

QString writtenXls(const TempFolder& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// The fixture's bytes after `change`, written into `folder` as `name`.
QString changedFixture(const TempFolder& folder, const QString& name,
                       const std::function<void(QByteArray&)>& change) {
    QFile original(fixture());
    EXPECT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    change(bytes);
    const QString path = folder.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

class SheetsDamagedXls : public ::testing::TestWithParam<DamagedContainerCase> {};

} // namespace

// FreeXL trusts the container and reads past its buffers where it lies, so
// a damaged one is refused before FreeXL opens it.
TEST_P(SheetsDamagedXls, IsRefusedBeforeFreeXlReadsIt) {
    TempFolder folder;
    const QString path =
        changedFixture(folder, QStringLiteral("损坏的容器.xls"), GetParam().damage);
    try {
        readWorkbook(path);
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_TRUE(
            e.message().contains(QString::fromUtf8(GetParam().kind) + QStringLiteral("已损坏：")))
            << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().message))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("FreeXL"))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsDamagedXls,
    ::testing::Values(
        // FreeXL 1.0.6 read 53,085 bytes past a stack buffer for this one.
        DamagedContainerCase{"nameLengthOutOfRange",
                             [](QByteArray& x) { put16(x, firstDirectoryEntry(x) + 0x40, 0xCF5D); },
                             "目录项的名称长度 53085 无效"},
        DamagedContainerCase{"nameLengthPastTheName",
                             [](QByteArray& x) { put16(x, firstDirectoryEntry(x) + 0x40, 66); },
                             "目录项的名称长度 66 无效"},
        DamagedContainerCase{
            "nameLengthOdd",
            [](QByteArray& x) { put16(x, firstDirectoryEntry(x) + 128 + 0x40, 17); },
            "目录项的名称长度 17 无效"},
        DamagedContainerCase{"byteOrderMark", [](QByteArray& x) { put16(x, 0x1C, 0xFEFF); },
                             "文件头无效"},
        DamagedContainerCase{"sectorSize", [](QByteArray& x) { put16(x, 0x1E, 16); },
                             "扇区大小无效"},
        DamagedContainerCase{"directoryOutsideTheFile", [](QByteArray& x) { put32(x, 0x30, 4096); },
                             "扇区编号 4096 超出文件"},
        DamagedContainerCase{"tableSectorOutsideTheFile",
                             [](QByteArray& x) { put32(x, 0x4C, 70000); },
                             "扇区编号 70000 超出文件"},
        DamagedContainerCase{"tableEntryOutsideTheFile",
                             [](QByteArray& x) { put32(x, fatEntry(x, 0), 999); },
                             "扇区编号 999 超出文件"},
        DamagedContainerCase{"directoryChainInALoop",
                             [](QByteArray& x) {
                                 const quint32 dir = field32(x, 0x30);
                                 put32(x, fatEntry(x, dir), dir);
                             },
                             "被重复使用"},
        DamagedContainerCase{"tooManyTableSectors", [](QByteArray& x) { put32(x, 0x2C, 5000); },
                             "扇区表的大小无效"},
        DamagedContainerCase{
            "streamLongerThanItsChain",
            [](QByteArray& x) { put32(x, firstDirectoryEntry(x) + 128 + 0x78, 4000); },
            "数据流的长度与扇区链不符"},
        // FreeXL 1.0.6 copied 130,584 bytes from a 17-byte record for this one.
        DamagedContainerCase{"formatTextPastItsRecord",
                             [](QByteArray& x) { put16(x, recordAt(x, kFormat) + 6, 0xFF0C); },
                             "位置 426 的记录中文字的长度超出记录", "Excel 97-2003 工作簿"},
        DamagedContainerCase{"sheetNamePastItsRecord",
                             [](QByteArray& x) { x[recordAt(x, kSheet) + 10] = char(0x7F); },
                             "文字的长度超出记录", "Excel 97-2003 工作簿"},
        DamagedContainerCase{"recordLongerThanARecordMayBe",
                             [](QByteArray& x) { put16(x, recordAt(x, kFormat) + 2, 8225); },
                             "位置 426 的记录长度 8225 无效", "Excel 97-2003 工作簿"},
        DamagedContainerCase{"recordPastTheStream",
                             [](QByteArray& x) { put16(x, recordAt(x, kFormat) + 2, 8000); },
                             "位置 426 的记录长度 8000 无效", "Excel 97-2003 工作簿"},
        DamagedContainerCase{"cutInsideASector",
                             [](QByteArray& x) { x.chop(x.size() - sectorAt(4) - 100); },
                             "超出文件"}),
    [](const ::testing::TestParamInfo<DamagedContainerCase>& info) { return info.param.name; });

namespace {

// A version 4 compound file of 4096-byte sectors: the header's sector, the
// sector table in sector 0, the directory in sector 1 with the root and one
// stream, "Workbook", of `size` bytes that holds no sector at all.
QByteArray version4File(quint64 size) {
    QByteArray file(3 * 4096, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, 4);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 12);
    put16(file, 0x20, 6);
    put32(file, 0x2C, 1);          // sector table sectors
    put32(file, 0x30, 1);          // the directory's first sector
    put32(file, 0x38, 4096);       // streams below this live in the mini stream
    put32(file, 0x3C, 0xFFFFFFFE); // no mini sector table
    put32(file, 0x44, 0xFFFFFFFE); // no extension of the sector table
    for (qsizetype at = 0x4C; at < 512; at += 4)
        put32(file, at, 0xFFFFFFFF);
    put32(file, 0x4C, 0);
    const qsizetype table = 4096;
    for (qsizetype at = table; at < 2 * 4096; at += 4)
        put32(file, at, 0xFFFFFFFF);
    put32(file, table, 0xFFFFFFFD);     // sector 0 holds the table
    put32(file, table + 4, 0xFFFFFFFE); // the directory's one sector
    const auto entry = [&](qsizetype at, const QString& name, quint8 type, quint64 bytes) {
        file.replace(at, name.size() * 2, reinterpret_cast<const char*>(name.utf16()),
                     name.size() * 2);
        put16(file, at + 0x40, quint16((name.size() + 1) * 2));
        file[at + 0x42] = char(type);
        put32(file, at + 0x74, 0xFFFFFFFE);
        qToLittleEndian(bytes, file.data() + at + 0x78);
    };
    entry(2 * 4096, QStringLiteral("Root Entry"), 5, 0);
    entry(2 * 4096 + 128, QStringLiteral("Workbook"), 2, size);
    return file;
}

} // namespace

// A size near 2^64 must not wrap round to the empty chain's length.
TEST(SheetsXls, AStreamSizeNear2To64IsNoEmptyStream) {
    EXPECT_TRUE(checkCompoundFile(version4File(0)).bytes.isEmpty());
    for (const quint64 size : {~quint64(0), ~quint64(0) - 4094, quint64(1) << 63}) {
        try {
            checkCompoundFile(version4File(size));
            ADD_FAILURE() << "took a stream of " << size << " bytes in no sector";
        } catch (const SheetError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("数据流的长度与扇区链不符")))
                << e.what();
        }
    }
}

namespace {

using xls_test::cell;
using xls_test::f64;
using xls_test::record;
using xls_test::u16;
using xls_test::u32;

constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kSharedFormula = 0x04BC;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kDateStyle = 1; // the built-in format 14

QByteArray wide(const QString& characters) {
    QByteArray out;
    for (QChar c : characters)
        out += u16(c.unicode());
    return out;
}

// A formula's record: its result in eight bytes, then no formula at all,
// which a reader that never evaluates does not look at.
QByteArray formula(int row, int column, const QByteArray& result, quint16 style = 0) {
    return record(kFormula, cell(row, column, style) + result + u16(0) + u32(0) + u16(0));
}

// The result of a formula that is no number: its kind, its value.
QByteArray special(quint8 kind, quint8 value = 0) {
    return QByteArray(1, char(kind)) + '\0' + char(value) + QByteArray(3, '\0') + u16(0xFFFF);
}

Sheet readXlsBytes(const QByteArray& stream) {
    TempFolder folder;
    return readWorkbook(writtenXls(folder, QStringLiteral("手工.xls"),
                                   xls_test::compoundFile(stream, u"Workbook"_s)));
}

} // namespace

// A shared text goes on in continuation records, each beginning with its own
// flags: one byte a character or two, switching from one to the next.
TEST(SheetsXls, TextsGoingOnInContinuationRecordsReadWhole) {
    const QString ascii(10000, u'a');
    const QString chinese = QString(3000, u'长');
    const QString switching = QString(100, u'x') + QString(20, u'长');
    const QString startsInContinuation = u"三个字四"_s;
    const QList<QByteArray> sst = {
        record(kSst, u32(6) + u32(6) + u16(10000) + '\0' + QByteArray(8000, 'a')),
        record(kContinue,
               '\0' + QByteArray(2000, 'a') + u16(3000) + '\1' + wide(QString(1500, u'长'))),
        record(kContinue,
               '\1' + wide(QString(1500, u'长')) + u16(120) + '\0' + QByteArray(100, 'x')),
        // A header ending its record: the characters begin the next with
        // their flags, which may differ from the header's.
        record(kContinue, '\1' + wide(QString(20, u'长')) + u16(4) + '\0'),
        // Formatting runs and phonetic data go on without flags.
        record(kContinue, '\1' + wide(startsInContinuation) + u16(2) + '\x0D' + u16(1) + u32(6) +
                              wide(u"富文"_s) + QByteArray(2, '\x11')),
        record(kContinue,
               QByteArray(2, '\x11') + QByteArray(6, '\x22') + xls_test::text(u"三个字"_s)),
    };
    QByteArray cells;
    for (int i = 0; i < 6; ++i)
        cells += xls_test::sharedTextCell(i, 1, quint32(i));
    // A formula's text result past one record goes on in continuations too.
    cells += formula(6, 1, special(0)) + record(kSharedFormula, QByteArray(10, '\0')) +
             record(kString, u16(9000) + '\1' + wide(QString(4000, u'长'))) +
             record(kContinue, '\0' + QByteArray(5000, 'b'));
    const Sheet sheet = readXlsBytes(xls_test::biff8Workbook(u"表一"_s, sst, cells));
    EXPECT_EQ(sheet.name(), u"表一");
    const QString expected[] = {ascii,
                                chinese,
                                switching,
                                startsInContinuation,
                                u"富文"_s,
                                u"三个字"_s,
                                QString(4000, u'长') + QString(5000, u'b')};
    for (int row = 1; row <= 7; ++row) {
        const Cell got = sheet.cell(row, 2);
        EXPECT_EQ(got.type, CellType::Text) << "row " << row;
        const QString value = got.value.toString();
        EXPECT_EQ(value.size(), expected[row - 1].size()) << "row " << row;
        EXPECT_TRUE(value == expected[row - 1])
            << "row " << row << ": " << value.left(60).toStdString();
    }
    EXPECT_EQ(sheet.rowCount(), 7);
}

// A formula cell reads as the result the workbook saved with it, of any
// kind; numbers of every record read as the workbook stores them.
TEST(SheetsXls, FormulaCellsReadAsTheirSavedResults) {
    const QByteArray cells =
        formula(0, 0, f64(2)) + formula(0, 1, f64(45427), kDateStyle) + formula(0, 2, special(0)) +
        record(kString, xls_test::text(u"公式名称"_s)) + formula(0, 3, special(1, 1)) +
        formula(0, 4, special(2, 0x07)) + formula(0, 5, special(3)) +
        record(kNumber, cell(1, 0) + f64(-36.8)) + record(kRk, cell(1, 1) + u32(3 << 2 | 2)) +
        record(kRk, cell(1, 2) + u32(123 << 2 | 3)) +
        record(kMulRk,
               cell(1, 3).left(4) + u16(0) + u32(7 << 2 | 2) + u16(0) + u32(0x3FE00000) + u16(4)) +
        record(kBoolErr, cell(1, 5) + '\x2A' + '\1') + record(kBoolErr, cell(1, 6) + '\0' + '\0') +
        record(kNumber, cell(1, 7, kDateStyle) + f64(45427.75)) +
        record(kLabel, cell(2, 0) + xls_test::text(u"标签 ' or '1'='1"_s));
    const Sheet sheet = readXlsBytes(xls_test::biff8Workbook(u"表一"_s, {}, cells));
    const Cell expected[3][8] = {
        {number(2),
         date({2024, 5, 15}),
         {CellType::Text, u"公式名称"_s},
         {CellType::Bool, true},
         {CellType::Error, u"#DIV/0!"_s},
         {CellType::Text, QString()},
         {},
         {}},
        {number(-36.8),
         number(3),
         number(1.23),
         number(7),
         number(0.5),
         {CellType::Error, u"#N/A"_s},
         {CellType::Bool, false},
         date({2024, 5, 15}, {18, 0})},
        {{CellType::Text, u"标签 ' or '1'='1"_s}, {}, {}, {}, {}, {}, {}, {}},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(sheet.cell(r + 1, c + 1), expected[r][c])
                << "row " << r + 1 << " col " << c + 1;
}

namespace {

struct DamagedRecordsCase {
    const char* name;
    QByteArray stream;
    const char* message; // a part of the error's text
};

void PrintTo(const DamagedRecordsCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray sheetOf(const QByteArray& cells, const QList<QByteArray>& sst = {}) {
    return xls_test::biff8Workbook(u"表一"_s, sst, cells);
}

class SheetsDamagedRecords : public ::testing::TestWithParam<DamagedRecordsCase> {};

} // namespace

// Records that lie are refused with the cell they hold, never read past.
TEST_P(SheetsDamagedRecords, AreRefusedNamingTheirCell) {
    try {
        readXlsBytes(GetParam().stream);
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().message))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsDamagedRecords,
    ::testing::Values(
        DamagedRecordsCase{"sharedTextPastTheTable",
                           sheetOf(xls_test::sharedTextCell(1, 2, 5),
                                   {record(kSst, u32(1) + u32(1) + xls_test::text(u"甲"_s))}),
                           "Excel 97-2003 工作簿已损坏：工作表“表一”第 2 行第 3 列：共享文字编号 "
                           "5 无效。"},
        DamagedRecordsCase{
            "sharedTextCutShort",
            sheetOf({}, {record(kSst, u32(1) + u32(1) + u16(50) + '\1' + wide(u"只有五个字"_s))}),
            "的记录中的数据不完整。"},
        DamagedRecordsCase{
            "phoneticDataPastTheTable",
            sheetOf({}, {record(kSst, u32(1) + u32(1) + u16(1) + '\x04' + u32(0xFFFFFFF0) + "a")}),
            "的记录中的数据不完整。"},
        DamagedRecordsCase{"labelCutShort",
                           sheetOf(record(kLabel, cell(0, 0) + u16(40) + '\0' + "abc")),
                           "工作表“表一”第 1 行第 1 列：位置"},
        DamagedRecordsCase{
            "formulaTextMissing",
            sheetOf(formula(3, 0, special(0)) + record(kNumber, cell(3, 1) + f64(1))),
            "工作表“表一”第 4 行第 1 列：公式的文字结果缺失。"},
        DamagedRecordsCase{"formulaTextMissingAtTheEnd", sheetOf(formula(0, 0, special(0))),
                           "工作表“表一”第 1 行第 1 列：公式的文字结果缺失。"},
        DamagedRecordsCase{"formulaResultOfNoKind", sheetOf(formula(0, 0, special(9))),
                           "工作表“表一”第 1 行第 1 列：公式结果的类型 9 无效。"},
        DamagedRecordsCase{"errorOfNoCode", sheetOf(record(kBoolErr, cell(1, 1) + '\x63' + '\1')),
                           "工作表“表一”第 2 行第 2 列：错误值代码 99 无效。"},
        DamagedRecordsCase{"numberNotFinite", sheetOf(record(kNumber, cell(0, 0) + f64(qInf()))),
                           "工作表“表一”第 1 行第 1 列：数值无效。"},
        DamagedRecordsCase{"columnPastTheGrid",
                           sheetOf(record(kMulRk, u16(0) + u16(16383) + u16(0) + u32(2) + u16(0) +
                                                      u32(2) + u16(16384))),
                           "工作表“表一”第 1 行：列号 16385 超出工作表。"},
        DamagedRecordsCase{"numbersOfNoWholeCell",
                           sheetOf(record(kMulRk, u16(0) + u16(0) + u16(0) + u32(2))),
                           "的记录长度 10 无效。"},
        DamagedRecordsCase{"sheetWhereNoneBegins",
                           sheetOf({}).replace(QByteArray("\x09\x08\x10\x00\x00\x06\x10\x00", 8),
                                               QByteArray("\xEF\x00\x10\x00\x00\x06\x10\x00", 8)),
                           "Excel 97-2003 工作簿已损坏：工作表“表一”不在文件中：工作簿列出了它，"
                           "却找不到它的数据。"},
        // Records too short to hold their cell name what they hold of it.
        DamagedRecordsCase{"numberOfARowAlone", sheetOf(record(kNumber, u16(0))),
                           "Excel 97-2003 工作簿已损坏：工作表“表一”第 1 行：位置 4150 的记录中的"
                           "数据不完整。"},
        DamagedRecordsCase{"numbersOfTheWrongLength",
                           sheetOf(record(kMulRk, u16(0) + u16(0) + QByteArray(7, '\0'))),
                           "Excel 97-2003 工作簿已损坏：工作表“表一”第 1 行第 1 列：位置 4141 的"
                           "记录长度 11 无效。"},
        DamagedRecordsCase{
            "numbersWithoutTheirColumn", sheetOf(record(kMulRk, u16(0))),
            "Excel 97-2003 工作簿已损坏：工作表“表一”第 1 行：位置 4150 的记录长度 2 "
            "无效。"},
        DamagedRecordsCase{"encrypted",
                           sheetOf({}).replace(QByteArray("\x42\x00\x02\x00\xB0\x04", 6),
                                               record(kFilePass, u16(0xB004))),
                           "工作簿设有打开密码（已加密），无法读取。"}),
    [](const ::testing::TestParamInfo<DamagedRecordsCase>& info) { return info.param.name; });

namespace {

QByteArray oldWorkbook(const QByteArray& cells, quint16 codePage = 936) {
    return xls_test::compoundFile(xls_test::biff5Workbook(u"收支"_s, cells, 3, 4, codePage),
                                  u"Book"_s);
}

} // namespace

// FreeXL reads Excel 5.0/95 workbooks, but gives a logical value or an
// error as a number and a formula's saved result as an empty cell: those are
// read again, and a formula is no empty cell but one the import refuses.
TEST(SheetsXls, OlderWorkbooksGiveNoCellWrong) {
    TempFolder folder;
    const QString path =
        writtenXls(folder, QStringLiteral("旧版.xls"),
                   oldWorkbook(record(kLabel, cell(0, 0) + xls_test::oldText(u"甲乙"_s)) +
                               record(kNumber, cell(0, 1) + f64(2.5)) + formula(1, 0, f64(2)) +
                               record(kBoolErr, cell(1, 1) + '\1' + '\0') +
                               record(kBoolErr, cell(1, 2) + '\x2A' + '\1')));
    const Sheet sheet = readWorkbook(path);
    EXPECT_EQ(sheet.name(), u"收支");
    EXPECT_EQ(sheet.cell(1, 1), text("甲乙"));
    EXPECT_EQ(sheet.cell(1, 2), number(2.5));
    EXPECT_EQ(sheet.cell(2, 1).type, CellType::Unreadable);
    EXPECT_TRUE(sheet.cell(2, 1).value.toString().contains(u"Excel 5.0/95"_s))
        << sheet.cell(2, 1).value.toString().toStdString();
    EXPECT_EQ(sheet.cell(2, 2), (Cell{CellType::Bool, true}));
    EXPECT_EQ(sheet.cell(2, 3), (Cell{CellType::Error, u"#N/A"_s}));
}

namespace {

struct FreeXlFailureCase {
    const char* name;
    QByteArray stream;
    const char* message;
};

void PrintTo(const FreeXlFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsFreeXlFailure : public ::testing::TestWithParam<FreeXlFailureCase> {};

// An older stream whose sheet list says its sheet begins at `at`.
QByteArray listingTheSheetAt(quint32 at, QByteArray stream) {
    const qsizetype listing = stream.indexOf(QByteArray("\x85\x00", 2));
    qToLittleEndian(at, stream.data() + listing + 4);
    return stream;
}

// An older stream without a dimensions record whose one text lies in the
// last row, in `column` (from 0).
QByteArray textAtTheLastRow(int column) {
    return xls_test::biff5Workbook(
        u"收支"_s, record(kLabel, cell(65535, column) + xls_test::oldText(u"远处"_s)), 0, 0);
}

} // namespace

// An older workbook that cannot be read is refused in words, for what is
// wrong with the file. What FreeXL cannot parse it opens without complaint,
// giving no handle: not FreeXL's "-2" of a missing handle. A sheet listed
// but not there is found missing before FreeXL reads anything. Without its
// dimensions record FreeXL sizes a sheet by its cells, as a table of every
// place up to the farthest, and refuses one of more than 16,777,216 places
// before asking for any memory, saying memory ran out: a 17 KB file whose
// one text lies in row 65,536 was refused as needing more than the reader's
// 2048 MB while the reader held 8 MB.
TEST_P(SheetsFreeXlFailure, IsToldInWords) {
    TempFolder folder;
    const QString path = writtenXls(folder, QStringLiteral("旧版.xls"),
                                    xls_test::compoundFile(GetParam().stream, u"Book"_s));
    try {
        readWorkbook(path);
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("无法读取工作簿“%1”：%2")
                                   .arg(path, QString::fromUtf8(GetParam().message)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsFreeXlFailure,
    ::testing::Values(
        FreeXlFailureCase{
            "codePageItLacks",
            xls_test::biff5Workbook(u"收支"_s, record(kNumber, cell(0, 0) + f64(1)), 1, 1, 0x1234),
            "无法读取 Excel 5.0/95 工作簿：FreeXL 无法解析其内容。"},
        FreeXlFailureCase{
            "versionItLacks",
            xls_test::biff5Workbook(u"收支"_s, {}, 1, 1).replace(4, 2, QByteArray("\x00\x04", 2)),
            "无法读取 Excel 5.0/95 工作簿：FreeXL 无法解析其内容。"},
        FreeXlFailureCase{
            "sheetListedButMissing",
            listingTheSheetAt(100, xls_test::biff5Workbook(
                                       u"收支"_s, record(kNumber, cell(0, 0) + f64(1)), 1, 1)),
            "Excel 5.0/95 工作簿已损坏：工作表“收支”不在文件中：工作簿列出了它，却找不到它的"
            "数据。"},
        FreeXlFailureCase{"cellJustPastWhatFreeXlHolds", textAtTheLastRow(300),
                          "无法读取 Excel 5.0/95 工作簿：工作表“收支”的单元格延伸到第 65536 行第 "
                          "301 列，共 19726336 个位置，超过 FreeXL 能读取的 16777216 个。"},
        // 2.5 GB of FreeXL's cells, more than the reader's address space
        // too: FreeXL refuses it first.
        FreeXlFailureCase{"cellPastTheReadersAddressSpace", textAtTheLastRow(2559),
                          "无法读取 Excel 5.0/95 工作簿：工作表“收支”的单元格延伸到第 65536 行第 "
                          "2560 列，共 167772160 个位置，超过 FreeXL 能读取的 16777216 个。"}),
    [](const ::testing::TestParamInfo<FreeXlFailureCase>& info) { return info.param.name; });

namespace {

// An Excel 97-2003 stream whose one cell is a text, and an Excel 5.0/95
// stream whose one cell is a formula: the old stream of a file saved for
// both versions at once.
QByteArray newStream() {
    return xls_test::biff8Workbook(
        u"九七表"_s, {}, record(kLabel, cell(0, 0) + xls_test::text(u"九七 ' or '1'='1"_s)));
}

QByteArray oldStream() {
    return xls_test::biff5Workbook(u"收支"_s, formula(0, 0, f64(2)), 1, 1);
}

struct StreamsCase {
    const char* name;
    QList<xls_test::NamedStream> streams;
    const char* refusal; // empty where the Excel 97-2003 stream is read
};

void PrintTo(const StreamsCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetsWorkbookStreams : public ::testing::TestWithParam<StreamsCase> {};

} // namespace

// One rule decides which stream of a file is read, whatever the order of
// its directory: "Workbook" before "Book", as office programs read a file
// saved for both versions; and FreeXL, where it reads, reads that one too,
// or the file is refused. A file without a stream with data says so.
TEST_P(SheetsWorkbookStreams, OneRuleReadsOneStream) {
    TempFolder folder;
    const QString path = writtenXls(folder, QStringLiteral("两个版本.xls"),
                                    xls_test::compoundFile(GetParam().streams));
    const QString refusal = QString::fromUtf8(GetParam().refusal);
    try {
        const Sheet sheet = readWorkbook(path);
        EXPECT_TRUE(refusal.isEmpty()) << "read without complaint";
        EXPECT_EQ(sheet.name(), u"九七表");
        EXPECT_EQ(sheet.cell(1, 1), text("九七 ' or '1'='1"));
    } catch (const SheetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("无法读取工作簿“%1”：%2").arg(path, refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsWorkbookStreams,
    ::testing::Values(
        StreamsCase{"newFirst", {{u"Workbook"_s, newStream()}, {u"Book"_s, oldStream()}}, ""},
        StreamsCase{"oldFirst", {{u"Book"_s, oldStream()}, {u"Workbook"_s, newStream()}}, ""},
        StreamsCase{"namedInCapitals", {{u"WORKBOOK"_s, newStream()}}, ""},
        StreamsCase{
            "oldUnderTheNewNameAfterAnother",
            {{u"Book"_s, oldStream()}, {u"Workbook"_s, oldStream()}},
            "无法读取 Excel 5.0/95 工作簿：文件的目录不合常规，FreeXL 找不到其中的工作簿数据"
            "流“Workbook”。"},
        StreamsCase{
            "oldAfterAnEmptyNewOne",
            {{u"Workbook"_s, {}}, {u"Book"_s, oldStream()}},
            "无法读取 Excel 5.0/95 工作簿：文件的目录不合常规，FreeXL 找不到其中的工作簿数据"
            "流“Book”。"},
        StreamsCase{"emptyNewOne",
                    {{u"Workbook"_s, {}}},
                    "Excel 97-2003 工作簿已损坏：工作簿数据流“Workbook”是空的。"},
        StreamsCase{"emptyOldOne",
                    {{u"Book"_s, {}}},
                    "Excel 5.0/95 工作簿已损坏：工作簿数据流“Book”是空的。"},
        StreamsCase{
            "none", {{u"文档"_s, newStream()}}, "不是 Excel 工作簿：文件中没有工作簿数据流。"}),
    [](const ::testing::TestParamInfo<StreamsCase>& info) { return info.param.name; });

namespace {

QByteArray oldBof(quint16 kind) {
    return record(0x0809, u16(0x0500) + u16(kind) + u16(0x0DBB) + u16(0x07CC));
}

constexpr quint16 kEof = 0x000A;

} // namespace

// FreeXL takes the sheets a workbook lists wherever the list stands, and
// our own reading of the same sheet takes them so too: a list that stands
// in a sheet of its own once left it "at position -1".
TEST(SheetsXls, AnOlderWorkbookListingItsSheetLateIsReadAsFreeXlReadsIt) {
    const QByteArray globals = oldBof(0x0005) + record(0x0042, u16(936)) +
                               record(0x00E0, u16(0) + u16(0) + QByteArray(12, '\0')) +
                               record(0x00EF, QByteArray(4096, '\0')) + record(kEof, {});
    const QByteArray name = QByteArray("\xBC\xC6\xBB\xAE\xB0\xB2\xC5\xC5"); // 计划安排 in GBK
    const qsizetype lister = globals.size();
    const QByteArray listing = oldBof(0x0010) +
                               record(0x0085, u32(0) + u16(0) + char(name.size()) + name) +
                               record(kEof, {});
    const QByteArray sheet = oldBof(0x0010) +
                             record(0x0200, u16(0) + u16(1) + u16(0) + u16(2) + u16(0)) +
                             record(kLabel, cell(0, 0) + xls_test::oldText(u"开始日期"_s)) +
                             record(kBoolErr, cell(0, 1) + '\1' + '\0') + record(kEof, {});
    QByteArray stream = globals + listing + sheet;
    // The listed sheet is the one after the listing, whose sheet record
    // follows its BOF.
    qToLittleEndian<quint32>(quint32(lister + listing.size()), stream.data() + lister + 12 + 4);
    TempFolder folder;
    const Sheet read = readWorkbook(
        writtenXls(folder, QStringLiteral("计划.xls"), xls_test::compoundFile(stream, u"Book"_s)));
    EXPECT_EQ(read.name(), u"计划安排");
    EXPECT_EQ(read.cell(1, 1), text("开始日期"));
    EXPECT_EQ(read.cell(1, 2), (Cell{CellType::Bool, true}));
}

// One 32,767-character shared text shown by 3,000 cells crosses from the
// reader once, and the cells share it in the program.
TEST(SheetsXls, ASharedTextCrossesFromTheReaderOnce) {
    const QString text = QString(32767, u'长');
    QByteArray cells;
    for (int row = 0; row < 3000; ++row)
        cells += xls_test::sharedTextCell(row, 1, 0);
    TempFolder folder;
    const QString path =
        writtenXls(folder, QStringLiteral("共享文字.xls"),
                   xls_test::compoundFile(
                       xls_test::biff8Workbook(u"表一"_s, xls_test::sharedTexts({text}), cells),
                       u"Workbook"_s));
    const Sheet sheet = readWorkbook(path);
    ASSERT_EQ(sheet.entries().size(), 3000u);
    const QChar* shared = sheet.cell(1, 2).value.toString().constData();
    for (const Sheet::Entry& e : sheet.entries()) {
        EXPECT_EQ(e.cell.value.toString().size(), text.size()) << e.row;
        EXPECT_EQ(e.cell.value.toString().constData(), shared) << e.row;
    }
    EXPECT_EQ(sheet.cell(3000, 2).value.toString(), text);
}
