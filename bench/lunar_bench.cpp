/*
 * Times two conversions from controls::CnDate over every day from 1901-01-01 through 2050-12-31,
 * both together and each alone. The three benchmarks share one list of days that is built on first
 * use, before any timed loop begins. Each loop adds up the results and hands the sum to
 * DoNotOptimize so the calls are kept, and items processed counts converted days.
 */
#include "controls/cn_date.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <vector>

namespace {

const std::vector<QDate>& tableDays() {
    static const std::vector<QDate> days = [] {
        std::vector<QDate> all;
        // The loop stops once the year passes 2050. That gives 150 years with 37 leap years, or
        // 150 × 365 + 37 = 54,787 days.
        for (QDate d(1901, 1, 1); d.year() <= 2050; d = d.addDays(1))
            all.push_back(d);
        return all;
    }();
    return days;
}

// Every day of the tables through both conversions the month grid makes per cell.
void BM_ConvertEveryDay(benchmark::State& state) {
    const auto& days = tableDays();
    for (auto _ : state) {
        long sum = 0;
        for (const QDate& d : days)
            sum += controls::CnDate::LunarMonthDay(d) + controls::CnDate::SolarTermIndex(d);
        benchmark::DoNotOptimize(sum);
    }
    // Items processed is iterations × 54,787, so the reported rate is days converted per second.
    state.SetItemsProcessed(state.iterations() * long(days.size()));
}
BENCHMARK(BM_ConvertEveryDay)->Unit(benchmark::kMillisecond);

void BM_LunarMonthDay(benchmark::State& state) {
    const auto& days = tableDays();
    for (auto _ : state) {
        long sum = 0;
        for (const QDate& d : days)
            sum += controls::CnDate::LunarMonthDay(d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(days.size()));
}
BENCHMARK(BM_LunarMonthDay)->Unit(benchmark::kMillisecond);

void BM_SolarTermIndex(benchmark::State& state) {
    const auto& days = tableDays();
    for (auto _ : state) {
        long sum = 0;
        for (const QDate& d : days)
            sum += controls::CnDate::SolarTermIndex(d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(days.size()));
}
BENCHMARK(BM_SolarTermIndex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
