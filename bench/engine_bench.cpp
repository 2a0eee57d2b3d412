/*
 * Measures what one scene tick costs with no routines, with 10,000 that resume and with 10,000
 * that only wait. Each benchmark builds its own scene and starts its routines before the timed
 * loop, so the loop holds nothing but ticks of 1/40 s.
 */
#include <benchmark/benchmark.h>

#include "engine/Component.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Services.hpp"

namespace {

struct Idle : engine::Component {};

// Member order matters: services keeps a pointer to log, and scene is built from services, so each
// must be constructed after the one it uses.
struct BenchScene {
    engine::Log log;
    platform::Services services;
    engine::Scene scene;
    BenchScene() : services(Make(log)), scene("bench", 1, services, 1) { scene.Begin(); }
    static platform::Services Make(engine::Log& log) {
        platform::Services s;
        s.log = &log;
        return s;
    }
};

void EmptyFrame(benchmark::State& state) {
    BenchScene b;
    for (auto _ : state) b.scene.Tick(1.0 / 40);
}
BENCHMARK(EmptyFrame);

engine::Routine Forever(long& resumes) {
    for (;;) {
        co_await engine::NextFrame();
        ++resumes;
    }
}

// Every routine resumes every frame: the worst case for the routine pass.
void FrameWithTenThousandRoutines(benchmark::State& state) {
    BenchScene b;
    auto& owner = b.scene.Add<Idle>();
    long resumes = 0;
    for (int i = 0; i < 10000; ++i) owner.StartRoutine(Forever(resumes));
    for (auto _ : state) b.scene.Tick(1.0 / 40);
    // Dividing by the frame count should give about 10,000; a much lower figure means routines
    // were not resumed.
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(resumes) / static_cast<double>(state.iterations()));
}
BENCHMARK(FrameWithTenThousandRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on game time that is far off: the pass only checks them.
void FrameWithTenThousandWaitingRoutines(benchmark::State& state) {
    BenchScene b;
    auto& owner = b.scene.Add<Idle>();
    // 1e9 s is 4e10 frames away, so no wait ends during the run.
    for (int i = 0; i < 10000; ++i)
        owner.StartRoutine([]() -> engine::Routine { co_await engine::WaitForSeconds(1e9); }());
    for (auto _ : state) b.scene.Tick(1.0 / 40);
}
BENCHMARK(FrameWithTenThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
