#pragma once

#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class ExtendBonusForVideo;
}

// The simple version: a reduced top bar with three upgrade buttons and round boosters instead of
// bonus boxes, in its own game scene "Main_SimpleVersion". Once switched on ("SimpleVersion" =
// 1 in the preferences) it stays on.
class SimpleVersion : public engine::SingletonBehaviour<SimpleVersion> {
public:
    static constexpr const char* kKey = "SimpleVersion";
    static constexpr const char* kSceneName = "Main_SimpleVersion";
    static constexpr double kExtendOffDelay = 3;

    bool Enabled = true;
    engine::Node* level = nullptr;
    engine::Node* topCoins = nullptr;
    engine::Node* x2CoinsBoost = nullptr;
    engine::Node* collectionButton = nullptr;
    engine::Node* upgradeButton = nullptr;
    engine::Node* upgradeDetails = nullptr;
    engine::Node* speedButton = nullptr;
    engine::Node* speedDetails = nullptr;
    engine::Node* profitButton = nullptr;
    engine::Node* profitDetails = nullptr;
    engine::Node* settingsButton = nullptr;
    engine::Node* topBar = nullptr;
    Tickets::ExtendBonusForVideo* extendBonus = nullptr;
    std::vector<engine::Node*> lockableCells;
    bool activated = false;

    void Start() override;
    void Activate();
    void ShowTop();

    // True once the device has been switched to the simple version.
    static bool Sticky(engine::Scene& scene);
};
