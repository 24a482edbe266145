// The File menu's record sheets on 100,000 money rows: the export of a year's
// rows from the main window into a workbook, against libxlsxwriter writing
// the same cells directly; the import of that workbook at the money root,
// against a bare inflate-and-tokenize pass over the same file.
#include "bench_data_file.h"
#include "bench_main.h"
#include "controls/cn_calendar.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "platform/db/field_format.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"
#include "xlsx_floor.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// Each inserted row's date is 2024-01-01 plus i % 366 days, and 2024 is a leap year, so all
// 100,000 rows fall in 2024 (i = 365 gives 2024-12-31). The year node therefore shows every row,
// which is why both benchmarks count rowCount items per iteration.
constexpr int rowCount = 100000;

// Shared fixture that fills the data file, opens and shows the main window, and answers its file
// dialogs from a script. The export and the import both go through this one window.
struct MoneyWindow : BenchDataFile {
    std::unique_ptr<core::TFormMain> form;
    platform::ui::ScriptedResponder dialogs;

    MoneyWindow() : BenchDataFile(QStringLiteral("收支.qvz")) {
        {
            platform::db::Connection c;
            open(c);
            platform::db::Transaction t(c);
            for (int i = 0; i < rowCount; ++i)
                c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,"
                          "categoryin,note,accountid) values (?,?,?,?,?,?,?,?)",
                          {core::newRecordId(), QStringLiteral("科目%1").arg(i % 50),
                           platform::shortDate(QDate(2024, 1, 1).addDays(i % 366)),
                           (i % 2 ? -1 : 1) * (i * 1.25 + 0.01), QStringLiteral("日常"), QString(),
                           QStringLiteral("第 %1 笔 ' or '1'='1").arg(i),
                           QStringLiteral("现金账户")});
            // Nothing inserted above is committed until this call.
            t.commit();
        }
        // Amounts alternate in sign: i = 2 gives 2.51, i = 3 gives -3.76. Each note holds single
        // quotes, so quote characters go through the export and back through the import.
        form = core::OpenMainForm(connStr, "A", path, "tesmora", "581427",
                                  &records::CreateRecordHooks);
        form->show();
        // This date sets which year the year node covers. It must be in 2024 to match the rows.
        form->controls().CnCalendar->SetCalendarDate(QDate(2024, 6, 1));
        // Once this is set, file dialogs take the paths queued with dialogs.answer(). The
        // destructor unsets it before the member is destroyed.
        platform::ui::Dialogs::setResponder(&dialogs);
    }
    ~MoneyWindow() { platform::ui::Dialogs::setResponder(nullptr); }

    // Walks the whole tree in nextInTree order and returns the first node whose text matches, or
    // nullptr. select() passes that result on unchecked.
    platform::widgets::TreeNode* node(const QString& text) {
        for (auto* n = form->controls().TreeCorvel->firstRoot(); n; n = n->nextInTree())
            if (n->text() == text)
                return n;
        return nullptr;
    }

    void select(const QString& text) { form->controls().TreeCorvel->setSelectedNode(node(text)); }

    // The export writes this file, and the import reads it back.
    QString workbook() const { return dir.filePath("本年账目.xlsx"); }
};

MoneyWindow& window() {
    return SharedFixtures::get<MoneyWindow>();
}

// The cells of the export, ready in memory.
struct MoneyCells {
    // An empty out or in string means that cell is left unwritten.
    struct Row {
        std::string subject, out, in, note, account;
        lxw_datetime day;
        double amount;
    };
    std::vector<Row> rows;

    explicit MoneyCells(const platform::db::Query& q) {
        auto text = [&q](int row, const char* field) {
            return q.value(row, q.fieldIndex(field)).toString().toStdString();
        };
        for (int r = 0; r < q.recordCount(); ++r) {
            // The stored date becomes a date-only lxw_datetime; its hour, minute and second are
            // zero.
            const QDate d =
                platform::db::parseStoredDateTime(q.value(r, q.fieldIndex("atdate"))).date();
            rows.push_back({text(r, "projectid"),
                            text(r, "categoryout"),
                            text(r, "categoryin"),
                            text(r, "note"),
                            text(r, "accountid"),
                            {d.year(), d.month(), d.day(), 0, 0, 0},
                            q.value(r, q.fieldIndex("amount")).toDouble()});
        }
    }

