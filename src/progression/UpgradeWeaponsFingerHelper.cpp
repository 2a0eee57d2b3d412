/*
 * Shows the finger after a delay: repeated availability calls leave the first countdown running,
 * and a purchase cancels it and hides the finger.
 */
#include "progression/UpgradeWeaponsFingerHelper.hpp"

#include "engine/Node.hpp"

namespace Upgrades {

void UpgradeWeaponsFingerHelper::OnUpgradeAvailable() {
    if (!featureEnabled || canShowFinger) return;
    canShowFinger = true;
    _pending = Invoke(kShowDelay, [this] {
        if (canShowFinger && finger) finger->SetActive(true);
    });
}

void UpgradeWeaponsFingerHelper::OnUpgrade() {
    canShowFinger = false;
    CancelInvoke(_pending);
    if (finger) finger->SetActive(false);
}

}  // namespace Upgrades
