/*
 * Times writing and reading the same 100,000-row, six-column money sheet through the platform's
 * workbook code, each paired with a floor. The write is paired with libxlsxwriter writing those
 * cells directly, and the read with a bare unzip-and-tokenise pass over the file. Both benchmarks
 * share the rows built once by rows() and a temporary folder from SharedFixtures. sheetsRead
 * depends on sampleFile(), which writes the workbook through writeOurs the first time it is asked
 * for.
 */
#include "bench_folder.h"
#include "paired_ratio.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/sheets/workbook_writer.h"
#include "xlsx_floor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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
    // Built once on first use, so neither benchmark's timing includes generating the data.
    static const Rows data = [] {
        Rows r;
        for (int i = 0; i < rowCount; ++i) {
            // Only 37 distinct subjects, so this column repeats text across rows.
            r.subjects.push_back(QStringLiteral("收支科目%1").arg(i % 37));
            r.notes.push_back(QStringLiteral("第 %1 笔，备注 ' or '1'='1 \"引号\"").arg(i));
            // The row number zero-padded to eight digits after "138", e.g. i=42 gives
            // "13800000042".
            r.phones.push_back(QStringLiteral("138%1").arg(i, 8, 10, QChar(u'0')));
            r.days.push_back(QDateTime(QDate(2000, 1, 1).addDays(i % 9000), QTime(0, 0), Qt::UTC));
            // The sign alternates by row: i=0 gives 0.01, and i=3 gives -(3.75+0.01) = -3.76.
            r.amounts.push_back((i % 2 ? -1 : 1) * (i * 1.25 + 0.01));
        }
        return r;
    }();
    return data;
}

QTemporaryDir& folder() {
    return SharedFixtures::get<QTemporaryDir>();
}

void writeOurs(const QString& path) {
    const Rows& r = rows();
    WorkbookWriter w(QStringLiteral("日常收支"));
    // Rows and columns count from 1 here but from 0 in the libxlsxwriter writer below. So these
    // formats on columns 1, 3, 4 and 5 match its columns 0, 2, 3 and 4.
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
    // Written at most once per run into the shared folder, so the read benchmark measures reading
    // only.
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("日常收支.xlsx"));
        writeOurs(p);
        return p;
    }();
    return path;
}

// Against the same cells and formats through libxlsxwriter itself.
void sheetsWrite(benchmark::State& state) {
    const Rows& r = rows();
    const QString ours = folder().filePath(QStringLiteral("ours.xlsx"));
    const QByteArray direct = QFile::encodeName(folder().filePath(QStringLiteral("direct.xlsx")));
    runPaired(
        state, [&] { writeOurs(ours); },
        [&] {
            lxw_workbook* wb = workbook_new(direct.constData());
            lxw_worksheet* ws = moneyWorksheet(wb);
            lxw_format* text = workbook_add_format(wb);
            format_set_num_format(text, "@");
            format_set_align(text, LXW_ALIGN_LEFT);
            worksheet_set_column(ws, 4, 4, LXW_DEF_COL_WIDTH, text);
            for (int i = 0; i < rowCount; ++i) {
                const QDate d = r.days[i].date();
                // The time is left at zero to match the midnight QDateTime values.
                lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_number(ws, lxw_row_t(i), 0, i + 1, nullptr);
                // The UTF-8 temporary lives until the end of the full call, so its pointer stays
                // valid during the write.
                worksheet_write_string(ws, lxw_row_t(i), 1, r.subjects[i].toUtf8().constData(),
                                       nullptr);
                worksheet_write_datetime(ws, lxw_row_t(i), 2, &when, nullptr);
                worksheet_write_number(ws, lxw_row_t(i), 3, r.amounts[i], nullptr);
                worksheet_write_string(ws, lxw_row_t(i), 4, r.phones[i].toUtf8().constData(),
                                       nullptr);
                worksheet_write_string(ws, lxw_row_t(i), 5, r.notes[i].toUtf8().constData(),
                                       nullptr);
            }
            workbook_close(wb);
        });
    // Counts cells rather than rows, e.g. 3 iterations give 1.8 million items.
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

// Against the bare pass over the same file: the floor of reading.
void sheetsRead(benchmark::State& state) {
    const QString& path = sampleFile();
    const QByteArray bare = QFile::encodeName(path);
    runPaired(
        state, [&] { benchmark::DoNotOptimize(readWorkbook(path).rowCount()); },
        [&] { benchmark::DoNotOptimize(bareXlsxPass(bare)); });
    state.SetItemsProcessed(state.iterations() * rowCount * 6);
}

BENCHMARK(sheetsWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(sheetsRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    const BenchFolder temporary;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The fixtures are released here, while app and temporary still exist, because locals are
    // destroyed only after the return.
    SharedFixtures::clear();
    benchmark::Shutdown();
    return 0;
}
