#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Node.hpp"

namespace Upgrades {

class ClickOnHold;

// Ends every hold when the finger lifts anywhere on the screen, so a finger that slid off a
// buy button before lifting still stops the repeat.
class ClickOnHoldHelper : public engine::Component {
public:
    static constexpr int kPrimaryPointer = 0;

    std::vector<engine::NodeId> clickOnHoldObjectsList;  // the buy buttons' nodes
    bool upgradeButtonWasPressed = false;

    void Update() override;
    void OnHoldDownUpgradeButton() {}  // a press needs no preparation here
    void Register(ClickOnHold& button);
};

}  // namespace Upgrades
