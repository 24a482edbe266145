// The plan chart of 20,000 plans, built and first painted from the chart
// button, against the same rows stepped bare through sqlite3; a bar dragged,
// against the status line's statements stepped bare and the rows in view
// painted bare, as a drag shows them; the money pie
// of a year over 100,000 money rows, against the same aggregate stepped
// directly through sqlite3.
#include "bench_data_file.h"
#include "bench_main.h"
#include "controls/cn_calendar.h"
#include "controls/kvx_dyna_buton.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "core/record_ids.h"
#include "paired_ratio.h"
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/chart_button.h"
#include "records/pie_statistics.h"
#include "records/plan_gantt_chart.h"
#include "records/plan_subtree.h"
#include "records/record_behaviours.h"
#include "step_all.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <functional>

namespace {

struct ChartWindow : BenchDataFile {
    std::unique_ptr<core::TFormMain> form;
    platform::ui::ScriptedResponder dialogs;

    ChartWindow() : BenchDataFile(QStringLiteral("统计图.qvz")) {
        {
            platform::db::Connection c;
            open(c);
            platform::db::Transaction t(c);
            // 20,000 plans: 200 top-level plans, each a chain of 99 sub-plans.
            for (int top = 0; top < 200; ++top) {
                QString parent = QStringLiteral("01");
                for (int depth = 0; depth < 100; ++depth) {
                    const QString id = core::newRecordId();
                    const QDate begin = QDate(2024, 1, 1).addDays((top * 7 + depth) % 300);
                    c.execute("insert into my_plan (id,parentid,project,person,datebegin,dateend,"
                              "status,persondays) values (?,?,?,?,?,?,?,?)",
                              {id, parent, QStringLiteral("计划%1-%2").arg(top).arg(depth), "张三",
                               platform::shortDate(begin),
                               platform::shortDate(begin.addDays(5 + depth % 40)), "F", 1});
                    parent = id;
                }
            }
            for (int i = 0; i < 100000; ++i)
                c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,"
                          "categoryin,note,accountid) values (?,?,?,?,?,?,?,?)",
                          {core::newRecordId(), QStringLiteral("科目%1").arg(i % 50),
                           platform::shortDate(QDate(2024, 1, 1).addDays(i % 366)),
                           -(i * 1.25 + 0.01), i % 10 ? QStringLiteral("日常") : "取款", QString(),
                           QString(), QStringLiteral("现金账户")});
            t.commit();
        }
        form = core::OpenMainForm(connStr, "A", path, "tesmora", "581427",
                                  &records::CreateRecordHooks);
        form->resize(1024, 748);
        form->show();
        form->controls().CnCalendar->SetCalendarDate(QDate(2024, 6, 15));
        platform::ui::Dialogs::setResponder(&dialogs);
    }
    ~ChartWindow() { platform::ui::Dialogs::setResponder(nullptr); }

    records::RecordBehaviours& records() {
        return dynamic_cast<records::RecordBehaviours&>(form->records());
    }

    void select(const QString& text) {
        for (auto* n = form->controls().TreeCorvel->firstRoot(); n; n = n->nextInTree())
            if (n->text() == text) {
                form->controls().TreeCorvel->setSelectedNode(n);
                return;
            }
    }

    // What the chart's box shows of it.
    QRect inView() {
        records::PlanGanttChart& chart = records().ganttChart();
        auto* box = form->controls().PanelGantt->findChild<QScrollArea*>();
        return QRect(0, 0, chart.width(), box->viewport()->height());
    }
};

ChartWindow& chartWindow() {
    return SharedFixtures::get<ChartWindow>();
}

// The plans of the chart, stepped through on the window's connection.
void walkPlansBare(ChartWindow& w) {
    stepAll(w.form->workspace().ADOConnection.handle(), "Select * From qs_plan Where " +
                                                            records::CollectSubPlanIds("01") +
                                                            " Order By project");
}

void BM_GanttBuildAndFirstPaint(benchmark::State& state) {
    ChartWindow& w = chartWindow();
    w.select(QStringLiteral("项目管理"));
    runPaired(
        state,
        [&] {
            w.records().chartButton().BtnGanttPieClick();
            benchmark::DoNotOptimize(w.records().ganttChart().grab(w.inView()));
        },
        [&] { walkPlansBare(w); });
    state.counters["bars"] = double(w.records().ganttChart().bars().size());
}
BENCHMARK(BM_GanttBuildAndFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The statement prepared, its one parameter bound, and every row stepped.
void stepWithId(sqlite3* db, const char* sql, const QByteArray& id,
                const std::function<void(sqlite3_stmt*)>& eachRow) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        readRow(stmt);
        eachRow(stmt);
    }
    sqlite3_finalize(stmt);
}

