// Start to main window on a large data file: the three tree loads and the
// first view, against the same statements stepped plainly through sqlite3,
// with and without the key derivation of opening the file.
#include "bench_data_file.h"
#include "bench_main.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "platform/locale.h"
#include "records/record_behaviours.h"
#include "step_all.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

// Fills the data file in one transaction with plans, money rows, diary days and articles. Plans
// and articles are nested, so the tree loads have depth and breadth to walk.
struct LargeFile : BenchDataFile {
    LargeFile() : BenchDataFile(QStringLiteral("大文件.qvz")) {
        platform::db::Connection c;
        open(c);
        platform::db::Transaction t(c);
        // 20,000 plans: 200 top-level plans, each a chain of 99 sub-plans.
        for (int top = 0; top < 200; ++top) {
            QString parent = "01";
            for (int depth = 0; depth < 100; ++depth) {
                const QString id = core::newRecordId();
                c.execute(
                    "insert into my_plan (id,parentid,project,datebegin,dateend,status) values "
                    "(?,?,?,?,?,?)",
                    {id, parent, QStringLiteral("计划%1-%2").arg(top).arg(depth), "2024-01-01",
                     "2024-12-31", depth % 3 ? "F" : "T"});
                parent = id;
            }
        }
        // The projects cycle over 50 names and the dates over 1,500 days from 2020-01-01. The
        // amount is i × 0.5, so row 3 is 1.5.
        for (int i = 0; i < 100000; ++i)
            c.execute(
                "insert into my_money (id,projectid,atdate,amount,categoryout,categoryin) values "
                "(?,?,?,?,?,?)",
                {core::newRecordId(), QStringLiteral("科目%1").arg(i % 50),
                 platform::shortDate(QDate(2020, 1, 1).addDays(i % 1500)), i * 0.5,
                 QStringLiteral("日常"), QString()});
        // One row per day for ten years, with weather cycling through 6, 7, 8 and 9.
        for (int d = 0; d < 3650; ++d)
            c.execute("insert into my_diary_tesmora (inputdate,weather,username) values (?,?,?)",
                      {platform::shortDate(QDate(2015, 1, 1).addDays(d)),
                       QString::number(6 + d % 4), "tesmora"});
        // There are 500 roots with parent "0", each with 9 children, for 5,000 articles. Child ids
        // extend their root's id, so they stay unique across roots.
        for (int root = 0; root < 500; ++root) {
            const QString rootId = QStringLiteral("tesmora-root-%1").arg(root);
            c.execute("insert into my_article (id,parentid,title,username) values (?,?,?,?)",
                      {rootId, "0", QStringLiteral("文档%1").arg(root), "tesmora"});
            for (int child = 0; child < 9; ++child)
                c.execute("insert into my_article (id,parentid,title,username) values (?,?,?,?)",
                          {rootId + QStringLiteral("-%1").arg(child), rootId,
                           QStringLiteral("子文档%1").arg(child), "tesmora"});
        }
        // A single commit covers every insert above.
        t.commit();
    }
};

LargeFile& largeFile() {
    return SharedFixtures::get<LargeFile>();
}

[[gnu::noinline]] void stepTheSameStatements(const LargeFile& f) {
    platform::db::Connection c;
    c.setConnectionString(f.connStr);
    c.open();
    // Statements are stepped on the raw sqlite3 handle, not through the Connection's query layer.
    sqlite3* db = c.handle();
    stepAll(db, "Select id,department From my_department Order By department");
    stepAll(db, "Select id,mc From my_Support Where parentId='07' Order By bh");
    stepAll(db, "Select InputDate,Weather From my_diary_tesmora Order By InputDate");
    // The root ids are collected in full before any further statement runs, because each root
    // drives two more queries. Column 0 is Id.
    QStringList roots;
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "Select Id,ParentId,Title From my_Article Where ParentID = '0' And "
                           "UserName = 'tesmora' Order By Title",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            roots << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // Two statements per root, so 500 roots step 1,000 statements here.
    for (const QString& root : roots) {
        stepAll(db, "Select Id,ParentId,Title From my_Article Where ParentID = '" + root +
                        "' Order By Title");
        stepAll(db, "Select id,filen From my_docx Where bb = '" + root + "' Order By filen");
    }
    stepAll(db, "Select * From qs_Plan Where DateBegin<='2025-01-11' and DateEnd>='2024-11-24' "
                "Order By Project");
}

// Both sides open the data file once, and deriving its key is about half of
// the floor: `key_ms` is that opening alone, and `own_ratio` the window's
// cost over the floor's with it taken out of both.
void BM_OpenMainWindow(benchmark::State& state) {
    LargeFile& f = largeFile();
    runPairedFloors(state,
                    {"window",
                     [&] {
                         // The form is a local, so each iteration opens the main window and
                         // destroys it at the end of the lambda.
                         auto form = core::OpenMainForm(f.connStr, "A", f.path, "tesmora", "581427",
                                                        &records::CreateRecordHooks);
                         benchmark::DoNotOptimize(form.get());
                     }},
                    {{"floor", [&] { stepTheSameStatements(f); }}, {"key", [&] {
                                                                        // This side only opens a connection, which is the
                                                                        // cost reported as key_ms.
                                                                        platform::db::Connection c;
                                                                        f.open(c);
                                                                    }}});
    // Here ours is the window's time rebuilt from ratio × floor, and the key time is subtracted
    // from both sides. For example, floor 200, key 100 and ratio 1.5 give ours 300 and own_ratio
    // (300 − 100) / (200 − 100) = 2.0. When floor ≤ key, own_ratio is 0, which avoids a zero or
    // negative divisor.
    const double floor = state.counters["floor_ms"];
    const double key = state.counters["key_ms"];
    const double ours = state.counters["ratio"] * floor;
    state.counters.erase("key_ratio");
    state.counters["own_ratio"] = floor > key ? (ours - key) / (floor - key) : 0;
}
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
