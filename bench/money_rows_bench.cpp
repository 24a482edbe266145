// 100,000 money rows of one year in the main window: the record cursor
// walked row by row with the window's after-scroll handlers following,
// against the same statement stepped through sqlite3; the finance summary of the year node, against
// the same sums stepped plainly through sqlite3 on the same file; and a
// search of the filter bar with two conditions, against its statement
// stepped plainly through sqlite3, both in every iteration.
#include "controls/cn_calendar.h"
#include "controls/combo_calendar.h"
#include "controls/kvx_dyna_buton.h"
#include "core/bootstrap.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/dialect.h"
#include "platform/locale.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench_main.h"
#include "paired_ratio.h"
#include "step_all.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

const QDate kCalendarDate(2024, 6, 15);
const QString kYearRows =
    QStringLiteral("Select * From my_Money Where Year(AtDate)=2024 Order By AtDate DESC");

struct MoneyWindow {
    QTemporaryDir dir;
    QString path;
    QString connStr;
    std::unique_ptr<core::TFormMain> form;

    MoneyWindow() {
        qputenv("TESMORA_HOME", dir.path().toUtf8());
        path = dir.filePath("账目.qvz");
        QFile(path).open(QIODevice::WriteOnly);
        connStr = platform::db::ConnectionString::build(path, "qmtrkvyn7306");
        QString role;
        core::OpenDatabaseAndLogin(connStr, "tesmora", "581427", role);
        fill();
        form = core::OpenMainForm(connStr, "A", path, "tesmora", "581427",
                                  &records::CreateRecordHooks);
        form->show();
        form->controls().CnCalendar->SetCalendarDate(kCalendarDate);
        platform::widgets::DCTree* tree = form->controls().TreeCorvel;
        for (platform::widgets::TreeNode* n = tree->firstRoot(); n; n = n->nextInTree())
            if (n->text() == QStringLiteral("本年账目"))
                tree->setSelectedNode(n);
    }

    // A year of income and expense, with deposits and withdrawals between
    // cash and ten term accounts.
    void fill() {
        platform::db::Connection c;
        c.setConnectionString(connStr);
        c.open();
        platform::db::Transaction t(c);
        for (int b = 0; b < 10; ++b)
            c.execute("insert into my_bank (id,account,type,name,dateinput,dateexpire,"
                      "interestrate,interesttaxrate) values (?,?,?,?,?,?,?,?)",
                      {QStringLiteral("B%1").arg(b), QStringLiteral("6222 %1").arg(b), "定期",
                       "张三", "2023-01-01", "2025-01-01", 2.5, 0.0});
        for (int i = 0; i < 100000; ++i) {
            const bool income = i % 2 == 0;
            const bool transfer = i % 10 < 2;
            const QString account =
                transfer ? QStringLiteral("B%1").arg((i / 10) % 10) : QStringLiteral("现金账户");
            c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,"
                      "note,accountid) values (?,?,?,?,?,?,?,?)",
                      {core::newRecordId(), QStringLiteral("科目%1").arg(i % 50),
                       platform::shortDate(QDate(2024, 1, 1).addDays(i % 366)),
                       income ? 100.0 + i % 700 : -(10.0 + i % 300),
                       income ? QString() : (transfer ? "取款" : "日常"),
                       income ? (transfer ? "存款" : "工资") : QString(), "备注", account});
        }
        t.commit();
    }
};

MoneyWindow& window() {
    return SharedFixtures::get<MoneyWindow>();
}

