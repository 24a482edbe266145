// Query against plain sqlite3 stepping over the same statement, inserts
// through Query, and a large stored file against a plain file.
#include "bench_folder.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/query.h"
#include "step_all.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

using namespace platform::db;

namespace {

// The same statement feeds both walks and opens the Query that the insert benchmark appends to; in
// the table's column order, index 3 is amount, which the plain walk reads.
const char* const kSelect = "select * from my_money";

// A fresh data file in a temporary folder, which lands under TMPDIR and so inside the BenchFolder,
// with its two tables made directly rather than by the login bootstrap.
struct Fixture {
    QTemporaryDir dir;
    Connection c;
    Fixture() {
        const QString path = dir.filePath("bench.qvz");
        QFile(path).open(QIODevice::WriteOnly);
        c.setConnectionString(ConnectionString::build(path, "bench"));
        c.open();
        c.execute("create table my_money ([id] nvarchar(128) primary key not null, [projectid] "
                  "nvarchar(128), [atdate] datetime, [amount] float, [categoryout] nvarchar(128), "
                  "[categoryin] nvarchar(128), [note] nvarchar(255), [accountid] nvarchar(128))");
        c.execute("create table blobs ([id] integer primary key, [data] blob)");
    }
    // All rows go in one transaction. Amount is i * 1.25, so 100,000 rows sum to 1.25 *
    // 4,999,950,000 = 6,249,937,500, the value both walks should return.
    void fillMoney(int rows) {
        Transaction t(c);
        for (int i = 0; i < rows; ++i)
            c.execute("insert into my_money values (?,?,?,?,?,?,?,?)",
                      {core::newRecordId(), QStringLiteral("日常开支"), "2024-01-05", i * 1.25,
                       QStringLiteral("餐饮"), QString(), QStringLiteral("备注文字"),
                       QStringLiteral("现金账户")});
        t.commit();
    }
};

struct MoneyFixture : Fixture {
    MoneyFixture() { fillMoney(100000); }
};

// Filled once on first use and kept until SharedFixtures::clear, so every run of the walk
// benchmark reads the same 100,000 rows.
Fixture& moneyFixture() {
    return SharedFixtures::get<MoneyFixture>();
}

// Each walk returns its sum to DoNotOptimize, so reading every amount stays part of the measured
// work.
[[gnu::noinline]] double walkWithQuery(Connection& c) {
    Query q(c);
    q.setSql(kSelect);
    q.open();
    double sum = 0;
    for (q.first(); !q.eof(); q.next())
        sum += q.field("amount").asFloat();
    return sum;
}

[[gnu::noinline]] double walkPlainly(Connection& c) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(c.handle(), kSelect, -1, &stmt, nullptr);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        readRow(stmt);
        sum += sqlite3_column_double(stmt, 3);
    }
    sqlite3_finalize(stmt);
    return sum;
}

// Against plain stepping of the same statement over the same connection.
void BM_QueryOpenAndWalk100k(benchmark::State& state) {
    // Both sides share one connection and one table, so only the way of walking differs.
    Fixture& f = moneyFixture();
    runPaired(
        state, [&] { benchmark::DoNotOptimize(walkWithQuery(f.c)); },
        [&] { benchmark::DoNotOptimize(walkPlainly(f.c)); });
}
BENCHMARK(BM_QueryOpenAndWalk100k)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QueryInsert10k(benchmark::State& state) {
    // Each iteration gets an empty fixture and an open Query while timing is paused; only the
    // 10,000 appends and their commit are timed.
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        Query q(f.c);
        q.setSql(kSelect);
        q.open();
        state.ResumeTiming();
        Transaction t(f.c);
        for (int i = 0; i < 10000; ++i) {
            q.append();
            q.field("id").setString(core::newRecordId());
            q.field("projectid").setString(QStringLiteral("工资"));
            q.field("atdate").setDate(QDate(2024, 1, 1));
            q.field("amount").setFloat(i);
            q.post();
        }
        t.commit();
    }
}
BENCHMARK(BM_QueryInsert10k)->Unit(benchmark::kMillisecond)->Iterations(3);

QString fiftyMegabyteFile(const QTemporaryDir& dir) {
    // 50 MB of zeros with one byte set at the start of each 4096-byte block to the block number
    // truncated to a char; for example, offset 8192 holds 2.
    QByteArray bytes(50 * 1024 * 1024, '\0');
    for (int i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i >> 12);
    const QString path = dir.filePath("源文件.bin");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Reads the whole file into memory and writes it out in one call; fsync runs only when `sync` is
// set, which the plain store uses and the save back does not.
void copyPlainly(const QString& from, const QString& to, bool sync) {
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.flush();
    if (sync)
        fsync(out.handle());
}

// A stored file uploaded from disk into a new row and saved back to disk,
// against copying it into a plain file (made durable) and out again.
// Removing stored files is left out: with the secure deletion SQLCipher is
// built with, that overwrites the freed pages, a cost of its own.
void BM_Blob50MBWriteRead(benchmark::State& state) {
    Fixture f;
    const QString source = fiftyMegabyteFile(f.dir);
    const QString stored = f.dir.filePath("存储.bin");
    const QString saved = f.dir.filePath("导出.bin");
    // Incremented before use, so each iteration selects an empty result for a new id and inserts
    // it; the rows of earlier iterations stay in the file.
    int id = 0;
    runPaired(
        state,
        [&] {
            Query q(f.c);
            q.setSql(QStringLiteral("select * from blobs where id=%1").arg(++id));
            q.open();
            q.append();
            q.field("id").setInteger(id);
            q.field("data").loadFromFile(source);
            q.post();
            q.requery();
            q.field("data").saveToFile(saved);
        },
        [&] {
            copyPlainly(source, stored, true);
            copyPlainly(stored, saved, false);
        });
}
BENCHMARK(BM_Blob50MBWriteRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Declared before the application so that it is destroyed after it; the shared fixtures are
    // cleared while the application still exists.
    const BenchFolder temporary;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SharedFixtures::clear();
    benchmark::Shutdown();
    return 0;
}
