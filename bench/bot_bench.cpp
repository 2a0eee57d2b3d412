// Balancing throughput: one-hour games of the greedy bot through the headless host, one host per
// thread, as `mergeworks-sim balance` plays them: a new player (tutorial, configuration download),
// no local NFT service, preferences in memory. The "service" variants start the local service and
// keep the preferences in SQLite for every game, as `bot` and `run` do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "Balance.hpp"

namespace {

sim::BatchOptions Batch(int games, int threads, double hours, bool service = false) {
    sim::BatchOptions b;
    b.game.host.newPlayerTutorial = true;
    b.game.host.downloadConfig = true;
    b.game.host.localService = service;
    b.game.host.memoryPrefs = !service;
    b.game.host.seed = 1;
    b.game.host.date = "2026-01-05T09:00:00Z";
    b.game.host.simulateAds = true;
    b.game.policy = "greedy";
    b.game.play = {hours, 60};
    b.configs = {{"default", "", ""}};
    b.runs = games;
    b.threads = threads;
    return b;
}

// Resident memory of the process in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Games per second with T threads, 4 games per thread: the scaling from 1 to 8 threads.
void GreedyHours(benchmark::State& state) {
    int threads = static_cast<int>(state.range(0));
    bool service = state.range(1) != 0;
    int games = 4 * threads;
    for (auto _ : state) benchmark::DoNotOptimize(sim::PlayBatch(Batch(games, threads, 1, service)));
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(GreedyHours)
    ->ArgNames({"threads", "service"})
    ->ArgsProduct({{1, 2, 4, 8}, {0}})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// How one game grows with the hours played.
void GreedyGameOfHours(benchmark::State& state) {
    double hours = static_cast<double>(state.range(0)) / 4;
    for (auto _ : state) benchmark::DoNotOptimize(sim::PlayBatch(Batch(1, 1, hours)));
    state.counters["hours"] = hours;
}
BENCHMARK(GreedyGameOfHours)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// Memory: eight games at once, the resident growth per game while they play.
void MemoryPerGame(benchmark::State& state) {
    for (auto _ : state) {
        double before = ResidentMiB();
        std::atomic<bool> done{false};
        double peak = before;
        std::thread watch([&] {
            while (!done) {
                peak = std::max(peak, ResidentMiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        sim::PlayBatch(Batch(8, 8, 0.5));
        done = true;
        watch.join();
        state.counters["MiB_per_game"] = (peak - before) / 8;
    }
}
BENCHMARK(MemoryPerGame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The goal: a thousand one-hour greedy games over every core.
void ThousandGreedyHours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sim::PlayBatch(Batch(1000, 0, 1)));
    state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(ThousandGreedyHours)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
