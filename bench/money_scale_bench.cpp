// The small finance book at 100,000 and 1,000,000 money rows of one year,
// spread over cash and 20 bank accounts: selecting the year node of the
// money tree, against the bare query of that year's rows stepped in sqlite3
// in the same run; and the login to the shown main window at both sizes,
// the larger against the smaller.
#include "bench_data_file.h"
#include "bench_main.h"
#include "controls/cn_calendar.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "platform/db/dialect.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"
#include "step_all.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <map>
#include <memory>

namespace {

const QDate kCalendarDate(2024, 6, 15);
const QString kYearRows =
    QStringLiteral("Select * From my_Money Where Year(AtDate)=2024 Order By AtDate DESC");
constexpr int kAccounts = 20;

struct MoneyBook : BenchDataFile {
    explicit MoneyBook(int rows) : BenchDataFile(QStringLiteral("账本%1.qvz").arg(rows)) {
        platform::db::Connection c;
        open(c);
        sqlite3* db = c.handle();
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (int b = 0; b < kAccounts; ++b)
            c.execute("insert into my_bank (id,account,type,name,dateinput,dateexpire,"
                      "interestrate,interesttaxrate) values (?,?,?,?,?,?,?,?)",
                      {QStringLiteral("B%1").arg(b), QStringLiteral("6222 %1").arg(b), "定期",
                       "张三", "2023-01-01", "2025-01-01", 2.5, 0.0});
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into my_money (id,projectid,atdate,amount,categoryout,"
                           "categoryin,note,accountid) values (?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        auto bindText = [insert](int column, const QString& text) {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(insert, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        };
        for (int i = 0; i < rows; ++i) {
            // Income and expense in cash; every fifth row a deposit into or a
            // withdrawal from one of the accounts.
            const bool income = i % 2 == 0;
            const bool transfer = i % 10 < 2;
            bindText(1, core::newRecordId());
            bindText(2, QStringLiteral("科目%1").arg(i % 50));
            bindText(3, platform::shortDate(QDate(2024, 1, 1).addDays(i % 366)));
            sqlite3_bind_double(insert, 4, income ? 100.0 + i % 700 : -(10.0 + i % 300));
            bindText(5, income ? QString() : (transfer ? "取款" : "日常"));
            bindText(6, income ? (transfer ? "存款" : "工资") : QString());
            bindText(7, QStringLiteral("备注"));
            bindText(8, transfer ? QStringLiteral("B%1").arg((i / 10) % kAccounts)
                                 : QStringLiteral("现金账户"));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }

    // Login through the bootstrap, then the main window, shown.
    std::unique_ptr<core::TFormMain> login() const {
        QString role;
        core::OpenDatabaseAndLogin(connStr, "tesmora", "581427", role);
        auto form = core::OpenMainForm(connStr, role, path, "tesmora", "581427",
                                       &records::CreateRecordHooks);
        form->show();
        return form;
    }
};

// Made once per size; removed at exit, as the larger one is big.
struct MoneyBooks {
    std::map<int, std::unique_ptr<MoneyBook>> bySize;
};

const MoneyBook& book(int rows) {
    std::unique_ptr<MoneyBook>& b = SharedFixtures::get<MoneyBooks>().bySize[rows];
    if (!b)
        b = std::make_unique<MoneyBook>(rows);
    return *b;
}

platform::widgets::TreeNode* nodeNamed(platform::widgets::DCTree* tree, const QString& text) {
    for (platform::widgets::TreeNode* n = tree->firstRoot(); n; n = n->nextInTree())
        if (n->text() == text)
            return n;
    return nullptr;
}

void BM_SelectYearNode(benchmark::State& state) {
    const int rows = int(state.range(0));
    auto form = book(rows).login();
    form->controls().CnCalendar->SetCalendarDate(kCalendarDate);
    platform::widgets::DCTree* tree = form->controls().TreeCorvel;
    platform::widgets::TreeNode* year = nodeNamed(tree, QStringLiteral("本年账目"));
    platform::widgets::TreeNode* today = nodeNamed(tree, QStringLiteral("今日账目"));
    sqlite3* db = form->workspace().ADOConnection.handle();
    const QString bare = platform::db::dialect::translate(kYearRows);
    bool measuring = false;
    runPairedWithSetup(
        state,
        [&] {
            // Away from the year node, so that selecting it is a change.
            if (!measuring)
                tree->setSelectedNode(today);
            measuring = !measuring;
        },
        [&] { tree->setSelectedNode(year); }, [&] { stepAll(db, bare); });
    if (form->workspace().rsCorvel.recordCount() != rows)
        state.SkipWithError("the year node shows other rows");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SelectYearNode)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The larger book's login against the smaller one's, in every iteration:
// `ratio` is how much ten times the rows costs.
void BM_LoginToMainWindow(benchmark::State& state) {
    const MoneyBook& larger = book(1000000);
    const MoneyBook& smaller = book(100000);
    runPaired(
        state, [&] { benchmark::DoNotOptimize(larger.login().get()); },
        [&] { benchmark::DoNotOptimize(smaller.login().get()); });
}
BENCHMARK(BM_LoginToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
