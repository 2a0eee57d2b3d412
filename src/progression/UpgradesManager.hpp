#pragma once

#include <string>
#include <vector>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class UpgradeBase;
class UpgradeWeaponsFingerHelper;
class UpgradeForVideoIfNotEnoughCoins;

// Places in the list that other features address.
enum UpgradePosition : int {
    kFasterBoxesPosition = 0,
    kBetterBoxesPosition = 1,
    kMoreGemsPosition = 2,  // the profit upgrade there in the simple version
    kDoubledBoxesPosition = 3,
    kExtraTierBoxPosition = 4,
    kOfflineProductionPosition = 5,
    kGoldPrestigeBonusPosition = 7,
    kMoreGoldPosition = 8,
    kMoreStormsPosition = 10,
    kProfitPosition = 11,  // simple version: the profit cost factor applies here
};

// The ordered list of every upgrade, the panel's opening and closing, the shared buy-button
// sprites and the markers that tell the player an upgrade is affordable.
class UpgradesManager : public engine::SingletonBehaviour<UpgradesManager> {
public:
    static constexpr double kFirstRefreshDelay = 0.1;
    static constexpr double kFirstMarkersDelay = 2.0;
    static constexpr double kOpenPanelRefreshPeriod = 1.0;
    static constexpr int kWeaponMarkerLastLevel = 3;  // the marker shows up to this level
    static constexpr int kSimpleMarkerLevels = 4;     // speed and profit: below this level

    std::vector<UpgradeBase*> Upgrades;  // fixed order; see UpgradePosition

    std::string CoinsGreenBuyBtn = "btn_buy_coins_green";
    std::string CoinsGrayBuyBtn = "btn_buy_coins_gray";
    std::string GemsGreenBuyBtn = "btn_buy_gems_green";
    std::string GemGrayBuyBtn = "btn_buy_gems_gray";
    std::string CoinsGreenDarkBuyBtn = "btn_buy_coins_green_dark";
    std::string GemsGreenDarkBuyBtn = "btn_buy_gems_green_dark";
    std::string CoinsGrayPressedBtn = "btn_buy_coins_gray_pressed";
    std::string GemsGrayPressedBtn = "btn_buy_gems_gray_pressed";
    std::string PlusOnePrefab = "plus_one";

    engine::Node* upgradesPanel = nullptr;
    engine::Node* upgradeWeaponLevelButton = nullptr;
    engine::Node* fasterBoxesLevelButton = nullptr;
    engine::Node* moreXCoinsLevelButton = nullptr;
    engine::Node* doubledWeaponLevelButton = nullptr;
    engine::Node* extraWeaponLevelButton = nullptr;
    engine::Node* profitLevelButton = nullptr;
    engine::Node* weaponNotification = nullptr;
    engine::Node* speedNotification = nullptr;
    engine::Node* profitNotification = nullptr;
    UpgradeWeaponsFingerHelper* upgradeWeaponsFingerHelper = nullptr;

    void Awake() override;
    void Start() override;

    void UpdateUpgradesUI();
    void ResetAllCoinsUpgrades();
    void ShowExclamationIfEnoughCoins();
    void OnClick_OpenUpgradesPanel();
    void OnClick_CloseUpgradesPanel();

    // The upgrade at a list position, or nullptr when the list is shorter.
    UpgradeBase* At(int position) const;
    bool IsPanelOpen() const;

private:
    void RefreshButtonsWhilePanelOpen();
    void SetSprite(engine::Node* button, const std::string& sprite);
    bool Affordable(const UpgradeBase& upgrade) const;

    engine::CallHandle _openRefresh;
};

}  // namespace Upgrades