// The year's rows walked first to last by the record cursor, the window's
// after-scroll handlers following, against the same statement stepped
// through sqlite3 row by row.
void BM_CursorWalkThroughWindow(benchmark::State& state) {
    core::TFormMain& form = *window().form;
    platform::db::Query& rows = form.workspace().rsCorvel;
    sqlite3* db = form.workspace().ADOConnection.handle();
    const QByteArray bare = platform::db::dialect::translate(kYearRows).toUtf8();
    runPaired(
        state,
        [&] {
            int walked = 0;
            for (rows.first(); !rows.eof(); rows.next())
                ++walked;
            benchmark::DoNotOptimize(walked);
        },
        [&] { stepAll(db, bare); });
    state.counters["rows"] = rows.recordCount();
}
BENCHMARK(BM_CursorWalkThroughWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

// Every figure of the statement's rows, added up.
double sumOf(platform::db::Connection& c, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sum += sqlite3_column_double(stmt, i);
    sqlite3_finalize(stmt);
    return sum;
}

// The finance summary of the year node, against the same sums stepped
// plainly through sqlite3 on the same connection.
void BM_FinanceSummary(benchmark::State& state) {
    core::TFormMain& form = *window().form;
    platform::db::Connection& c = form.workspace().ADOConnection;
    runPaired(
        state, [&] { form.records().ShowFinanceSummary(); },
        [&] {
            const char* const income =
                "ifnull(CategoryOut,'')='' And CategoryIn<>'' And CategoryIn<>'存款'";
            const char* const expense = "CategoryOut<>'' And CategoryOut<>'取款'";
            const auto sum = [&c](const QString& sql) {
                return sumOf(c, sql.toUtf8().constData());
            };
            double figures = sum(QStringLiteral("Select exact_sum(Amount,4) From my_Money Where "
                                                "%1 And AtDate<='2024-06-15'")
                                     .arg(QLatin1String(income)));
            figures += sum(QStringLiteral("Select exact_sum(-Amount,4) From my_Money Where %1 And "
                                          "AtDate<='2024-06-15'")
                               .arg(QLatin1String(expense)));
            c.setDateParameter(QStringLiteral("2024-06-15"));
            figures += sumOf(c, "Select exact_sum(Amount,4), exact_sum(TotalRate,4) From qs_Bank");
            c.setDateParameter(QString());
            figures += sum(QStringLiteral("Select exact_sum(Amount,4) From my_Money Where "
                                          "Year(AtDate)=2024 And %1")
                               .arg(QLatin1String(income)));
            figures += sum(QStringLiteral("Select exact_sum(-Amount,4) From my_Money Where "
                                          "Year(AtDate)=2024 And %1")
                               .arg(QLatin1String(expense)));
            benchmark::DoNotOptimize(figures);
        });
}
BENCHMARK(BM_FinanceSummary)->Unit(benchmark::kMillisecond)->UseManualTime();

// "收支金额" 大于 100 和 "记账日期" 小于 2024-07-01, typed into the filter
// bar of the year node and searched with "过滤".
void filterTwoConditions(core::MainControls& bar) {
    bar.ComboBoxFieldName->setCurrentIndex(bar.ComboBoxFieldName->findText("收支金额"));
    bar.ComboBoxOperator->setCurrentIndex(1);
    bar.EditFieldValue->setText("100");
    bar.BtnAnd->click();
    bar.ComboBoxFieldName->setCurrentIndex(bar.ComboBoxFieldName->findText("记账日期"));
    bar.ComboBoxOperator->setCurrentIndex(2);
    bar.ComboCalendarFieldValue->setCalendarDate(QDate(2024, 7, 1));
    bar.BtnSeek->click();
}

const QString kFilterStatement =
    QStringLiteral("Select * From my_Money Where (Amount > 100 and AtDate < #2024-07-01#)");

void BM_FilterSearchAgainstPlainSqlite(benchmark::State& state) {
    core::TFormMain& form = *window().form;
    core::MainControls& bar = form.controls();
    platform::db::Query& rows = form.workspace().rsCorvel;
    const QByteArray plain = platform::db::dialect::translate(kFilterStatement).toUtf8();
    int stepped = 0;
    runPaired(
        state, [&] { filterTwoConditions(bar); },
        [&] { stepped = stepAll(form.workspace().ADOConnection.handle(), plain); });
    if (rows.sql() != kFilterStatement || rows.recordCount() != stepped)
        state.SkipWithError("the filter bar searched something else");
    state.counters["rows"] = stepped;
}
BENCHMARK(BM_FilterSearchAgainstPlainSqlite)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
