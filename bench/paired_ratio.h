#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Runs a measured piece and its floor one after the other in every
// iteration, so both see the same machine load. The benchmark's time is the
// measured piece's (register it with UseManualTime()); the counters give the
// floor's time and the ratio of the two.
template <class Measured, class Floor>
void runPaired(benchmark::State& state, Measured measured, Floor floor) {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    double measuredTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        measured();
        const auto middle = Clock::now();
        floor();
        const auto end = Clock::now();
        const double measuredSeconds = Seconds(middle - start).count();
        measuredTotal += measuredSeconds;
        floorTotal += Seconds(end - middle).count();
        state.SetIterationTime(measuredSeconds);
    }
    state.counters["floor_ms"] = floorTotal * 1000 / double(state.iterations());
    state.counters["ratio"] = floorTotal > 0 ? measuredTotal / floorTotal : 0;
}
