#pragma once

#include "engine/Component.hpp"
#include "progression/Currency.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class UpgradeBase;

// One row of the upgrades panel: the next price, the buy button's look, buying one level or as
// many as the balance allows, and the super upgrade's video button.
class UpgradeUIItem : public engine::Component {
public:
    static constexpr const char* kWrongFormat = "coins to make upgrade: wrong format";
    static constexpr const char* kMaxText = "MAX";
    static constexpr float kPlusOneScale = 0.6f;
    static constexpr double kPlusOneLifetime = 0.85;
    static constexpr float kPunch = 0.15f;  // a purchase punches the button and the level by 15 %
    static constexpr double kPunchSeconds = 0.25;

    engine::Node* titleText = nullptr;
    engine::Node* descriptionText = nullptr;
    engine::Node* priceText = nullptr;
    engine::Node* levelText = nullptr;
    engine::Node* superUpgradePowerText = nullptr;
    engine::Node* iconImg = nullptr;
    engine::Node* buyButtonImg = nullptr;
    engine::Node* plusOneParent = nullptr;
    Currency currency = Currency::Coins;  // decides the balance checked and charged
    bool isOfflineProduction = false;
    UpgradeBase* upgrade = nullptr;  // set by every refresh
    bool canSetColorToBuyButton = true;  // false while the button is held

    void Awake() override;
    void UpdateUI();
    void UpdateUI(UpgradeBase& shown);

    bool EnoughCoinsToMakeUpgrade() const;
    // The next price of a coins row; throws std::logic_error(kWrongFormat) on a gems row or a
    // row without an upgrade.
    double CoinsToNextUpgrade() const;
    double GetNextUpgradeCost() const;  // 0 for a currency other than the two
    double GetCurrentUpgradeCost() const;
    double GetUpgradeCostAtLevel(int level) const;

    void OnClick_Upgrade();
    void OnClick_WatchVideoSuperUpgrade();
    void OnVideoWatched();
    void ApplySuperUpgrade(int power);
    void AllowSetColorToBuyButton(bool allow) { canSetColorToBuyButton = allow; }

    Currency GetCurrency() const { return currency; }
    int GetCurrentLevel() const;
    int GetMaxLevel() const;
    engine::Node* GetIconImage() const { return iconImg; }

private:
    bool BuyOneLevel();
    void ShowPlusOne();
    void PunchBought();
    void SetButtonSprite(const std::string& sprite);
};

}  // namespace Upgrades
