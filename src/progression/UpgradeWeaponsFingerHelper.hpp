#pragma once

#include "engine/Handles.hpp"
#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

// Simple version: a hand points at the weapons buy button when the upgrade has been affordable
// for 30 s without being bought.
class UpgradeWeaponsFingerHelper : public engine::Component {
public:
    static constexpr double kShowDelay = 30.0;

    engine::Node* finger = nullptr;
    bool featureEnabled = false;
    bool canShowFinger = false;  // a finger is pending

    void OnUpgradeAvailable();
    void OnUpgrade();

private:
    engine::CallHandle _pending;
};

}  // namespace Upgrades