    // The same cells and formats written through libxlsxwriter itself.
    void write(const QByteArray& path) const {
        // There are eight headers, one for each column written per row. Column 0 holds a 1-based
        // serial number.
        const char* headers[] = {"序号",     "收支科目", "支付日期", "金额",
                                 "支出类别", "收入类别", "备注说明", "支付方式"};
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = moneyWorksheet(wb);
        for (int c = 0; c < 8; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const auto row = lxw_row_t(i + 1);
            worksheet_write_number(ws, row, 0, double(i + 1), nullptr);
            worksheet_write_string(ws, row, 1, r.subject.c_str(), nullptr);
            // The const_cast is there because worksheet_write_datetime takes a non-const pointer.
            worksheet_write_datetime(ws, row, 2, const_cast<lxw_datetime*>(&r.day), nullptr);
            worksheet_write_number(ws, row, 3, r.amount, nullptr);
            if (!r.out.empty())
                worksheet_write_string(ws, row, 4, r.out.c_str(), nullptr);
            if (!r.in.empty())
                worksheet_write_string(ws, row, 5, r.in.c_str(), nullptr);
            worksheet_write_string(ws, row, 6, r.note.c_str(), nullptr);
            worksheet_write_string(ws, row, 7, r.account.c_str(), nullptr);
        }
        // The file is written here, and the result of this call is not checked.
        workbook_close(wb);
    }
};

// The export of the year node, against libxlsxwriter writing the same cells.
void recordSheetExport(benchmark::State& state) {
    MoneyWindow& w = window();
    w.select("本年账目");
    // The cells are read once, outside the timing, from the rows the year node selected, so the
    // floor only writes them.
    const MoneyCells cells(w.form->workspace().rsCorvel);
    const QByteArray direct = QFile::encodeName(w.dir.filePath("direct.xlsx"));
    runPaired(
        state,
        [&] {
            // The answer must be queued before the trigger, so that the save dialog gets the
            // workbook path.
            w.dialogs.answer(w.workbook());
            w.form->controls().MenuFileBatchOutputCorvel->trigger();
        },
        [&] { cells.write(direct); });
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Each run adds the 100,000 rows at the money root; they are taken out again
// outside the timing. Against a bare inflate-and-tokenize pass over the same
// file.
void recordSheetImport(benchmark::State& state) {
    MoneyWindow& w = window();
    // The import needs the workbook. If the file does not exist yet, it is exported once here,
    // outside the timing.
    if (!QFile::exists(w.workbook())) {
        w.select("本年账目");
        w.dialogs.answer(w.workbook());
        w.form->controls().MenuFileBatchOutputCorvel->trigger();
    }
    platform::db::Connection& c = w.form->workspace().ADOConnection;
    // Rows above this rowid are the imported ones. The setup deletes them before each piece runs,
    // so every import starts from the original 100,000 rows.
    const qlonglong last = c.scalar("select max(rowid) from my_money").toLongLong();
    const QByteArray path = QFile::encodeName(w.workbook());
    runPairedWithSetup(
        state, [&] { c.execute("delete from my_money where rowid>?", {last}); },
        [&] {
            // This is the money root, where the imported rows are added.
            w.select("日常收支");
            w.dialogs.answer(w.workbook());
            w.form->controls().MenuFileBatchInputCorvel->trigger();
        },
        [&] { benchmark::DoNotOptimize(bareXlsxPass(path)); });
    // Leaves the table with only the rows the fixture inserted.
    c.execute("delete from my_money where rowid>?", {last});
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// UseManualTime makes the reported time the measured piece's wall time, as set by runPairedFloors.
BENCHMARK(recordSheetExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(recordSheetImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
