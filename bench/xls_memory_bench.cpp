// The program's own memory while it imports an .xls of 496 KB whose 32,700
// cells all show one shared text of 32,767 characters, against a plain
// workbook of as many cells, each its own short text. Both go to a money
// subject, where column 2 is the end-of-rows test and is not stored, so the
// two imports add the same rows. The reader runs in a process of its own and
// is not counted: what is measured is what the answer and the sheet cost the
// program.
#include "bench_data_file.h"
#include "bench_main.h"
#include "core/form_main.h"
#include "core/main_controls.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "peak_memory.h"
#include "platform/ui/dialogs.h"
#include "records/record_behaviours.h"
#include "support/node_at_path.h"
#include "support/xls_by_hand.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <optional>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCells = 32'700;
constexpr quint16 kLabel = 0x0204;

// Column 2 of rows 2 on: the header "收支科目" above the cells `cell` makes.
template <class Cell> QByteArray moneyCells(Cell cell) {
    QByteArray records =
        xls_test::record(kLabel, xls_test::cell(0, 1) + xls_test::text(QStringLiteral("收支科目")));
    for (int row = 1; row <= kCells; ++row)
        records += cell(row);
    return records;
}

// Every cell shows shared text 0, one of 32,767 characters.
QByteArray sharedTextBomb() {
    return xls_test::compoundFile(
        xls_test::biff8Workbook(
            QStringLiteral("餐饮"), xls_test::sharedTexts({QString(32767, u'x')}),
            moneyCells([](int row) { return xls_test::sharedTextCell(row, 1, 0); })),
        QStringLiteral("Workbook"));
}

// Every cell its own text.
QByteArray plainWorkbook() {
    return xls_test::compoundFile(
        xls_test::biff8Workbook(QStringLiteral("餐饮"), {}, moneyCells([](int row) {
                                    return xls_test::record(
                                        kLabel,
                                        xls_test::cell(row, 1) +
                                            xls_test::text(QStringLiteral("第%1笔").arg(row)));
                                })),
        QStringLiteral("Workbook"));
}

QString written(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

struct SubjectWindow : BenchDataFile {
    std::unique_ptr<core::TFormMain> form;
    platform::ui::ScriptedResponder dialogs;
    QString bomb;
    QString plain;

    SubjectWindow() : BenchDataFile(QStringLiteral("餐饮.qvz")) {
        {
            platform::db::Connection c;
            open(c);
            c.execute("insert into my_money (id,projectid,atdate,amount,accountid) "
                      "values (?,'餐饮','2024-05-15',-36.8,'现金账户')",
                      {core::newRecordId()});
        }
        form = core::OpenMainForm(connStr, "A", path, "tesmora", "581427",
                                  &records::CreateRecordHooks);
        form->show();
        platform::ui::Dialogs::setResponder(&dialogs);
        bomb = written(dir.filePath("共享文字.xls"), sharedTextBomb());
        plain = written(dir.filePath("普通.xls"), plainWorkbook());
    }
    ~SubjectWindow() { platform::ui::Dialogs::setResponder(nullptr); }

    platform::widgets::TreeNode* subject() {
        return nodeAtPath(*form->controls().TreeCorvel,
                          {QStringLiteral("迷你财务－财务日历"), QStringLiteral("日常收支"),
                           QStringLiteral("餐饮")});
    }

    // Imports `workbook` at the subject; gives the peak resident memory, or
    // none when the import did not add every row.
    std::optional<double> import(const QString& workbook) {
        form->controls().TreeCorvel->setSelectedNode(subject());
        dialogs.answer(workbook);
        resetPeakMemory();
        form->controls().MenuFileBatchInputCorvel->trigger();
        const double peak = peakMemoryMb();
        if (form->controls().StatusBar->text() !=
            QStringLiteral(" 数据导入成功，共有%1条数据导入数据库。").arg(kCells))
            return std::nullopt;
        return peak;
    }
};

void sharedTextXlsImport(benchmark::State& state) {
    auto& w = SharedFixtures::get<SubjectWindow>();
    if (!w.subject()) {
        state.SkipWithError("no money subject 餐饮 in the tree");
        return;
    }
    platform::db::Connection& c = w.form->workspace().ADOConnection;
    const qlonglong last = c.scalar("select max(rowid) from my_money").toLongLong();
    double bombPeak = 0;
    double plainPeak = 0;
    bool imported = true;
    const auto importing = [&](const QString& workbook, double& peak) {
        const std::optional<double> p = w.import(workbook);
        imported = imported && p;
        peak = std::max(peak, p.value_or(0));
    };
    runPairedWithSetup(
        state, [&] { c.execute("delete from my_money where rowid>?", {last}); },
        [&] { importing(w.bomb, bombPeak); }, [&] { importing(w.plain, plainPeak); });
    c.execute("delete from my_money where rowid>?", {last});
    if (!imported)
        state.SkipWithError("an import did not add every row");
    if (c.scalar("select count(*) from my_money").toLongLong() != 1)
        state.SkipWithError("the rows were not taken out again");
    state.counters["bomb_peak_MB"] = bombPeak;
    state.counters["plain_peak_MB"] = plainPeak;
    state.counters["peak_ratio"] = plainPeak > 0 ? bombPeak / plainPeak : 0;
    state.counters["bomb_file_KB"] = double(QFileInfo(w.bomb).size()) / 1024;
    state.SetItemsProcessed(state.iterations() * kCells);
}

BENCHMARK(sharedTextXlsImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
