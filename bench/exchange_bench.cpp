// Diary exchange at scale: 365 and 3,650 day files of 2 KB imported through
// the File menu, and as many days exported the same way, against reading and
// writing the same files bare with QFile; the import also against committing
// each file bare. The cost per day stays the same when the diary grows
// tenfold.
#include "bench_main.h"
#include "controls/qel_tab_bar.h"
#include "core/bootstrap.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/locale.h"
#include "platform/richtext/native_format.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kYear = 365;
constexpr int kDecade = 3650;
constexpr int kFileBytes = 2048;
const QDate kFirstDay(2015, 1, 1);

// About 2 KB of Chinese text in UTF-8, different for every day.
QString dayText(int day) {
    QString text = QStringLiteral("第%1天的日记。").arg(day);
    while (text.toUtf8().size() < kFileBytes - 60)
        text += QStringLiteral("今天天气晴朗，去公园散步，看到很多花开了。");
    return text;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The day files to import, written once; the first `days` of them are
// imported.
struct DayFiles {
    QTemporaryDir dir;
    QStringList paths;

    DayFiles() {
        for (int d = 0; d < kDecade; ++d) {
            paths << dir.filePath(platform::shortDate(kFirstDay.addDays(d)) + ".txt");
            writeAll(paths.last(), dayText(d).toUtf8());
        }
    }
};

const DayFiles& dayFiles() {
    static DayFiles* files = new DayFiles;
    return *files;
}

// A fresh data file whose diary holds one day, or `days` days of about
// 2 KB each; its main window open on the diary section.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<core::TFormMain> form;

    explicit Window(int days) {
        qputenv("TESMORA_HOME", dir.path().toUtf8());
        const QString path = dir.filePath("交换.qvz");
        QFile(path).open(QIODevice::WriteOnly);
        const QString connStr = platform::db::ConnectionString::build(path, "qmtrkvyn7306");
        QString role;
        core::OpenDatabaseAndLogin(connStr, "tesmora", "581427", role);
        {
            platform::db::Connection c;
            c.setConnectionString(connStr);
            c.open();
            platform::db::Transaction t(c);
            c.execute("insert into my_diary_tesmora (inputdate,weather,username) values "
                      "('2000-01-01','6','tesmora')");
            for (int d = 0; d < days; ++d) {
                QTextDocument doc;
                doc.setPlainText(dayText(d));
                c.execute("insert into my_diary_tesmora (inputdate,weather,username,content) "
                          "values (?,?,?,?)",
                          {platform::shortDate(kFirstDay.addDays(d)), "6", "tesmora",
                           platform::richtext::NativeFormat::save(doc)});
            }
            t.commit();
        }
        form = core::OpenMainForm(connStr, role, path, "tesmora", "581427",
                                  &records::CreateRecordHooks);
        form->show();
        form->controls().TabBar->SetActiveSection(form->controls().TabBarDiary);
    }
};

// Runs the menu item with its dialog answered by `choice`; false when the
// status line does not end as `result` says.
bool run(core::TFormMain& form, QAction* action, const QVariant& choice, const QString& result) {
    platform::ui::ScriptedResponder responder;
    responder.answer(choice);
    platform::ui::Dialogs::setResponder(&responder);
    action->trigger();
    platform::ui::Dialogs::setResponder(nullptr);
    return form.controls().StatusBar->text().contains(result);
}

// The milliseconds one day took, over every iteration.
void reportPerDay(benchmark::State& state, double milliseconds, int days) {
    state.counters["ms_per_day"] = milliseconds / (double(state.iterations()) * days);
    state.SetItemsProcessed(state.iterations() * days);
}

void importDays(benchmark::State& state) {
    const int days = int(state.range(0));
    const QStringList paths = dayFiles().paths.mid(0, days);
    double milliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(0);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (!run(*window->form, window->form->controls().MenuFileBatchInputDiary, paths,
                 QStringLiteral("另有0篇日记导入失败")))
            state.SkipWithError("the import failed");
        milliseconds += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    reportPerDay(state, milliseconds, days);
}

