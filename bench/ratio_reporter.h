#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Keeps each run's time so the ratios to the floors measured in the same
// run can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

inline void printRatio(const RatioReporter& r, const char* what, const char* ours,
                       const char* floor) {
    const auto a = r.times.find(ours), b = r.times.find(floor);
    if (a != r.times.end() && b != r.times.end() && b->second > 0)
        std::printf("%s: ours / floor = %.2f\n", what, a->second / b->second);
}
