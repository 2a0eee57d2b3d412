#pragma once

#include <optional>

#include "engine/SingletonBehaviour.hpp"

// Values the configuration sets for features that are not in this scene yet (the banner, the
// flying item, the timed double production, the player level, the upgrade prestige, the A/B
// cohort share). It binds their keys for them; each
// feature reads its own fields when it starts; an empty field was not configured and the feature
// keeps its scene value. A feature that lands binds its keys itself and leaves this list.
class FeatureConfig : public engine::SingletonBehaviour<FeatureConfig> {
public:
    void Awake() override;

    std::optional<bool> bannerEnabled;
    std::optional<bool> playerLevelEnabled;
    std::optional<int> doubleProductionMinutes;
    std::optional<bool> flyingItemEnabled;
    std::optional<float> flyingItemFrequency, flyingItemSpeed;
    std::optional<float> xpToLevelUpFactor;
    std::optional<bool> upgradesPrestigeEnabled;
    std::optional<int> abTestNewUsers;
};
