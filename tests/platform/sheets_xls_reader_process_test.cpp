#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_wire.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/xls_reader_process.h"
#include "support/source_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

using namespace platform::sheets;

namespace {

QString fixture() {
    return sourceFile(QStringLiteral("tests/platform/data_数据/日常收支_样例.xls"));
}

// A stand-in for the reader: a shell script that misbehaves.
QString fakeReader(const TempFolder& folder, const QByteArray& body) {
    const QString path = folder.file(QStringLiteral("假读取程序.sh"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const SheetError& e) {
        return e.message();
    }
    return QStringLiteral("(read without complaint)");
}

} // namespace

TEST(SheetsXlsReaderProcess, GivesTheCellsReadInThisProcess) {
    ASSERT_TRUE(QFileInfo(xlsReaderProgram()).isExecutable()) << xlsReaderProgram().toStdString();
    const Sheet here = readWorkbookInProcess(fixture(), {});
    const Sheet there = readWorkbook(fixture());
    EXPECT_EQ(there.name(), here.name());
    ASSERT_EQ(there.entries().size(), here.entries().size());
    for (size_t i = 0; i < here.entries().size(); ++i) {
        EXPECT_EQ(there.entries()[i].row, here.entries()[i].row);
        EXPECT_EQ(there.entries()[i].column, here.entries()[i].column);
        EXPECT_EQ(there.entries()[i].cell, here.entries()[i].cell) << "entry " << i;
    }
    EXPECT_EQ(here.rowCount(), 4);
}

TEST(SheetsXlsReaderProcess, TheReadersOwnRefusalComesBackInChinese) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("不是工作簿.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("姓名,金额\n' or '1'='1,1\n");
    f.close();
    EXPECT_EQ(refusal([&] { readXlsInReaderProcess(path, {}); }),
              QStringLiteral("Excel 97-2003 工作簿已损坏：文件头无效。"));
}

namespace {

struct FaultyReaderCase {
    const char* name;
    QByteArray script;
    const char* message; // a part of the refusal
    ReadLimits limits = {};
};

void PrintTo(const FaultyReaderCase& c, std::ostream* os) {
    *os << c.name;
}

ReadLimits briefWait() {
    ReadLimits limits;
    limits.readerWallMilliseconds = 400;
    return limits;
}

ReadLimits oneCpuSecond() {
    ReadLimits limits;
    limits.readerCpuSeconds = 1;
    return limits;
}

class SheetsFaultyReader : public ::testing::TestWithParam<FaultyReaderCase> {};

} // namespace

// Whatever becomes of the reader, the program refuses the file in Chinese
// and keeps serving its events meanwhile.
TEST_P(SheetsFaultyReader, IsARefusal) {
    TempFolder folder;
    const QString program = fakeReader(folder, GetParam().script);
    bool eventsServed = false;
    QTimer::singleShot(20, [&] { eventsServed = true; });
    const QString message = refusal([&] {
        readXlsInReaderProcess(folder.file(QStringLiteral("账目.xls")), GetParam().limits, program);
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("读取 Excel 97-2003 工作簿的程序")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().message))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("未读入任何数据。"))) << message.toStdString();
    if (GetParam().limits.readerWallMilliseconds < 1000)
        EXPECT_TRUE(eventsServed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsFaultyReader,
    ::testing::Values(FaultyReaderCase{"crashes", "kill -SEGV $$", "意外终止（信号 11）"},
                      FaultyReaderCase{"aborts", "kill -ABRT $$", "意外终止（信号 6）"},
                      FaultyReaderCase{"neverAnswers", "exec sleep 60",
                                       "超过 0.4 秒仍未读完，已被中止", briefWait()},
                      FaultyReaderCase{"spinsTheProcessor", "while :; do :; done",
                                       "占用处理器超过 1 秒", oneCpuSecond()},
                      // The limit on file size stops a write with SIGXFSZ.
                      FaultyReaderCase{"writesAFile", "printf '数据' > \"$1.副本\"",
                                       "意外终止（信号 25）"},
                      FaultyReaderCase{"fails", "exit 1", "意外退出（退出码 1）"}),
    [](const ::testing::TestParamInfo<FaultyReaderCase>& info) { return info.param.name; });

TEST(SheetsXlsReaderProcess, AReaderThatWritesNothingLeavesNoFile) {
    TempFolder folder;
    const QString program = fakeReader(folder, "printf '数据' > \"$1.副本\"");
    const QString path = folder.file(QStringLiteral("账目.xls"));
    EXPECT_FALSE(refusal([&] { readXlsInReaderProcess(path, {}, program); }).isEmpty());
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".副本")).size(), 0);
}

TEST(SheetsXlsReaderProcess, AMissingReaderIsNamed) {
    TempFolder folder;
    const QString program = folder.file(QStringLiteral("没有的程序"));
    EXPECT_EQ(refusal([&] { readXlsInReaderProcess(fixture(), {}, program); }),
              QStringLiteral("无法启动读取程序“%1”。").arg(program));
}

namespace {

QByteArray withRow(qint32 row) {
    QByteArray answer = encodeSheet(Sheet(QStringLiteral("表"), {{1, 1, {CellType::Bool, true}}}));
    // After the answer's kind, the name's length and its 3 bytes, the count.
    qToLittleEndian(row, answer.data() + 1 + 4 + 3 + 4);
    return answer;
}

} // namespace

// The reader's answer is taken apart with care: it may come from a process
// that FreeXL let go wrong.
TEST(SheetsXlsReaderProcess, AGarbledAnswerIsRefused) {
    const Sheet sheet(
        QStringLiteral("表' or '1'='1"),
        {{1, 1, {CellType::Text, QStringLiteral("文字")}},
         {2, 3, {CellType::Number, -36.8}},
         {3, 2, {CellType::Date, QDateTime(QDate(2024, 2, 29), QTime(20, 15), Qt::UTC)}},
         {4, 1, {CellType::Bool, false}},
         {5, 16384, {CellType::Error, QStringLiteral("#N/A")}},
         {6, 2, {CellType::Unreadable, QStringLiteral("公式没有保存计算结果")}}});
    const QByteArray answer = encodeSheet(sheet);
    const Sheet back = decodeSheet(answer, {});
    EXPECT_EQ(back.name(), sheet.name());
    for (const Sheet::Entry& e : sheet.entries())
        EXPECT_EQ(back.cell(e.row, e.column), e.cell);

    const QString garbled = QStringLiteral("读取程序送回的数据无效。");
    for (qsizetype cut = 0; cut < answer.size(); ++cut)
        EXPECT_EQ(refusal([&] { decodeSheet(answer.left(cut), {}); }), garbled) << cut;
    EXPECT_EQ(refusal([&] { decodeSheet(answer + "x", {}); }), garbled);
    EXPECT_EQ(refusal([&] { decodeSheet(withRow(0), {}); }), garbled);
    EXPECT_EQ(refusal([&] { decodeSheet(withRow(1048577), {}); }), garbled);
    ReadLimits fewCells;
    fewCells.maxCells = 4;
    EXPECT_EQ(refusal([&] { decodeSheet(answer, fewCells); }),
              QStringLiteral("超过 4 个单元格，不予读取。"));
}
