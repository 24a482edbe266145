// Diary exchange at scale: 3,650 day files of 2 KB imported through the
// File menu, and 3,650 days exported the same way, against reading and
// writing the same files bare with QFile.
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
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDays = 3650;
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

// The day files to import, written once.
struct DayFiles {
    QTemporaryDir dir;
    QStringList paths;

    DayFiles() {
        for (int d = 0; d < kDays; ++d) {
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

void importDays(benchmark::State& state) {
    const DayFiles& files = dayFiles();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(0);
        state.ResumeTiming();
        if (!run(*window->form, window->form->controls().MenuFileBatchInputDiary, files.paths,
                 QStringLiteral("另有0篇日记导入失败")))
            state.SkipWithError("the import failed");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}

void readDaysBare(benchmark::State& state) {
    const DayFiles& files = dayFiles();
    for (auto _ : state)
        for (const QString& path : files.paths)
            benchmark::DoNotOptimize(readAll(path));
    state.SetItemsProcessed(state.iterations() * kDays);
}

// The window with the days, and the folder the export writes to.
struct Exported {
    Window window{kDays};
    QTemporaryDir out;
};

Exported& exported() {
    static Exported* e = new Exported;
    return *e;
}

// Every year of the diary, one export each, as a person would do it.
void exportDays(benchmark::State& state) {
    Exported& e = exported();
    core::TFormMain& form = *e.window.form;
    platform::widgets::DCTree* tree = form.controls().TreeDiary;
    for (auto _ : state) {
        for (int i = 1; i < tree->topLevelItemCount(); ++i) {
            tree->setSelectedNode(tree->rootAt(i));
            if (!run(form, form.controls().MenuFileBatchOutputDiary, e.out.path(),
                     QStringLiteral("成功导出")))
                state.SkipWithError("the export failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}

// The files the export wrote, written again with nothing in between.
void writeDaysBare(benchmark::State& state) {
    QList<QPair<QString, QByteArray>> files;
    const QDir written(exported().out.path());
    for (const QString& name : written.entryList(QDir::Files))
        files.append({name, readAll(written.filePath(name))});
    if (files.size() < kDays)
        state.SkipWithError("run exportDays first");
    QTemporaryDir out;
    for (auto _ : state)
        for (const auto& [name, bytes] : files)
            writeAll(QDir(out.path()).filePath(name), bytes);
    state.SetItemsProcessed(state.iterations() * kDays);
}

BENCHMARK(importDays)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readDaysBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(exportDays)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(writeDaysBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(
        argc, argv,
        {{"import 3650 diary days of 2 KB", "importDays/iterations:1", "readDaysBare/iterations:3"},
         {"export 3650 diary days", "exportDays/iterations:1", "writeDaysBare/iterations:3"}});
}
