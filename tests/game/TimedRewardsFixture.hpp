#pragma once

#include "GameFixture.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "platform/Display.hpp"
#include "platform/SettableClock.hpp"
#include "scenes/GameScene.hpp"

// The whole game scene with a settable wall clock and simulated videos. A second fixture built on
// the same store and clock is the next launch of the game.
// What the host hands the scene, in a base listed before GameFixture: like a host's, it outlives
// the scene, whose components still reach it as they go.
struct TimedRewardsHost {
    platform::Display display = platform::Display::Phone();
    platform::SimulatedAdProvider ads{/*realTime=*/false};
    platform::RecordingAnalytics analytics;
    platform::SettableClock ownClock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
};

struct TimedRewardsFixture : TimedRewardsHost, GameFixture {
    platform::SettableClock& clock;

    explicit TimedRewardsFixture(platform::MemoryPrefs* sharedPrefs = nullptr, platform::SettableClock* sharedClock = nullptr)
        : clock(sharedClock ? *sharedClock : ownClock) {
        services.display = &display;
        services.ads = &ads;
        services.analytics = &analytics;
        services.clock = &clock;
        if (sharedPrefs) services.prefs = sharedPrefs;
        scenes::BuildGameScene(scene);
        Frames(1);
    }

    // No timed box drops: the board keeps its free cells for the rewards under test.
    void StopBoxDrops() { scene.Get<Clicker>()->enabled = false; }

    template <typename T>
    T& Get() { return *scene.Get<T>(); }
    GameManager& wallet() { return Get<GameManager>(); }
    Cell& cell(int i) { return *scene.Get<Map>()->CellAt(i); }

    // Frames that also move the wall clock, as a running game does.
    void Play(double seconds) {
        const int n = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < n; ++i) {
            clock.AdvanceSeconds(kFrame);
            Frames(1);
        }
    }
    void Spawn(int level, int cellIndex) {
        Get<MinionsManager>().SpawnMinionExecute(cell(cellIndex), level, 0.f);
        Frames(1);
    }
    double ProductionPerPass() {
        double sum = 0;
        for (const Minion* m : scene.Get<Map>()->MinionsOnMap()) sum += m->GetProduceCoinsValue();
        return sum;
    }
};
