// Start of a fresh process to the login window shown, against a fresh
// process that shows an empty window. Each iteration starts this program
// again in one of its two child modes.
#include "bench_folder.h"
#include "core/application.h"
#include "core/form_login.h"
#include "core/product_texts.h"
#include "paired_ratio.h"
#include "records/record_behaviours.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const char* const kChildLogin = "--show-login";
const char* const kChildEmpty = "--show-empty";

// Shows the window and lets it paint once.
int showAndLeave(QWidget& window) {
    window.show();
    QApplication::processEvents();
    window.grab();
    return 0;
}

int runChild(int argc, char** argv, bool login) {
    QApplication app(argc, argv);
    if (!login) {
        QWidget empty;
        return showAndLeave(empty);
    }
    // What the program does before its login window shows.
    QApplication::setApplicationName(core::kApplicationTitle);
    core::UseChineseToolkit(app);
    core::TFormLogin form(QApplication::arguments().mid(0, 1), &records::CreateRecordHooks);
    return showAndLeave(form);
}

void startChild(const char* mode) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    child.waitForFinished(-1);
    if (child.exitCode() != 0)
        qFatal("child %s failed: %s", mode, child.readAllStandardError().constData());
}

void BM_StartToLoginWindow(benchmark::State& state) {
    runPaired(
        state, [] { startChild(kChildLogin); }, [] { startChild(kChildEmpty); });
    // The work is in the children: this thread only waits.
    state.counters.erase("cpu_ratio");
}
BENCHMARK(BM_StartToLoginWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kChildLogin) == 0 || std::strcmp(argv[i], kChildEmpty) == 0)
            return runChild(argc, argv, std::strcmp(argv[i], kChildLogin) == 0);
    const BenchFolder temporary;
    // The children read and write their settings in a folder of their own.
    QTemporaryDir home;
    qputenv("TESMORA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