// What the status line reads when the current plan changes, the tree's node
// `start` selected: the plan path up the parent chain, one row a step, and
// the participants. The editing strip takes its fields from the rows already
// loaded; storing the dragged dates waits for the save button.
void planStatusBare(sqlite3* db, const QString& start) {
    QSet<QByteArray> seen;
    for (QByteArray id = start.toUtf8(); !id.isNull() && !seen.contains(id);) {
        seen.insert(id);
        QByteArray parent;
        stepWithId(
            db, "Select id,parentid,project From my_plan Where id=?", id, [&](sqlite3_stmt* row) {
                parent = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
            });
        id = parent;
    }
    stepWithId(db, "Select person From qs_project Where projectid=? Order By person",
               start.toUtf8(), [](sqlite3_stmt*) {});
}

// What a drag shows at the least: the rows in view painted onto an image of
// the view's size, each bar a rectangle and each project name elided at the
// right, with the dates of both axes.
void paintViewBare(records::PlanGanttChart& chart, const QRect& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(chart.font());
    const QFontMetrics metrics = chart.fontMetrics();
    for (int row = 0; row < chart.bars().size() && chart.rowRect(row).top() <= view.bottom();
         ++row) {
        painter.setBrush(Qt::blue);
        painter.drawRect(chart.barRect(row));
        const QRect label = chart.labelRect(row);
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(chart.bars()[row].label, Qt::ElideRight, label.width()));
    }
    for (auto axis : {records::PlanGanttChart::Axis::Top, records::PlanGanttChart::Axis::Bottom})
        for (const records::PlanGanttChart::AxisLabel& label : chart.axisLabels(axis))
            painter.drawText(label.rect, Qt::AlignCenter, label.text);
    benchmark::DoNotOptimize(image.constBits());
}

void BM_GanttDrag(benchmark::State& state) {
    ChartWindow& w = chartWindow();
    w.select(QStringLiteral("项目管理"));
    w.records().chartButton().BtnGanttPieClick();
    records::PlanGanttChart& chart = w.records().ganttChart();
    QApplication::processEvents();
    sqlite3* db = w.form->workspace().ADOConnection.handle();
    const platform::db::Query& plans = w.form->workspace().rsCorvel;
    const QString node = w.form->controls().TreeCorvel->selectedNode()->dataText();
    // A press on the plan already current changes no record and reads nothing.
    int current = plans.recNo();
    int row = 0;
    runPaired(
        state,
        [&] {
            const QPoint from = chart.barRect(row).center();
            mouse(&chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int step = 1; step <= 10; ++step)
                mouse(&chart, QEvent::MouseMove, from + QPoint(step * 3, 0), Qt::LeftButton);
            mouse(&chart, QEvent::MouseButtonRelease, from + QPoint(30, 0), Qt::NoButton);
            benchmark::DoNotOptimize(chart.grab(w.inView()));
            row = (row + 1) % 10;
        },
        [&] {
            if (plans.recNo() != current) {
                current = plans.recNo();
                planStatusBare(db, node);
            }
            paintViewBare(chart, w.inView());
        });
}
BENCHMARK(BM_GanttDrag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The pie's aggregate stepped bare, each value read as the type it holds.
void BM_MoneyPieOfAYear(benchmark::State& state) {
    ChartWindow& w = chartWindow();
    w.select(QStringLiteral("日常收支"));
    w.form->controls().RBtnMoneyOutYear->setChecked(true);
    records::PieStatistics& pies = w.records().pieStatistics();
    const QString sql = records::moneyPieQuery(records::MoneyPie::OutYear, std::nullopt,
                                               QDate(2024, 6, 15), QDate::currentDate())
                            .sql;
    sqlite3* db = w.form->workspace().ADOConnection.handle();
    runPaired(
        state, [&] { pies.ShowMoneyPie(); }, [&] { stepAll(db, sql); });
}
BENCHMARK(BM_MoneyPieOfAYear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
