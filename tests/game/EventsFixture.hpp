#pragma once

#include <memory>
#include <string>

#include "core/Cell.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/GameEvents.hpp"
#include "events/MagnetMerge.hpp"
#include "events/TicketBoosters.hpp"
#include "events/Tickets.hpp"
#include "persistence/Config.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "platform/Display.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/SettableClock.hpp"
#include "scenes/GameScene.hpp"

// The whole game scene (classic or simple) with instant simulated videos, a settable wall clock,
// and preferences that outlive the scene: Restart() quits it and builds a fresh one on them.
struct EventsFixture {
    static constexpr double kFrame = 1.0 / 40.0;

    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::SettableClock clock;
    platform::Display display = platform::Display::Phone();
    platform::SimulatedAdProvider ads{/*realTime=*/false};
    platform::RecordingAnalytics analytics;
    platform::Services services;
    std::unique_ptr<engine::Scene> scene;
    std::string sceneName;

    explicit EventsFixture(std::string name = "Main") : sceneName(std::move(name)) {
        services.log = &log;
        services.prefs = &prefs;
        services.audio = &audio;
        services.clock = &clock;
        services.display = &display;
        services.ads = &ads;
        services.analytics = &analytics;
        Boot();
    }
    void Boot() {
        scene = std::make_unique<engine::Scene>(sceneName, sceneName == "Main" ? 1 : 2, services, 7);
        scenes::BuildGameScene(*scene);
        Frames(1);
    }
    void Restart() {
        scene->SendApplicationQuit();
        scene.reset();
        Boot();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceSeconds(kFrame);
            scene->Tick(kFrame);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    template <typename T>
    T& Get() {
        T* component = scene->Get<T>();
        if (!component) throw std::logic_error("the scene lacks a component the test needs");
        return *component;
    }
    Tickets::Tickets& tickets() { return Get<Tickets::Tickets>(); }
    Tickets::MagnetMerge& magnet() { return Get<Tickets::MagnetMerge>(); }
    GameEvents::BoxesSpawner& spawner() { return Get<GameEvents::BoxesSpawner>(); }
    Map& map() { return Get<Map>(); }

    // Places a minion at once (the placement shows on the next frame).
    void Spawn(int cell, int level) {
        Get<MinionsManager>().SpawnMinionExecute(*map().CellAt(cell), level, 0.f);
        Frames(2);
    }
    // Applies a document of DefaultValues over the built-in record; the simple-version switch
    // is off unless the test names it.
    bool Apply(const std::string& defaults) {
        std::string doc = R"({"DefaultValues": {"simple_version_enabled": "false")";
        if (!defaults.empty()) doc += ", " + defaults;
        doc += "}}";
        return Get<Config>().ApplyDocument(doc);
    }
    // The kinds of the bonus boxes on the board.
    std::vector<std::string> Boxes() {
        std::vector<std::string> kinds;
        for (Cell* cell : map().Cells)
            for (const auto& child : cell->GetNode()->Children())
                if (auto* box = child->GetComponent<GameEvents::GameEventObject>(); box && !box->IsRemoved())
                    kinds.emplace_back(box->ItemKind());
        return kinds;
    }
};
