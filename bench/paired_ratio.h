#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

// Runs a measured piece and its floor one after the other in every
// iteration, so both see the same machine load. The benchmark's time is the
// measured piece's wall time (register it with UseManualTime()); the
// counters give the floor's wall time, the ratio of the two, and the ratio
// of their processor times, which a busy machine disturbs less (but which
// leaves out waiting, as for a disk).
// `setup` runs before each of the two pieces and counts in neither time: for
// pieces that use up what they measure, as a delete does.
template <class Setup, class Measured, class Floor>
void runPairedWithSetup(benchmark::State& state, Setup setup, Measured measured, Floor floor) {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    auto processorSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    double measuredTotal = 0;
    double floorTotal = 0;
    double measuredProcessor = 0;
    double floorProcessor = 0;
    for (auto _ : state) {
        setup();
        const auto start = Clock::now();
        const double startProcessor = processorSeconds();
        measured();
        const auto middle = Clock::now();
        const double middleProcessor = processorSeconds();
        setup();
        const auto floorStart = Clock::now();
        const double floorStartProcessor = processorSeconds();
        floor();
        const auto end = Clock::now();
        const double endProcessor = processorSeconds();
        const double measuredSeconds = Seconds(middle - start).count();
        measuredTotal += measuredSeconds;
        floorTotal += Seconds(end - floorStart).count();
        measuredProcessor += middleProcessor - startProcessor;
        floorProcessor += endProcessor - floorStartProcessor;
        state.SetIterationTime(measuredSeconds);
    }
    state.counters["floor_ms"] = floorTotal * 1000 / double(state.iterations());
    state.counters["ratio"] = floorTotal > 0 ? measuredTotal / floorTotal : 0;
    state.counters["cpu_ratio"] = floorProcessor > 0 ? measuredProcessor / floorProcessor : 0;
}

template <class Measured, class Floor>
void runPaired(benchmark::State& state, Measured measured, Floor floor) {
    runPairedWithSetup(
        state, [] {}, measured, floor);
}
