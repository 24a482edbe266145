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
    EXPECT_EQ(refusal([&] { readXlsInReaderProcess(path, XlsKind::Excel97, {}); }),
              QStringLiteral("Excel 工作簿（.xls）已损坏：文件头无效。"));
}

namespace {

struct FaultyReaderCase {
    const char* name;
    QByteArray script;
    const char* message; // a part of the refusal
    ReadLimits limits = {};
    XlsKind kind = XlsKind::Excel97;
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

// Whatever becomes of the reader, the program refuses the file in Chinese,
// naming the kind of workbook it was reading, and keeps serving its events
// meanwhile.
TEST_P(SheetsFaultyReader, IsARefusal) {
    TempFolder folder;
    const QString program = fakeReader(folder, GetParam().script);
    bool eventsServed = false;
    // A timer of the test's own: one left to fire after a quick refusal would
    // write into a later test's stack.
    QTimer served;
    served.setSingleShot(true);
    QObject::connect(&served, &QTimer::timeout, [&] { eventsServed = true; });
    served.start(20);
    const QString message = refusal([&] {
        readXlsInReaderProcess(folder.file(QStringLiteral("账目.xls")), GetParam().kind,
                               GetParam().limits, program);
    });
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("读取 %1的程序").arg(xlsKindName(GetParam().kind))))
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
                      FaultyReaderCase{"fails", "exit 1", "意外退出（退出码 1）"},
                      FaultyReaderCase{"crashesOnAnOlderWorkbook",
                                       "kill -SEGV $$",
                                       "读取 Excel 5.0/95 工作簿的程序意外终止（信号 11）",
                                       {},
                                       XlsKind::Excel5}),
    [](const ::testing::TestParamInfo<FaultyReaderCase>& info) { return info.param.name; });

// The answer is read as it comes: one that can be no answer stops the
// reader there, rather than when it ends or its time is up.
TEST(SheetsXlsReaderProcess, AGarbledAnswerStopsTheReaderAtOnce) {
    TempFolder folder;
    const QString program = fakeReader(folder, "printf '\\011'; exec sleep 60");
    ReadLimits limits;
    limits.readerWallMilliseconds = 20'000;
    EXPECT_EQ(refusal([&] {
                  readXlsInReaderProcess(folder.file(QStringLiteral("账目.xls")), XlsKind::Excel97,
                                         limits, program);
              }),
              QStringLiteral("读取程序送回的数据无效。"));
}

TEST(SheetsXlsReaderProcess, AReaderThatWritesNothingLeavesNoFile) {
    TempFolder folder;
    const QString program = fakeReader(folder, "printf '数据' > \"$1.副本\"");
    const QString path = folder.file(QStringLiteral("账目.xls"));
    EXPECT_FALSE(
        refusal([&] { readXlsInReaderProcess(path, XlsKind::Excel97, {}, program); }).isEmpty());
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".副本")).size(), 0);
}

TEST(SheetsXlsReaderProcess, AMissingReaderIsNamed) {
    TempFolder folder;
    const QString program = folder.file(QStringLiteral("没有的程序"));
    EXPECT_EQ(refusal([&] { readXlsInReaderProcess(fixture(), XlsKind::Excel97, {}, program); }),
              QStringLiteral("无法启动读取程序“%1”。").arg(program));
}

namespace {

QByteArray withRow(qint32 row) {
    QByteArray answer = encodeSheet(Sheet(QStringLiteral("表"), {{1, 1, {CellType::Bool, true}}}));
    // After the answer's kind, the name's length and its 3 bytes, the empty
    // table of texts and the count of cells.
    qToLittleEndian(row, answer.data() + 1 + 4 + 3 + 4 + 4);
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

// An answer read as it comes, byte by byte or in pieces, gives what it gives
// whole.
TEST(SheetsXlsReaderProcess, AnAnswerReadAsItComesGivesTheSameSheet) {
    std::vector<Sheet::Entry> entries;
    for (int row = 1; row <= 200; ++row) {
        entries.push_back(
            {row, 1, {CellType::Text, QStringLiteral("第 %1 行 ' or '1'='1").arg(row)}});
        entries.push_back({row, 2, {CellType::Number, row * 1.5}});
        entries.push_back({row, 3, {CellType::Text, QStringLiteral("同一段文字")}});
    }
    const Sheet sheet(QStringLiteral("收支"), entries);
    const QByteArray answer = encodeSheet(sheet);
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096)}) {
        SheetDecoder decoder({});
        for (qsizetype at = 0; at < answer.size(); at += piece)
            decoder.feed(QByteArrayView(answer).sliced(at, qMin(piece, answer.size() - at)));
        const Sheet back = decoder.finish();
        EXPECT_EQ(back.name(), sheet.name()) << piece;
        ASSERT_EQ(back.entries().size(), sheet.entries().size()) << piece;
        for (const Sheet::Entry& e : sheet.entries())
            EXPECT_EQ(back.cell(e.row, e.column), e.cell) << piece;
    }
}

// One long text that many cells show crosses once: 3,000 cells of a 32,767
// character text once took 98 MB on the wire, and as many copies in the
// program, where they share it now.
TEST(SheetsXlsReaderProcess, ATextManyCellsShowCrossesOnce) {
    const QString text = QString(32767, u'长');
    QString copied = text;
    copied.detach(); // the same characters, not the same text
    std::vector<Sheet::Entry> entries;
    for (int row = 1; row <= 3000; ++row)
        entries.push_back({row, 2, {CellType::Text, text}});
    entries.push_back({3001, 2, {CellType::Text, copied}});
    const QByteArray answer = encodeSheet(Sheet(QStringLiteral("表"), entries));
    EXPECT_LT(answer.size(), 1 << 20);
    const Sheet back = decodeSheet(answer, {});
    ASSERT_EQ(back.entries().size(), 3001u);
    for (const Sheet::Entry& e : back.entries()) {
        EXPECT_EQ(e.cell.value.toString(), text);
        if (e.row <= 3000)
            EXPECT_EQ(e.cell.value.toString().constData(),
                      back.entries().front().cell.value.toString().constData());
    }
}
