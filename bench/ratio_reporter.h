#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints each benchmark as usual and keeps its time, so that what is
// measured can be set against its floor from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* what, const std::string& measured, const std::string& floor) const {
        const auto a = times.find(measured), b = times.find(floor);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: ours / floor = %.2f\n", what, a->second / b->second);
    }

    std::map<std::string, double> times;
};
