#include "platform/sheets/compound_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/xls_reader_process.h"
#include "support/source_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace platform::sheets;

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
constexpr quint16 kDimension = 0x0200;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kUnknownRecord = 0x00EF; // a type no reader knows, so skips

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
        EXPECT_TRUE(e.message().contains(QStringLiteral("Excel 97-2003 工作簿已损坏：")))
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
                             "位置 426 的记录中文字的长度超出记录"},
        DamagedContainerCase{"sheetNamePastItsRecord",
                             [](QByteArray& x) { x[recordAt(x, kSheet) + 10] = char(0x7F); },
                             "文字的长度超出记录"},
        DamagedContainerCase{"recordLongerThanARecordMayBe",
                             [](QByteArray& x) { put16(x, recordAt(x, kFormat) + 2, 8225); },
                             "位置 426 的记录长度 8225 无效"},
        DamagedContainerCase{"recordPastTheStream",
                             [](QByteArray& x) { put16(x, recordAt(x, kFormat) + 2, 8000); },
                             "位置 426 的记录长度 8000 无效"},
        DamagedContainerCase{"cutInsideASector",
                             [](QByteArray& x) { x.chop(x.size() - sectorAt(4) - 100); },
                             "超出文件"}),
    [](const ::testing::TestParamInfo<DamagedContainerCase>& info) { return info.param.name; });

// Without its dimensions record FreeXL sizes the sheet by its cells, and
// one text moved to row 65,536, column 2,560 makes it ask for the cells of
// all of them at once: 2.5 GB, which the reader's 2 GB of address space
// refuses before a byte of it is touched.
TEST(SheetsXls, ASheetPastTheReadersAddressSpaceIsRefused) {
    if (!kXlsReaderAddressSpaceLimited)
        GTEST_SKIP() << "the address sanitizer leaves the reader's address space open";
    TempFolder folder;
    const QString path =
        changedFixture(folder, QStringLiteral("两吉字节半.xls"), [](QByteArray& x) {
            put16(x, recordAt(x, kDimension), kUnknownRecord);
            const qsizetype text = recordAt(x, kLabelSst);
            put16(x, text + 4, 65535);
            put16(x, text + 6, 2559);
        });
    try {
        readWorkbook(path);
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("无法读取工作簿“%1”：读取 Excel 97-2003 工作簿的程序所需"
                                 "内存超过 2048 MB，已被中止，未读入任何数据。")
                      .arg(path));
    }
}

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
    EXPECT_TRUE(checkCompoundFile(version4File(0)).isEmpty());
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