void readDaysBare(benchmark::State& state) {
    const int days = int(state.range(0));
    const QStringList paths = dayFiles().paths.mid(0, days);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        for (const QString& path : paths)
            benchmark::DoNotOptimize(readAll(path));
    reportPerDay(state, double(timer.nsecsElapsed()) / 1e6, days);
}

// The files read bare, each stored as a row in a transaction of its own in
// a fresh data file: what committing one file costs at the least, most of
// it in waiting for the disk.
void commitDaysBare(benchmark::State& state) {
    const int days = int(state.range(0));
    const QStringList paths = dayFiles().paths.mid(0, days);
    QTemporaryDir dir;
    const QString path = dir.filePath("底.qvz");
    QFile(path).open(QIODevice::WriteOnly);
    platform::db::Connection c;
    c.setConnectionString(platform::db::ConnectionString::build(path, "qmtrkvyn7306"));
    c.open();
    c.execute("create table days (content blob)");
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        for (const QString& file : paths) {
            platform::db::Transaction t(c);
            c.execute("insert into days (content) values (?)", {readAll(file)});
            t.commit();
        }
    reportPerDay(state, double(timer.nsecsElapsed()) / 1e6, days);
}

// The window with the days, and the folder the export writes to.
struct Exported {
    explicit Exported(int days) : window(days) {}
    Window window;
    QTemporaryDir out;
};

Exported& exported(int days) {
    static std::map<int, Exported*> windows;
    Exported*& e = windows[days];
    if (!e)
        e = new Exported(days);
    return *e;
}

// Every year of the diary, one export each, as a person would do it.
void exportDays(benchmark::State& state) {
    const int days = int(state.range(0));
    Exported& e = exported(days);
    core::TFormMain& form = *e.window.form;
    platform::widgets::DCTree* tree = form.controls().TreeDiary;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (int i = 1; i < tree->topLevelItemCount(); ++i) {
            tree->setSelectedNode(tree->rootAt(i));
            if (!run(form, form.controls().MenuFileBatchOutputDiary, e.out.path(),
                     QStringLiteral("成功导出")))
                state.SkipWithError("the export failed");
        }
    }
    reportPerDay(state, double(timer.nsecsElapsed()) / 1e6, days);
}

// The files the export wrote, written again with nothing in between.
void writeDaysBare(benchmark::State& state) {
    const int days = int(state.range(0));
    QList<QPair<QString, QByteArray>> files;
    const QDir written(exported(days).out.path());
    for (const QString& name : written.entryList(QDir::Files))
        files.append({name, readAll(written.filePath(name))});
    if (files.size() < days)
        state.SkipWithError("run exportDays first");
    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        for (const auto& [name, bytes] : files)
            writeAll(QDir(out.path()).filePath(name), bytes);
    reportPerDay(state, double(timer.nsecsElapsed()) / 1e6, days);
}

BENCHMARK(importDays)->Arg(kYear)->Arg(kDecade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readDaysBare)->Arg(kYear)->Arg(kDecade)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(commitDaysBare)->Arg(kYear)->Arg(kDecade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(exportDays)->Arg(kYear)->Arg(kDecade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(writeDaysBare)->Arg(kYear)->Arg(kDecade)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv,
                         {{"import 365 diary days of 2 KB", "importDays/365/iterations:1",
                           "readDaysBare/365/iterations:10"},
                          {"import 3650 diary days of 2 KB", "importDays/3650/iterations:1",
                           "readDaysBare/3650/iterations:10"},
                          {"import 365 diary days, against committing each file bare",
                           "importDays/365/iterations:1", "commitDaysBare/365/iterations:1"},
                          {"import 3650 diary days, against committing each file bare",
                           "importDays/3650/iterations:1", "commitDaysBare/3650/iterations:1"},
                          {"export 365 diary days", "exportDays/365/iterations:1",
                           "writeDaysBare/365/iterations:10"},
                          {"export 3650 diary days", "exportDays/3650/iterations:1",
                           "writeDaysBare/3650/iterations:10"}});
}
