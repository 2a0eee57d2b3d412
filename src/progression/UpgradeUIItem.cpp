/*
 * Shows one upgrade's price and level and carries out its purchases. UpdateUI ties the row to an
 * upgrade, and the other methods work on that pointer, returning early, giving a zero or throwing
 * while it is null. A click goes through OnClick_Upgrade to BuyOneLevel, which checks, charges,
 * raises the level and then refreshes the rows through the manager. A super upgrade takes another
 * way: the video's reward reaches OnVideoWatched, and ApplySuperUpgrade adds levels without
 * charging.
 */
#include "progression/UpgradeUIItem.hpp"

#include <stdexcept>
#include <string>

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "progression/BuyingFactor.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/OfflineProductionCurrentPercents.hpp"
#include "progression/SuperUpgrade.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradePrestige.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Upgrades {

// The super upgrade's video pays the row that asked for it (the AdsManager keeps which one).
void UpgradeUIItem::Awake() {
    Ads::AdsManager::OnSuperUpgradeWatched(GetScene(), [](UpgradeUIItem& row) { row.OnVideoWatched(); });
}

void UpgradeUIItem::UpdateUI() {
    if (upgrade) UpdateUI(*upgrade);
}

void UpgradeUIItem::UpdateUI(UpgradeBase& shown) {
    upgrade = &shown;
    if (shown.CurrentLevel > shown.MaxLevel) shown.CurrentLevel = shown.MaxLevel;
    // The last level that can be held is MaxLevel - 1: with MaxLevel 10 the top is CurrentLevel 9,
    // which players see as LVL10.
    const bool atTop = shown.CurrentLevel >= shown.MaxLevel - 1;
    auto* manager = Get<UpgradesManager>();

    // While the button is held its sprite is left alone here, but the level and the price below
    // still follow the upgrade.
    if (canSetColorToBuyButton && manager) {
        const bool gems = currency == Currency::Gems;
        const bool affordable = !atTop && EnoughCoinsToMakeUpgrade();
        SetButtonSprite(gems ? (affordable ? manager->GemsGreenBuyBtn : manager->GemGrayBuyBtn)
                             : (affordable ? manager->CoinsGreenBuyBtn : manager->CoinsGrayBuyBtn));
    }
    if (levelText && levelText->text)
        levelText->text->text = "LVL" + std::to_string(shown.CurrentLevel + 1);

    // An upgrade with MaxLevel 1 is at its top from level 0. It skips this branch and keeps
    // showing its price, on a gray button, instead of MAX.
    if (shown.CurrentLevel != 0 && atTop) {
        if (priceText && priceText->text) priceText->text->text = kMaxText;
        if (manager)
            SetButtonSprite(currency == Currency::Gems ? manager->GemGrayBuyBtn
                                                       : manager->CoinsGrayBuyBtn);
        if (buyButtonImg && buyButtonImg->image) buyButtonImg->image->raycastTarget = false;
        return;
    }
    // A row back from MAX (a prestige reset it) takes touches again.
    if (buyButtonImg && buyButtonImg->image) buyButtonImg->image->raycastTarget = true;
    if (priceText && priceText->text)
        priceText->text->text = Utilities::NiceCurrencyFormat(GetNextUpgradeCost(), 2);
}

// A balance equal to the price is enough. The top level is not considered here, so callers test it
// separately.
bool UpgradeUIItem::EnoughCoinsToMakeUpgrade() const {
    auto* gm = Get<GameManager>();
    if (!upgrade || !gm) return false;
    switch (currency) {
        case Currency::Gems: return gm->TotalGems >= GetNextUpgradeCost();
        case Currency::Coins: return gm->TotalCoins >= GetNextUpgradeCost();
    }
    return false;
}

double UpgradeUIItem::CoinsToNextUpgrade() const {
    if (!upgrade || currency != Currency::Coins) throw std::logic_error(kWrongFormat);
    return GetNextUpgradeCost();
}

double UpgradeUIItem::GetNextUpgradeCost() const {
    if (!upgrade) return 0;
    switch (currency) {
        case Currency::Coins:
        case Currency::Gems: return GetUpgradeCostAtLevel(upgrade->CurrentLevel);
    }
    return 0;
}

double UpgradeUIItem::GetCurrentUpgradeCost() const {
    return upgrade ? GetUpgradeCostAtLevel(upgrade->CurrentLevel) : 0;
}

// The price grows by one multiplication per level: a BasePrice of 100 and a multiplier of 2 give
// 100 at level 0 and 800 at level 3. UpgradesManager::Affordable repeats this formula for upgrades
// without a row, so the two must change together.
double UpgradeUIItem::GetUpgradeCostAtLevel(int level) const {
    if (!upgrade) return 0;
    double price = upgrade->BasePrice;
    for (int i = 0; i < level; ++i) price *= upgrade->PriceMultiplier;
    return price;
}

void UpgradeUIItem::OnClick_Upgrade() {
    auto* factor = Get<BuyingFactor>();
    // Max buys level after level until the next one is unaffordable or the top is reached.
    while (BuyOneLevel() && factor && factor->GetBuyFactor() == BuyFactor::Max) {
    }
}

