#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// A measured piece or a floor it is held against, named in the counters;
// `setup`, when given, runs before it and counts in no time (for pieces that
// use up what they measure, as a delete does, or need a fresh file).
struct PairedPiece {
    std::string name;
    std::function<void()> run;
    std::function<void()> setup = {};
};

// Runs a measured piece and its floors one after the other in every
// iteration, so all see the same machine load. The benchmark's time is the
// measured piece's wall time (register it with UseManualTime()); the
// counters give the first floor's wall time (floor_ms), the ratio of the two
// (ratio), and the ratio of their processor times (cpu_ratio), which a busy
// machine disturbs less (but which leaves out waiting, as for a disk). Any
// further floor adds <name>_ms and <name>_ratio.
inline void runPairedFloors(benchmark::State& state, const PairedPiece& measured,
                            const std::vector<PairedPiece>& floors) {
    using Clock = std::chrono::steady_clock;
    auto processorSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    struct Times {
        double wall = 0;
        double processor = 0;
    };
    // Adds the piece's wall and processor seconds to `times`; returns the wall.
    auto timed = [&](const PairedPiece& piece, Times& times) {
        if (piece.setup)
            piece.setup();
        const auto start = Clock::now();
        const double startProcessor = processorSeconds();
        piece.run();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        times.processor += processorSeconds() - startProcessor;
        times.wall += wall;
        return wall;
    };
    Times ours;
    std::vector<Times> floorTimes(floors.size());
    for (auto _ : state) {
        const double seconds = timed(measured, ours);
        for (size_t i = 0; i < floors.size(); ++i)
            timed(floors[i], floorTimes[i]);
        state.SetIterationTime(seconds);
    }
    const double iterations = double(state.iterations());
    for (size_t i = 0; i < floors.size(); ++i) {
        const Times& f = floorTimes[i];
        const std::string prefix = i == 0 ? "floor" : floors[i].name;
        state.counters[prefix + "_ms"] = f.wall * 1000 / iterations;
        state.counters[i == 0 ? "ratio" : prefix + "_ratio"] = f.wall > 0 ? ours.wall / f.wall : 0;
        if (i == 0)
            state.counters["cpu_ratio"] = f.processor > 0 ? ours.processor / f.processor : 0;
    }
}

// `setup` runs before each of the two pieces.
template <class Setup, class Measured, class Floor>
void runPairedWithSetup(benchmark::State& state, Setup setup, Measured measured, Floor floor) {
    runPairedFloors(state, {"measured", measured, setup}, {{"floor", floor, setup}});
}

template <class Measured, class Floor>
void runPaired(benchmark::State& state, Measured measured, Floor floor) {
    runPairedWithSetup(
        state, [] {}, measured, floor);
}
