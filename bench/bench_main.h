#pragma once

// The main of a benchmark program that needs the window system (offscreen):
// runs the benchmarks in a temporary folder of their own, and destroys the
// shared fixtures before the application, so nothing is left behind.

#include "bench_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runBenchmarks(int argc, char** argv) {
    const BenchFolder folder;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SharedFixtures::clear();
    benchmark::Shutdown();
    return 0;
}
