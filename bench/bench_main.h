#pragma once

// The main of a benchmark program that needs the window system (offscreen):
// runs the benchmarks, then prints how many times its floor each listed one
// took.

#include "bench_ratios.h"

#include <QApplication>

#include <initializer_list>

struct Ratio {
    const char* what;
    const char* ours;
    const char* floor;
};

inline int runBenchmarks(int argc, char** argv, std::initializer_list<Ratio> ratios = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios)
        reporter.printRatio(r.what, r.ours, r.floor);
    benchmark::Shutdown();
    return 0;
}