bool UpgradeUIItem::BuyOneLevel() {
    auto* gm = Get<GameManager>();
    if (!upgrade || !gm) return false;
    // With MaxLevel 10 the last purchase goes from level 8 to 9; at 9 the row refuses before any
    // money moves.
    if (upgrade->CurrentLevel > upgrade->MaxLevel - 2 || !EnoughCoinsToMakeUpgrade()) return false;

    // The price depends on the current level, so it has to be read before OnUpgradeBought raises
    // that level.
    const double price = GetNextUpgradeCost();
    if (currency == Currency::Gems)
        gm->AddGems(-price);
    else
        gm->AddCoins(-price);

    // UpdateUI assigns the upgrade field anew, so this reference keeps the steps after the refresh
    // on the upgrade that was really bought.
    UpgradeBase& bought = *upgrade;
    bought.OnUpgradeBought();
    // The refresh covers the whole list, because the lower balance can turn other rows gray as
    // well.
    if (auto* manager = Get<UpgradesManager>()) manager->UpdateUpgradesUI();
    hooks::PlaySound(GetScene(), Sounds::OnMinionBuy);
    PunchBought();

    if (isOfflineProduction)
        if (auto* percents = Get<OfflineProductionCurrentPercents>())
            percents->OnLevelUp(bought.CurrentLevel);

    if (hooks::SimpleVersionEnabled(GetScene())) {
        ShowPlusOne();
        // The prestige is told of each level separately, so a Max purchase of five levels counts
        // as five.
        if (auto* prestige = Get<Prestige::UpgradePrestige>()) prestige->OnUpgrade(bought);
    }
    return true;
}

void UpgradeUIItem::OnClick_WatchVideoSuperUpgrade() {
    hooks::ShowRewardedVideoForSuperUpgrade(GetScene(), *this);
}

void UpgradeUIItem::OnVideoWatched() {
    auto* super = Get<SuperUpgrade>();
    if (!super) return;
    super->ShowRewardOnVideoWatched(*this);
    // The player's level rises by half of Power in whole numbers, 5 for a Power of 10, even when
    // the row had room for fewer levels than Power.
    if (auto* levels = Get<Levels::LevelsManager>()) levels->IncreaseCurrentLevelBy(super->Power / 2);
}

void UpgradeUIItem::ApplySuperUpgrade(int power) {
    if (!upgrade) return;
    // Neither the balance nor the top level is checked here, so power must already fit below the
    // top, which is what SuperUpgrade::LevelsFor is for.
    for (int i = 0; i < power; ++i) upgrade->OnUpgradeBought();
    if (auto* manager = Get<UpgradesManager>()) manager->UpdateUpgradesUI();
    hooks::PlaySound(GetScene(), Sounds::OnMinionBuy);
}

int UpgradeUIItem::GetCurrentLevel() const { return upgrade ? upgrade->CurrentLevel : 0; }
int UpgradeUIItem::GetMaxLevel() const { return upgrade ? upgrade->MaxLevel : 0; }

// The bought row answers at once: its button and its level give a short punch.
void UpgradeUIItem::PunchBought() {
    engine::TweenRunner& tweens = GetScene().Tweens();
    for (engine::Node* node : {buyButtonImg, levelText}) {
        if (!node) continue;
        // Buying several levels in a row restarts the punch while the last one still runs.
        // Stopping it and restoring the scale keeps the new punch from starting at, and settling
        // back to, a stretched size.
        tweens.KillTarget(node->Id());
        node->localScale = {1, 1};
        tweens.PunchScale(*node, {kPunch, kPunch}, kPunchSeconds, 6).SetOwner(*this);
    }
}

void UpgradeUIItem::SetButtonSprite(const std::string& sprite) {
    if (buyButtonImg && buyButtonImg->image) buyButtonImg->image->sprite = sprite;
}

// Pops up over the row, settles with a small bounce, fades and is gone after 0.85 s.
void UpgradeUIItem::ShowPlusOne() {
    auto* manager = Get<UpgradesManager>();
    if (!plusOneParent || !manager) return;
    engine::Node& plusOne = plusOneParent->AddChild("PlusOne");
    plusOne.localScale = {kPlusOneScale, kPlusOneScale};
    plusOne.sizeDelta = {80, 80};
    // The image lies over the row, so it must not catch the touches meant for what is below it.
    plusOne.AddImage(manager->PlusOnePrefab).raycastTarget = false;
    const float y = plusOne.anchoredPosition.y;

    engine::TweenRunner& tweens = GetScene().Tweens();
    tweens.Sequence()
        .Append(tweens.AnchoredMoveY(plusOne, y + 30, 0.25))
        .Append(tweens.AnchoredMoveY(plusOne, y + 26, 0.1))
        .Append(tweens.AnchoredMoveY(plusOne, y + 28, 0.1))
        .Append(tweens.AnchoredMoveY(plusOne, y + 27, 0.1))
        .Append(tweens.AnchoredMoveY(plusOne, y + 26, 0.1))
        .Append(tweens.Fade(plusOne, 0, 0.25))
        .SetTarget(plusOne.Id());
    const engine::NodeId id = plusOne.Id();
    // The delayed call keeps the node's id and not its address, since the node may be destroyed
    // before the time is up; FindNode then gives null and nothing is done.
    Invoke(kPlusOneLifetime, [this, id] {
        if (engine::Node* node = GetScene().FindNode(id)) GetScene().Destroy(*node);
    });
}

}  // namespace Upgrades
