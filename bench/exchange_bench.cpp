// Diary exchange at scale: 365 and 3,650 RTF day files of 2 KB imported
// through the File menu, against committing each file bare into a fresh data
// file (its real floor: every imported file is a durable transaction of its
// own) and against reading the same files bare; and as many days exported the
// same way, against writing the same files the same safe way (QSaveFile,
// synced). Each floor runs beside the program in every iteration. The cost
// per day stays the same when the diary grows tenfold.
#include "bench_main.h"
#include "controls/qel_tab_bar.h"
#include "core/bootstrap.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "paired_ratio.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/locale.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_behaviours.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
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

// The RTF day files to import, written once; the first `days` of them are
// imported.
struct DayFiles {
    QTemporaryDir dir;
    QStringList paths;

    DayFiles() {
        for (int d = 0; d < kDecade; ++d) {
            QTextDocument doc;
            doc.setPlainText(dayText(d));
            paths << dir.filePath(platform::shortDate(kFirstDay.addDays(d)) + ".rtf");
            QFile f(paths.last());
            f.open(QIODevice::WriteOnly);
            f.write(platform::richtext::RtfWriter::write(doc));
        }
    }
};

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

// A fresh data file with a table for the days, open.
struct BareDataFile {
    QTemporaryDir dir;
    platform::db::Connection c;

    BareDataFile() {
        const QString path = dir.filePath("底.qvz");
        QFile(path).open(QIODevice::WriteOnly);
        c.setConnectionString(platform::db::ConnectionString::build(path, "qmtrkvyn7306"));
        c.open();
        c.execute("create table days (content blob)");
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

// The milliseconds one day of the program took, over every iteration.
void reportPerDay(benchmark::State& state, double milliseconds, int days) {
    state.counters["ms_per_day"] = milliseconds / (double(state.iterations()) * days);
    state.SetItemsProcessed(state.iterations() * days);
}

double millisecondsOf(const std::function<void()>& piece) {
    QElapsedTimer timer;
    timer.start();
    piece();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The import into a fresh data file; its floors: the same files committed
// bare, each in a transaction of its own, into a fresh data file (`floor_ms`,
// `ratio`), and read bare (`reads_ms`, `reads_ratio`).
void importDays(benchmark::State& state) {
    const int days = int(state.range(0));
    const QStringList paths = SharedFixtures::get<DayFiles>().paths.mid(0, days);
    std::unique_ptr<Window> window;
    std::unique_ptr<BareDataFile> bare;
    double milliseconds = 0;
    runPairedFloors(
        state,
        {"import",
         [&] {
             milliseconds += millisecondsOf([&] {
                 if (!run(*window->form, window->form->controls().MenuFileBatchInputDiary, paths,
                          QStringLiteral("另有0篇日记导入失败")))
                     state.SkipWithError("the import failed");
             });
         },
         [&] {
             bare.reset();
             window = std::make_unique<Window>(0);
         }},
        {{"commits",
          [&] {
              for (const QString& file : paths) {
                  platform::db::Transaction t(bare->c);
                  bare->c.execute("insert into days (content) values (?)", {readAll(file)});
                  t.commit();
              }
          },
          [&] {
              window.reset();
              bare = std::make_unique<BareDataFile>();
          }},
         {"reads", [&] {
              for (const QString& path : paths)
                  benchmark::DoNotOptimize(readAll(path));
          }}});
    reportPerDay(state, milliseconds, days);
}

// The window with the days.
struct ExportWindows {
    std::map<int, std::unique_ptr<Window>> byDays;

    Window& of(int days) {
        std::unique_ptr<Window>& w = byDays[days];
        if (!w)
            w = std::make_unique<Window>(days);
        return *w;
    }
};

// Every year of the diary, one export each, as a person would do it.
bool exportEveryYear(core::TFormMain& form, const QString& folder) {
    platform::widgets::DCTree* tree = form.controls().TreeDiary;
    for (int i = 1; i < tree->topLevelItemCount(); ++i) {
        tree->setSelectedNode(tree->rootAt(i));
        if (!run(form, form.controls().MenuFileBatchOutputDiary, folder,
                 QStringLiteral("成功导出")))
            return false;
    }
    return true;
}

// The export into a fresh folder; its floor: the files it wrote, written
// again the same way, each through QSaveFile (synced before it replaces its
// name), into a fresh folder.
void exportDays(benchmark::State& state) {
    const int days = int(state.range(0));
    core::TFormMain& form = *SharedFixtures::get<ExportWindows>().of(days).form;
    QList<QPair<QString, QByteArray>> files;
    {
        QTemporaryDir first;
        exportEveryYear(form, first.path());
        const QDir written(first.path());
        for (const QString& name : written.entryList(QDir::Files))
            files.append({name, readAll(written.filePath(name))});
    }
    if (files.size() < days)
        state.SkipWithError("the export wrote too few files");
    std::unique_ptr<QTemporaryDir> out;
    const auto freshFolder = [&] {
        out.reset();
        out = std::make_unique<QTemporaryDir>();
    };
    double milliseconds = 0;
    runPairedFloors(state,
                    {"export",
                     [&] {
                         milliseconds += millisecondsOf([&] {
                             if (!exportEveryYear(form, out->path()))
                                 state.SkipWithError("the export failed");
                         });
                     },
                     freshFolder},
                    {{"synced_writes",
                      [&] {
                          const QDir target(out->path());
                          for (const auto& [name, bytes] : files) {
                              QSaveFile f(target.filePath(name));
                              f.open(QIODevice::WriteOnly);
                              f.write(bytes);
                              f.commit();
                          }
                      },
                      freshFolder}});
    reportPerDay(state, milliseconds, days);
    state.counters["files"] = double(files.size());
}

BENCHMARK(importDays)
    ->Arg(kYear)
    ->Arg(kDecade)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(exportDays)
    ->Arg(kYear)
    ->Arg(kDecade)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
