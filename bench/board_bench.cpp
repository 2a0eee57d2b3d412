#include <benchmark/benchmark.h>

#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Display.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/SettableClock.hpp"
#include "platform/Services.hpp"
#include "events/special/DiscoBomb.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "scenes/GameScene.hpp"

namespace {

constexpr double kFrame = 1.0 / 40;

// The game scene on a phone with its outside world in memory.
struct BoardBench {
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::Display display = platform::Display::Phone();
    platform::SettableClock clock;
    platform::Services services;
    engine::Scene scene;

    BoardBench() : services(Make(log, prefs, audio, display, clock)), scene("Main", 1, services, 1) {
        scenes::BuildGameScene(scene);
        scene.Tick(kFrame);
    }
    static platform::Services Make(engine::Log& log, platform::Prefs& prefs, platform::Audio& audio,
                                   platform::Display& display, platform::Clock& clock) {
        platform::Services s;
        s.clock = &clock;
        s.log = &log;
        s.prefs = &prefs;
        s.audio = &audio;
        s.display = &display;
        return s;
    }
    void Frame() {
        clock.AdvanceSeconds(kFrame);
        scene.Tick(kFrame);
        audio.Advance(kFrame);
    }
    void Drain() {
        log.Take();
        audio.Take();
    }
};

// Drags one minion onto another of its level, if the board has such a pair: the whole drag
// (press, move, release) is delivered in one frame.
void MergeOnePair(BoardBench& b) {
    Map& map = *b.scene.Get<Map>();
    for (Cell* from : map.Cells) {
        auto* m = dynamic_cast<Minion*>(from->Item());
        if (!m) continue;
        for (Cell* to : map.Cells) {
            auto* other = to != from ? dynamic_cast<Minion*>(to->Item()) : nullptr;
            if (!other || other->Index != m->Index) continue;
            engine::Vec2 a = from->GetNode()->WorldRect().Center();
            engine::Vec2 c = to->GetNode()->WorldRect().Center();
            b.scene.Events().PointerDown(0, a);
            b.scene.Events().PointerMove(0, c);
            b.scene.Events().PointerUp(0, c);
            return;
        }
    }
}

// One frame with all 16 cells holding minions, the production pass, every cell's self-check,
// the drop timer running (restarted whenever the full board stops it), double production and the
// timed rewards counting.
void FrameWithAFullBoard(benchmark::State& state) {
    BoardBench b;
    auto& minions = *b.scene.Get<MinionsManager>();
    auto& map = *b.scene.Get<Map>();
    minions.LastUnlockedMinion = 15;  // every timed reward unlocked
    b.scene.Get<DoubleCoinsProduction>()->SetX2BoostLength(120);
    b.scene.Get<DoubleCoinsProduction>()->VideoWatchedCallback();
    // A disco bomb runs (game at double speed, its production factor, the rays) and a weapons
    // delivery waits for room on the full board.
    b.scene.Get<GameEvents::DiscoBombManager>()->StartEffect(1e9);
    b.scene.Get<GameEvents::WeaponBoxManager>()->ShowEffect();
    b.scene.Get<GameEvents::WeaponBoxManager>()->onVideoEffectClose();
    for (int i = 0; i < 16; ++i) minions.SpawnMinionExecute(*map.CellAt(i), i, 0.f);
    for (int i = 0; i < 40 * 3; ++i) b.Frame();  // landed, timer started
    auto& clicker = *b.scene.Get<Clicker>();
    long frames = 0;
    for (auto _ : state) {
        if (!clicker._isActivated) clicker.StartTimer();
        b.Frame();
        if (++frames % 4096 == 0) b.Drain();
    }
    state.counters["minions"] = static_cast<double>(map.MinionsOnMap().size());
}
BENCHMARK(FrameWithAFullBoard);

// One hour of play from an empty board: boxes drop, a bot merges a pair every 10 s, every minion
// produces every 2 s.
void SimulatedHour(benchmark::State& state) {
    double coins = 0;
    for (auto _ : state) {
        BoardBench b;
        for (int frame = 0; frame < 144000; ++frame) {
            if (frame % 400 == 0) MergeOnePair(b);
            b.Frame();
            if (frame % 4096 == 0) b.Drain();
        }
        coins = b.scene.Get<GameManager>()->TotalCoins;
    }
    state.counters["coins"] = coins;
}
BENCHMARK(SimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
