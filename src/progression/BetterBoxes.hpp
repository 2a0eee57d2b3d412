#pragma once

#include "progression/UpgradeBase.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class UpgradeWeaponsFingerHelper;

// Kept for the scene's weapon icon; the upgrade tells it every new level and it shows nothing.
class BetterWeaponDisplayIcon : public engine::Component {
public:
    engine::Node* icon = nullptr;
    void OnUpgrade(int /*level*/) {}
};

// Weapons ("BETTER WEAPON DROP"): boxes hold minions of this level, and weaker minions on the
// board are raised to it.
class BetterBoxes : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeBetterBoxesLevel";
    static constexpr double kStartRaiseDelay = 0.1;
    static constexpr double kSecondRaiseDelay = 2.0;  // catches minions that were on their way

    BetterWeaponDisplayIcon* betterWeaponDisplayIcon = nullptr;
    engine::Node* simpleVersionLevelText = nullptr;
    UpgradeWeaponsFingerHelper* upgradeWeaponsFingerHelper = nullptr;

    BetterBoxes() : StoredUpgrade(kKey) {}

    void Start() override;
    void OnUpgradeBought() override;
    void ResetUpgrade() override;

    void SetLevel(int level);
    int GetMinionIndex() const { return CurrentLevel; }
    // Every minion on the board below the upgrade level takes that level.
    void RaiseBoard();

private:
    void RaiseNowAndLater();
};

}  // namespace Upgrades
