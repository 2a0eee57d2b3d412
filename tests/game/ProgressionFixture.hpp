#pragma once

#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "ads/AdsManager.hpp"
#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "core/Cell.hpp"
#include "core/Map.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "platform/Display.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradesManager.hpp"
#include "scenes/GameScene.hpp"

// What the host hands the scene, in a base listed before GameFixture: like a host's, it outlives
// the scene, whose components still reach it as they go.
struct ProgressionHost {
    platform::Display display = platform::Display::Phone();
    platform::SimulatedAdProvider ads{/*realTime=*/false};
    platform::InertAdProvider inert;
    platform::RecordingAnalytics analytics;
};

// The whole game scene with a simulated ad network (instant videos) and recorded analytics.
struct ProgressionFixture : ProgressionHost, GameFixture {

    explicit ProgressionFixture(bool simulateAds = true) {
        services.display = &display;
        // The cast gives both branches of the conditional one pointer type; two different provider
        // types alone would not compile. Passing false selects the inert provider.
        services.ads = simulateAds ? static_cast<platform::AdProvider*>(&ads) : &inert;
        services.analytics = &analytics;
        // The services have to be filled in before this call, and the frame after it gets the
        // components started.
        scenes::BuildGameScene(scene);
        Frames(1);
    }

    GameManager& wallet() { return *scene.Get<GameManager>(); }
    MinionsManager& minions() { return *scene.Get<MinionsManager>(); }
    Ads::AdsManager& adsManager() { return *scene.Get<Ads::AdsManager>(); }
    Levels::LevelsManager& levels() { return *scene.Get<Levels::LevelsManager>(); }
    Prestige::GoldPrestige& gold() { return *scene.Get<Prestige::GoldPrestige>(); }
    Prestige::StarsPrestige& stars() { return *scene.Get<Prestige::StarsPrestige>(); }
    Upgrades::UpgradesManager& upgrades() { return *scene.Get<Upgrades::UpgradesManager>(); }

    // Names of the events recorded since the last call; the ones named `name` with a result.
    std::vector<std::string> TakeEventNames() {
        std::vector<std::string> names;
        for (const auto& e : analytics.Take()) names.push_back(e.name);
        return names;
    }
    static std::string Param(const platform::AnalyticsEvent& e, const std::string& key) {
        for (const auto& [k, v] : e.params)
            if (k == key) {
                if (auto* s = std::get_if<std::string>(&v)) return *s;
                if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
            }
        return "<none>";
    }
    // Counts cells that hold at least one minion, so two minions in one cell add just one.
    int Minions() {
        int n = 0;
        for (const auto* cell : scene.Get<Map>()->Cells)
            n += !cell->Minions().empty();
        return n;
    }
};
