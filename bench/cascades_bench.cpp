// Deleting a plan with a subtree of 20,000 sub-plans, 100 deep, and two work
// rows on each: the plan cascade of the node delete, against the same plans
// and work rows deleted by two recursive statements in one transaction, run
// plainly through sqlite3_exec on the same file. Another plan's subtree
// stays in the file all along, so both must choose their rows.
#include "bench_data_file.h"
#include "bench_main.h"
#include "core/cascades.h"
#include "core/login_state.h"
#include "core/workspace.h"
#include "paired_ratio.h"
#include "platform/db/prepared_command.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

constexpr int kChains = 200;
constexpr int kDepth = 100;

const char* const kPlainDelete =
    "Begin;"
    "With Recursive sub(id) As (Select 'ROOT' Union Select p.id From my_plan As p Join sub On "
    "p.parentid=sub.id) Delete From my_work Where projectid In (Select id From sub);"
    "With Recursive sub(id) As (Select 'ROOT' Union Select p.id From my_plan As p Join sub On "
    "p.parentid=sub.id) Delete From my_plan Where id In (Select id From sub);"
    "Commit;";

struct PlanFile : BenchDataFile {
    core::Workspace workspace;

    PlanFile()
        : BenchDataFile(QStringLiteral("计划树.qvz")),
          workspace(core::makeLoginState(connStr, "A", "tesmora", "581427")) {
        open(workspace.ADOConnection);
        addSubtree(QStringLiteral("KEEP"), 10);
    }

    // The plan `root` under the project root, `chains` chains of kDepth
    // sub-plans below it, and two work rows on every plan.
    void addSubtree(const QString& root, int chains) {
        platform::db::Connection& c = workspace.ADOConnection;
        platform::db::Transaction t(c);
        platform::db::PreparedCommand plan(
            c, "insert into my_plan (id,parentid,project,status) values (?,?,?,'F')");
        platform::db::PreparedCommand work(
            c, "insert into my_work (id,projectid,atdate,person,note) values "
               "(?,?,'2024-05-15','张三',?)");
        auto add = [&](const QString& id, const QString& parent) {
            plan.execute({id, parent, QStringLiteral("计划 ") + id});
            for (int w = 0; w < 2; ++w)
                work.execute({id + QStringLiteral("-工作%1").arg(w), id, QStringLiteral("进展")});
        };
        add(root, QStringLiteral("01"));
        for (int chain = 0; chain < chains; ++chain) {
            QString parent = root;
            for (int depth = 0; depth < kDepth; ++depth) {
                const QString id = QStringLiteral("%1-%2-%3").arg(root).arg(chain).arg(depth);
                add(id, parent);
                parent = id;
            }
        }
        t.commit();
    }
};

PlanFile& planFile() {
    return SharedFixtures::get<PlanFile>();
}

void BM_DeletePlanSubtree(benchmark::State& state) {
    PlanFile& f = planFile();
    core::Cascades cascades(f.workspace);
    sqlite3* db = f.workspace.ADOConnection.handle();
    runPairedWithSetup(
        state, [&] { f.addSubtree(QStringLiteral("ROOT"), kChains); },
        [&] { cascades.DeletePlan(QStringLiteral("ROOT")); },
        [&] { sqlite3_exec(db, kPlainDelete, nullptr, nullptr, nullptr); });
    state.counters["plans"] = kChains * kDepth + 1;
    state.counters["plans_left"] =
        f.workspace.ADOConnection.scalar("select count(*) from my_plan").toDouble();
}
BENCHMARK(BM_DeletePlanSubtree)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
