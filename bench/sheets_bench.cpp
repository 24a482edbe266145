#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

using namespace platform::sheets;

namespace {

constexpr int rowCount = 100000;

// Six typed cells a row, as a money sheet holds them.
struct Rows {
    std::vector<QString> subjects, notes, phones;
    std::vector<QDateTime> days;
    std::vector<double> amounts;
};

const Rows& rows() {
    static const Rows data = [] {
        Rows r;
        for (int i = 0; i < rowCount; ++i) {
            r.subjects.push_back(QStringLiteral("收支科目%1").arg(i % 37));
            r.notes.push_back(QStringLiteral("第 %1 笔，备注 ' or '1'='1 \"引号\"").arg(i));
            r.phones.push_back(QStringLiteral("138%1").arg(i, 8, 10, QChar(u'0')));
            r.days.push_back(QDateTime(QDate(2000, 1, 1).addDays(i % 9000), QTime(0, 0), Qt::UTC));
            r.amounts.push_back((i % 2 ? -1 : 1) * (i * 1.25 + 0.01));
        }
        return r;
    }();
    return data;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void writeOurs(const QString& path) {
    const Rows& r = rows();
    WorkbookWriter w(QStringLiteral("日常收支"));
    w.setColumnFormat(1, QStringLiteral("000"), Alignment::Left);
    w.setColumnFormat(3, QStringLiteral("yyyy.mm.dd"), Alignment::Left);
    w.setColumnFormat(4, QStringLiteral("0.00"), Alignment::Right);
    w.setColumnFormat(5, QStringLiteral("@"), Alignment::Left);
    for (int i = 0; i < rowCount; ++i) {
        w.writeNumber(i + 1, 1, i + 1);
        w.writeText(i + 1, 2, r.subjects[i]);
        w.writeDate(i + 1, 3, r.days[i]);
        w.writeNumber(i + 1, 4, r.amounts[i]);
        w.writeText(i + 1, 5, r.phones[i]);
        w.writeText(i + 1, 6, r.notes[i]);
    }
    w.save(path);
}

const QString& sampleFile() {
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("日常收支.xlsx"));
        writeOurs(p);
        return p;
    }();
    return path;
}

void sheetsWriteOurs(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("ours.xlsx"));
    for (auto _ : state)
        writeOurs(path);
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

// The same cells and formats through libxlsxwriter itself.
void sheetsWriteLibxlsxwriter(benchmark::State& state) {
    const Rows& r = rows();
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("direct.xlsx")));
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "日常收支");
        auto format = [wb](const char* code, uint8_t align) {
            lxw_format* f = workbook_add_format(wb);
            format_set_num_format(f, code);
            format_set_align(f, align);
            return f;
        };
        worksheet_set_column(ws, 0, 0, LXW_DEF_COL_WIDTH, format("000", LXW_ALIGN_LEFT));
        worksheet_set_column(ws, 2, 2, LXW_DEF_COL_WIDTH, format("yyyy.mm.dd", LXW_ALIGN_LEFT));
        worksheet_set_column(ws, 3, 3, LXW_DEF_COL_WIDTH, format("0.00", LXW_ALIGN_RIGHT));
        worksheet_set_column(ws, 4, 4, LXW_DEF_COL_WIDTH, format("@", LXW_ALIGN_LEFT));
        for (int i = 0; i < rowCount; ++i) {
            const QDate d = r.days[i].date();
            lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_number(ws, lxw_row_t(i), 0, i + 1, nullptr);
            worksheet_write_string(ws, lxw_row_t(i), 1, r.subjects[i].toUtf8().constData(),
                                   nullptr);
            worksheet_write_datetime(ws, lxw_row_t(i), 2, &when, nullptr);
            worksheet_write_number(ws, lxw_row_t(i), 3, r.amounts[i], nullptr);
            worksheet_write_string(ws, lxw_row_t(i), 4, r.phones[i].toUtf8().constData(), nullptr);
            worksheet_write_string(ws, lxw_row_t(i), 5, r.notes[i].toUtf8().constData(), nullptr);
        }
        workbook_close(wb);
    }
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

void sheetsReadOurs(benchmark::State& state) {
    const QString& path = sampleFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWorkbook(path).rowCount());
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

// Inflating the shared strings and the sheet and running every XML token
// by, with nothing kept: the least any reader of the file does.
void sheetsReadBare(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(sampleFile());
    for (auto _ : state) {
        qint64 tokens = 0;
        unzFile zip = unzOpen64(path.constData());
        for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
            unzLocateFile(zip, part, 0);
            unzOpenCurrentFile(zip);
            QByteArray xml;
            char buffer[1 << 16];
            int n = 0;
            while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
                xml.append(buffer, n);
            unzCloseCurrentFile(zip);
            QXmlStreamReader reader(xml);
            while (!reader.atEnd()) {
                reader.readNext();
                ++tokens;
            }
        }
        unzClose(zip);
        benchmark::DoNotOptimize(tokens);
    }
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

BENCHMARK(sheetsWriteOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sheetsWriteLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sheetsReadOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sheetsReadBare)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's time so the ratios to the floors can be printed.
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("write 100000 x 6 cells", "sheetsWriteOurs/iterations:3",
                        "sheetsWriteLibxlsxwriter/iterations:3");
    reporter.printRatio("read 100000 x 6 cells", "sheetsReadOurs/iterations:3",
                        "sheetsReadBare/iterations:3");
    benchmark::Shutdown();
    return 0;
}
