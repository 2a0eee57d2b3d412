#pragma once

#include <functional>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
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
    // Switches off the events' offer to extend a bonus for a video, kExtendOffDelay after the
    // simple version is activated (the scene wires it: the events live above this folder).
    std::function<void()> turnOffBonusExtension;
    std::vector<engine::Node*> lockableCells;
    bool activated = false;

    void Start() override;
    void Activate();
    void ShowTop();

    // True once the device has been switched to the simple version.
    static bool Sticky(engine::Scene& scene);
};
