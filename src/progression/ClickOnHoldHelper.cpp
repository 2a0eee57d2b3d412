/*
 * Remembers buy buttons by node id and, when the primary pointer lifts after a click was made,
 * calls OnPointerUp on each; buttons not held ignore it. Looking ids up anew skips nodes that are
 * gone.
 */
#include "progression/ClickOnHoldHelper.hpp"

#include "engine/Scene.hpp"
#include "progression/ClickOnHold.hpp"

namespace Upgrades {

void ClickOnHoldHelper::Register(ClickOnHold& button) {
    button.clickOnHoldHelper = this;
    if (engine::Node* node = button.GetNode()) clickOnHoldObjectsList.push_back(node->Id());
}

void ClickOnHoldHelper::Update() {
    if (!upgradeButtonWasPressed) return;
    if (!GetScene().Events().PointerReleasedThisFrame(kPrimaryPointer)) return;
    upgradeButtonWasPressed = false;
    for (engine::NodeId id : clickOnHoldObjectsList) {
        engine::Node* node = GetScene().FindNode(id);
        if (!node || node->IsBeingDestroyed()) continue;
        if (auto* hold = node->GetComponent<ClickOnHold>()) hold->OnPointerUp();
    }
}

}  // namespace Upgrades
