#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class UpgradeUIItem;

// Free levels of one upgrade for a rewarded video.
class SuperUpgrade : public engine::SingletonBehaviour<SuperUpgrade> {
public:
    static constexpr int kVideoType = 18;  // the rewarded-video purpose "SuperUpgrade"

    int Frequency = 5;  // set by the remote configuration; no rule reads it
    int Chance = 50;    // the same
    int Power = 10;
    engine::Node* reward = nullptr;  // the reward panel
    engine::Node* iconImage = nullptr;
    engine::Node* rewardText = nullptr;

    // The levels granted: Power, or what is left below the top level.
    int LevelsFor(const UpgradeUIItem& row) const;
    void ShowRewardOnVideoWatched(UpgradeUIItem& row);
    void OnClick_GetReward();
    void Awake() override;
};

}  // namespace Upgrades
