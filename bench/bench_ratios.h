#pragma once

// The console report of a benchmark program that also prints how many times
// its floor each of our runs took.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // "what: ours / floor = r", when both ran.
    void printRatio(const char* what, const char* ours, const char* floor) const {
        const auto a = times.find(ours), b = times.find(floor);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: ours / floor = %.2f\n", what, a->second / b->second);
    }

    std::map<std::string, double> times;
};
