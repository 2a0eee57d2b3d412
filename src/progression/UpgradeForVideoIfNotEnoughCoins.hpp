#pragma once

#include "core/VideoType.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

// The out-of-money offer: when a coins purchase leaves the player short, offer the price of the
// next weapons level for a rewarded video, at most once per FrequencySec seconds.
class UpgradeForVideoIfNotEnoughCoins
    : public engine::SingletonBehaviour<UpgradeForVideoIfNotEnoughCoins> {
public:
    static constexpr Ads::VideoType kVideoType = Ads::VideoType::NotEnoughCoinsUpgrade;

    bool FeatureEnabled = false;
    float FrequencySec = 60;
    engine::Node* panel = nullptr;
    engine::Node* description = nullptr;
    engine::Node* rewardEffectText = nullptr;
    float timer = 0;
    bool readyToShow = true;
    double reward = 0;

    void Awake() override;
    void Update() override;
    void NotEnoughCoins(double notEnoughCoinsToUpgrade);
    void OnClick_WatchVideo();
    void OnVideoWatched();
    void OnCloseUpgradesPanel();
    bool IsPanelActive() const;
};

}  // namespace Upgrades
