/*
 * Turns a press on a buy button into purchases: OnPointerDown starts the timer, Update repeats
 * Click while the button is held, and OnPointerUp clicks once more and hands the button's look
 * back to the row. Click also marks the helper, which then ends holds whose finger lifted
 * elsewhere.
 */
#include "progression/ClickOnHold.hpp"

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "progression/ClickOnHoldHelper.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"

namespace Upgrades {

void ClickOnHold::OnPointerDown() {
    if (clickOnHoldHelper) clickOnHoldHelper->OnHoldDownUpgradeButton();
    pointerDown = true;
    holdTimePassed = false;
    timer = 0;
}

void ClickOnHold::Update() {
    if (!pointerDown || !upgrade) return;
    auto* manager = Get<UpgradesManager>();
    const bool gems = upgrade->GetCurrency() == Currency::Gems;
    if (!upgrade->EnoughCoinsToMakeUpgrade()) {
        if (manager) SetSprite(gems ? manager->GemsGrayPressedBtn : manager->CoinsGrayPressedBtn);
        return;
    }
    if (manager) SetSprite(gems ? manager->GemsGreenDarkBuyBtn : manager->CoinsGreenDarkBuyBtn);
    // Keeps the row from recolouring the button while it is held; OnPointerUp allows it again.
    upgrade->AllowSetColorToBuyButton(false);
    timer += static_cast<float>(GetTime().deltaTime);
    if (!holdTimePassed) {
        if (timer > holdTime) {
            timer = 0;
            holdTimePassed = true;
        }
    } else if (timer > clickTime) {
        // The timer restarts from 0 and drops any excess, so a frame buys at most once. At 60
        // frames a second, six frames (0.1 s) pass between purchases.
        Click();
        timer = 0;
    }
}

void ClickOnHold::OnPointerUp() {
    // The release can arrive twice, from the pointer event and from the helper; the second finds
    // pointerDown false and buys nothing.
    if (!pointerDown) return;
    pointerDown = false;
    Click();
    if (upgrade) {
        upgrade->AllowSetColorToBuyButton(true);
        upgrade->UpdateUI();
    }
}

void ClickOnHold::Click() {
    if (!upgrade) return;
    upgrade->OnClick_Upgrade();
    if (clickOnHoldHelper) clickOnHoldHelper->upgradeButtonWasPressed = true;
    auto* manager = Get<UpgradesManager>();
    if (updateNotificationIcon && manager) manager->ShowExclamationIfEnoughCoins();

    // Running out of money on a coins row offers the next weapons level for a video.
    auto* offer = Get<UpgradeForVideoIfNotEnoughCoins>();
    auto* gm = Get<GameManager>();
    if (!offer || !offer->FeatureEnabled || !gm || !manager) return;
    if (upgrade->GetCurrency() != Currency::Coins || upgrade->GetCurrentLevel() <= 0) return;
    if (upgrade->GetNextUpgradeCost() <= gm->TotalCoins) return;
    UpgradeBase* weapons = manager->At(kBetterBoxesPosition);
    // The price handed over is that of the weapons row, not of the row just clicked.
    if (weapons && weapons->UIItem) offer->NotEnoughCoins(weapons->UIItem->GetNextUpgradeCost());
}

void ClickOnHold::SetSprite(const std::string& sprite) {
    if (button && button->image) button->image->sprite = sprite;
}

}  // namespace Upgrades
