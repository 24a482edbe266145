// A 200 MB directory tree of mixed file sizes stored through the document
// store and saved back file by file, each against `cp -r` of the same tree
// (synced) in the same iteration, with the peak memory of each phase.
#include "core/bootstrap.h"
#include "core/document_store.h"
#include "core/form_main.h"
#include "core/open_main_form.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/ui/dialogs.h"
#include "records/record_behaviours.h"

#include "bench_main.h"
#include "paired_ratio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * kKilobyte;

void writeRandomFile(const QString& path, qint64 size, QRandomGenerator& random) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(kMegabyte, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
}

// Four 32 MB files, 40 of 1 MB and 1,000 of 1 to 64 KB, over three levels
// of Chinese-named folders: about 200 MB.
struct SourceTree {
    QTemporaryDir dir;
    QString top;
    qint64 bytes = 0;
    int files = 0;

    SourceTree() {
        top = dir.filePath(QStringLiteral("资料树"));
        QRandomGenerator random(20240515);
        auto add = [&](const QString& relative, qint64 size) {
            writeRandomFile(top + QLatin1Char('/') + relative, size, random);
            bytes += size;
            ++files;
        };
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("影像/大文件%1.bin").arg(i), 32 * kMegabyte);
        for (int i = 0; i < 40; ++i)
            add(QStringLiteral("文档/第%1组/文件%2.doc").arg(i % 4).arg(i), kMegabyte);
        for (int i = 0; i < 1000; ++i)
            add(QStringLiteral("记录/%1月/%2日/小文件%3.txt").arg(i % 12).arg(i % 5).arg(i),
                (1 + i % 64) * kKilobyte);
    }
};

SourceTree& source() {
    return SharedFixtures::get<SourceTree>();
}

// A logged-in main window over a data file of its own.
struct Store {
    QTemporaryDir dir;
    QString connStr;
    std::unique_ptr<core::TFormMain> form;

    Store() {
        qputenv("TESMORA_HOME", dir.path().toUtf8());
        const QString path = dir.filePath(QStringLiteral("文档库.qvz"));
        QFile(path).open(QIODevice::WriteOnly);
        connStr = platform::db::ConnectionString::build(path, QStringLiteral("qmtrkvyn7306"));
        QString role;
        core::OpenDatabaseAndLogin(connStr, QStringLiteral("tesmora"), QStringLiteral("581427"),
                                   role);
        form = core::OpenMainForm(connStr, role, path, QStringLiteral("tesmora"),
                                  QStringLiteral("581427"), &records::CreateRecordHooks);
    }
    core::DocumentStore& store() { return form->documentStore(); }
    platform::db::Connection& connection() { return form->workspace().ADOConnection; }
};

Store& store() {
    return SharedFixtures::get<Store>();
}

// The peak resident memory from here on: the kernel's high-water mark is
// reset, then read back when the phase is done.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The memory at the start of a phase and its peak: what the phase adds is
// the difference.
void report(benchmark::State& state, double startMegabytes) {
    // cp works in a child process: this thread only waits for it.
    state.counters.erase("cpu_ratio");
    state.SetBytesProcessed(state.iterations() * source().bytes);
    state.counters["files"] = source().files;
    state.counters["start_MB"] = startMegabytes;
    state.counters["peak_MB"] = peakMegabytes();
}

// The floor of both directions: `cp -r` of the same tree into a fresh
// folder, synced.
struct CopyWithCp {
    std::unique_ptr<QTemporaryDir> target;

    void fresh() {
        target.reset();
        target = std::make_unique<QTemporaryDir>();
    }
    void run() {
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source().top,
                                                 target->filePath(QStringLiteral("副本"))});
        QProcess::execute(QStringLiteral("sync"), {});
    }
};

void BM_UploadDirectory(benchmark::State& state) {
    source();
    Store& s = store();
    CopyWithCp cp;
    resetPeakMemory();
    const double start = peakMegabytes();
    runPairedFloors(state,
                    {"upload",
                     [&] {
                         s.store().UploadDirectory(QStringLiteral("06"), source().top,
                                                   QStringLiteral("TreeCorvel"));
                     },
                     [&] {
                         cp.target.reset();
                         s.connection().execute(QStringLiteral("delete from my_docx"));
                         s.connection().execute(QStringLiteral("delete from my_doct"));
                     }},
                    {{"cp", [&] { cp.run(); }, [&] { cp.fresh(); }}});
    report(state, start);
}
BENCHMARK(BM_UploadDirectory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_DownloadEveryFile(benchmark::State& state) {
    Store& s = store();
    QStringList ids;
    platform::db::Query q(s.connection());
    q.setSql(QStringLiteral("select id from my_docx"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        ids << q.field(0).asString();
    q.close();
    if (ids.isEmpty())
        state.SkipWithError("run BM_UploadDirectory first");
    CopyWithCp cp;
    std::unique_ptr<QTemporaryDir> target;
    platform::ui::ScriptedResponder answers;
    platform::ui::Dialogs::setResponder(&answers);
    resetPeakMemory();
    const double start = peakMegabytes();
    runPairedFloors(state,
                    {"download",
                     [&] {
                         for (const QString& id : ids)
                             s.store().DownloadFile(id);
                         QProcess::execute(QStringLiteral("sync"), {});
                     },
                     [&] {
                         cp.target.reset();
                         target = std::make_unique<QTemporaryDir>();
                         for (int i = 0; i < ids.size(); ++i)
                             answers.answer(target->filePath(QString::number(i)));
                     }},
                    {{"cp", [&] { cp.run(); },
                      [&] {
                          target.reset();
                          cp.fresh();
                      }}});
    platform::ui::Dialogs::setResponder(nullptr);
    target.reset();
    cp.target.reset();
    report(state, start);
}
BENCHMARK(BM_DownloadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
