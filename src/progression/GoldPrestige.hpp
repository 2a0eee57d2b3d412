#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "progression/PrestigeRun.hpp"

namespace engine {
class Node;
}

namespace Prestige {

// The gold prestige: the weapons are destroyed for gun parts (each +1 % production for good);
// coins, the board, the last unlocked level and the coin upgrades go. The premium prestige
// pays the same gun parts for 50 tickets and resets nothing.
class GoldPrestige : public engine::SingletonBehaviour<GoldPrestige> {
public:
    static constexpr int kFirstPayingLevel = 7;     // L <= 6 pays nothing
    static constexpr int kButtonLevel = 8;          // the button shows above this level
    static constexpr float kMultiplierStep = 0.015f;
    static constexpr double kButtonLock = 10;
    static constexpr int kPremiumTickets = 50;
    static constexpr const char* kActivatedKey = "GoldPrestigeWasActivated";

    int goldAfterPrestige = 0;
    int lastPrestigeGoldAmount = 0;
    bool canClickPrestigeButtonFlag = true;
    Cleanup cleanup;  // the board and the coins still to clear after a prestige

    engine::Node* prestigeButton = nullptr;
    engine::Node* prestigePanel = nullptr;
    engine::Node* areYouSurePanel = nullptr;
    engine::Node* premiumPrestigePanel = nullptr;
    engine::Node* successPremiumPrestigePanel = nullptr;
    engine::Node* preminumGunsPartsText = nullptr;
    engine::Node* successPremiumPrestigeGunsPartsText = nullptr;
    engine::Node* spentTicketsBtnImage = nullptr;
    std::string spentTicketsActiveSpr = "button_tickets_green";
    std::string spentTicketsUnactiveSpr = "button_tickets_gray";
    engine::Node* exclamation = nullptr;
    engine::Node* totalGoldText = nullptr;
    engine::Node* goldAfterPrestigeText = nullptr;
    engine::Node* currentBoostText = nullptr;
    engine::Node* boostAfterPrestigeText = nullptr;
    engine::Node* boostPerPrestigeText = nullptr;
    engine::Node* restartBtnImage = nullptr;
    std::string restartActiveSpr = "button_green";
    std::string restartUnactiveSpr = "button_gray";

    void Awake() override;
    void Start() override;

    void CalculateGoldAfterPrestige();
    // The gun parts of L (the last unlocked level) with the MoreGold multiplier m and the bonus
    // level p of the upgrade at list position 7; an endless sum saturates at the largest int.
    static int GunParts(int lastUnlocked, float moreGoldMultiplier, int bonusLevel);
    void CheckPrestigeBtnAvailability();
    void OnClick_OpenPrestigePanel();
    void OnClick_ClosePrestigePanel();
    void OnClick_OpenAreYouSure();
    void OnClick_CloseAreYouSure();
    void OnClick_Prestige();
    void OnClick_DestroyWeaponsWithBoost();
    void OnClick_OpenPremiumPrestigePanel();
    void OnClick_ClosePremiumPrestigePanel();
    void OnClick_PremiumPrestige();
    bool PremiumPrestigeAvailable() const;
    void OnClick_SuccessPremiumPrestige();
    void OnVideoWatched();
    void UpdateUI() {}
    void OnMinionDiscovered() {}

    // The labels of the panel: totals, the boost now and after, the gun parts of the next one.
    void RefreshPanel();
    bool IsPanelOpen() const;

private:
    void Prestige();
    engine::CallHandle _refresh;
};

// Adds without passing the largest int.
int SaturatingAdd(int a, int b);

}  // namespace Prestige
