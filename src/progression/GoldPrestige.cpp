#include "progression/GoldPrestige.hpp"

#include <climits>
#include <cmath>
#include <string>

#include "ads/AdsManager.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Clicker.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "core/PrestigeListeners.hpp"
#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/MoreGold.hpp"
#include "progression/PrestigeBoostVideo.hpp"
#include "progression/PrestigeEffect.hpp"
#include "progression/PrestigeRun.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Prestige {

namespace {

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

}  // namespace

// The sum is made in long long, where two ints cannot overflow, and is then cut to the int range:
// 2147483000 + 1000 gives 2147483647.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// The saved game (the last unlocked level) is loaded by a component that starts after this one:
// the button and the gun parts are looked at once every component has started.
void GoldPrestige::Awake() {
    OfferPrestigeBoostVideo(GetScene());
    // A new minion may bring the prestige button and changes the gold a prestige would give.
    Discoveries::Of(GetScene()).Join(*this, 800, [this](int) {
        CheckPrestigeBtnAvailability();
        CalculateGoldAfterPrestige();
        if (IsPanelOpen()) RefreshPanel();
    });
}

// The saved game (the last unlocked level) is loaded by a component that starts after this one:
// the button and the gun parts are looked at once every component has started.
void GoldPrestige::Start() {
    Invoke(0, [this] {
        CalculateGoldAfterPrestige();
        CheckPrestigeBtnAvailability();
    });
}

// Single precision throughout, as the gun parts have always been counted.
int GoldPrestige::GunParts(int lastUnlocked, float m, int bonusLevel) {
    if (lastUnlocked < kFirstPayingLevel) return 0;
    float sum = 0;
    // Level 7 with m = 1 runs i = 0 and 1: the first term is 0 but still raises m to 1.015, so the
    // sum is 1.015 and pays 1. Level 8 adds 2 x 1.03, which makes 3.075 and pays 3.
    for (int i = 0; i <= lastUnlocked - 6; ++i) {
        sum += m * static_cast<float>(i);
        m += kMultiplierStep;
    }
    // An endless or huge sum pays the most there is, never a negative amount.
    int parts = !(sum < static_cast<float>(INT_MAX)) ? INT_MAX : static_cast<int>(sum);
    if (bonusLevel > 0) {
        // The bonus is a percentage of the parts already cut to whole numbers, and is itself cut:
        // 10 parts at bonus level 25 give 2.5, so 2 are added. The range check comes before the
        // cast because converting a float too large for int is undefined.
        const float bonus = static_cast<float>(parts) / 100.f * static_cast<float>(bonusLevel);
        parts = SaturatingAdd(parts, bonus >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(bonus));
    }
    return parts;
}

void GoldPrestige::CalculateGoldAfterPrestige() {
    const int L = LastUnlockedMinion(GetScene());
    // The lock counts here too, so for 10 seconds after a prestige the labels show 0 and the
    // ticket purchase is refused.
    if (L <= 6 || !canClickPrestigeButtonFlag) {
        goldAfterPrestige = 0;
        return;
    }
    // These defaults stand when the manager or an upgrade is absent: no multiplier and no bonus.
    float m = 1;
    int bonus = 0;
    if (auto* upgrades = Get<Upgrades::UpgradesManager>()) {
        if (auto* moreGold = dynamic_cast<Upgrades::MoreGold*>(upgrades->At(Upgrades::kMoreGoldPosition)))
            m = moreGold->GetGoldPrestigeMultiplier();
        if (Upgrades::UpgradeBase* boost = upgrades->At(Upgrades::kGoldPrestigeBonusPosition))
            bonus = boost->CurrentLevel;
    }
    goldAfterPrestige = GunParts(L, m, bonus);
}

// Only ever shows the button, never hides it. A prestige puts the last unlocked level back to 0,
// so the stored flag is what brings the button back in a later session.
void GoldPrestige::CheckPrestigeBtnAvailability() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    const bool activated = prefs && prefs->GetInt(kActivatedKey) == 1;
    if (prestigeButton && (LastUnlockedMinion(GetScene()) > kButtonLevel || activated))
        prestigeButton->SetActive(true);
}

bool GoldPrestige::IsPanelOpen() const { return prestigePanel && prestigePanel->ActiveInHierarchy(); }

// Draws from the stored payout without recalculating it. One gun part is worth 1 %, so the same
// total serves as both the count and the percentage.
void GoldPrestige::RefreshPanel() {
    auto* gm = Get<GameManager>();
    const int total = gm ? gm->TotalGold : 0;
    SetText(totalGoldText, "GUN PARTS: " + Utilities::NiceCurrencyFormat(total, 2));
    SetText(goldAfterPrestigeText, "+" + Utilities::NiceCurrencyFormat(goldAfterPrestige, 2));
    SetText(currentBoostText, "NOW: +" + Utilities::NiceCurrencyFormat(total, 2) + "%");
    SetText(boostAfterPrestigeText,
            "AFTER: +" + Utilities::NiceCurrencyFormat(SaturatingAdd(total, goldAfterPrestige), 2) + "%");
    SetText(boostPerPrestigeText, "EVERY GUN PART: +1% PRODUCTION");
    // Only the sprite changes here; the click itself is guarded in OnClick_Prestige.
    const bool pays = goldAfterPrestige > 0 && canClickPrestigeButtonFlag;
    if (restartBtnImage && restartBtnImage->image) restartBtnImage->image->sprite = pays ? restartActiveSpr : restartUnactiveSpr;
    if (auto* stars = Get<StarsPrestige>()) stars->RefreshPanel();
}

void GoldPrestige::OnClick_OpenPrestigePanel() {
    CalculateGoldAfterPrestige();
    RefreshPanel();
    if (prestigePanel) {
        prestigePanel->SetActive(true);
        prestigePanel->SetAsLastSibling();
    }
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    // Opening twice without closing would otherwise leave two timers running, with a handle to
    // only one of them.
    CancelInvoke(_refresh);
    _refresh = InvokeRepeating(1, 1, [this] {
        // Hiding the panel by another route, as OnClick_SuccessPremiumPrestige does, leaves the
        // timer alive but idle.
        if (!IsPanelOpen()) return;
        CalculateGoldAfterPrestige();
        RefreshPanel();
    });
}

void GoldPrestige::OnClick_ClosePrestigePanel() {
    CancelInvoke(_refresh);
    if (prestigePanel) prestigePanel->SetActive(false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

void GoldPrestige::OnClick_OpenAreYouSure() {
    if (areYouSurePanel) {
        areYouSurePanel->SetActive(true);
        areYouSurePanel->SetAsLastSibling();
    }
}

void GoldPrestige::OnClick_CloseAreYouSure() {
    if (areYouSurePanel) areYouSurePanel->SetActive(false);
}

void GoldPrestige::OnClick_Prestige() {
    if (!canClickPrestigeButtonFlag) return;
    Prestige();
}

void GoldPrestige::Prestige() {
    engine::Scene& scene = GetScene();
    canClickPrestigeButtonFlag = false;
    Invoke(kButtonLock, [this] { canClickPrestigeButtonFlag = true; });
    RecordHighestLevel(scene);
    TakeAllCoins(scene);
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Gold, PrestigeMoment::CoinsTaken);
    ScheduleMinionRemovals(*this, cleanup);

    SetLastUnlockedMinion(scene, 0);
    auto* gm = Get<GameManager>();
    if (gm) gm->TotalGold = SaturatingAdd(gm->TotalGold, goldAfterPrestige);
    lastPrestigeGoldAmount = goldAfterPrestige;

    if (auto* upgrades = Get<Upgrades::UpgradesManager>()) upgrades->ResetAllCoinsUpgrades();
    if (exclamation) exclamation->SetActive(false);
    hooks::PlaySound(scene, Sounds::SuccesfulPurchase);
    if (auto* minions = Get<MinionsManager>()) minions->Minions.clear();
    if (platform::Prefs* prefs = scene.Services().prefs) prefs->SetInt(kActivatedKey, 1);

    if (auto* clicker = Get<Clicker>()) clicker->ResetTimerAfterPrestige();
    CalculateGoldAfterPrestige();
    if (gm) gm->ResetCoinsSec();
    ScheduleCoinZeroing(*this, cleanup);

    if (prestigePanel) prestigePanel->SetActive(false);
    if (areYouSurePanel) areYouSurePanel->SetActive(false);
    CancelInvoke(_refresh);
    if (auto* effect = Get<PrestigeEffect>()) effect->ShowEffect(PrestigeType::Guns, lastPrestigeGoldAmount);
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Gold, PrestigeMoment::RunReset);
    // The prestige is stored whole at once: gun parts, the emptied board and the reset run.
    hooks::SaveGame(scene);
}

// The video comes with the prestige; while the button is locked there is neither.
void GoldPrestige::OnClick_DestroyWeaponsWithBoost() {
    if (areYouSurePanel) areYouSurePanel->SetActive(false);
    if (!canClickPrestigeButtonFlag) return;
    // With no video available the prestige still goes ahead.
    if (auto* ads = Get<Ads::AdsManager>(); ads && ads->IsVideoAvailable())
        ads->ShowRewardedVideo(Ads::VideoType::PrestigeBoost);
    // Does not wait for the video's result; OnVideoWatched only records an event.
    Prestige();
}

void GoldPrestige::OnClick_OpenPremiumPrestigePanel() {
    // Has to precede PremiumPrestigeAvailable, which tests the stored payout.
    CalculateGoldAfterPrestige();
    SetText(preminumGunsPartsText, Utilities::NiceCurrencyFormat(goldAfterPrestige, 2));
    const bool enough = PremiumPrestigeAvailable();
    if (spentTicketsBtnImage) {
        if (spentTicketsBtnImage->image)
            spentTicketsBtnImage->image->sprite = enough ? spentTicketsActiveSpr : spentTicketsUnactiveSpr;
        if (spentTicketsBtnImage->button) spentTicketsBtnImage->button->interactable = enough;
    }
    if (premiumPrestigePanel) {
        premiumPrestigePanel->SetActive(true);
        premiumPrestigePanel->SetAsLastSibling();
    }
}

void GoldPrestige::OnClick_ClosePremiumPrestigePanel() {
    if (premiumPrestigePanel) premiumPrestigePanel->SetActive(false);
}

// 50 tickets buy the gun parts of the next gold prestige: never with fewer tickets, and never
// for nothing (below the first paying level, or while the button is locked, it pays 0).
bool GoldPrestige::PremiumPrestigeAvailable() const {
    return goldAfterPrestige > 0 && hooks::TicketsCount(GetScene()) >= kPremiumTickets;
}

// The ticket button is disabled while the premium prestige is unavailable; the purchase checks
// again, so that no path can spend tickets the player does not hold or for no gun parts.
void GoldPrestige::OnClick_PremiumPrestige() {
    if (!PremiumPrestigeAvailable()) return;
    SetText(successPremiumPrestigeGunsPartsText,
            "YOUR GUNS PARTS: \n " + Utilities::NiceCurrencyFormat(goldAfterPrestige, 2));
    hooks::SpendTickets(GetScene(), kPremiumTickets);
    if (auto* gm = Get<GameManager>()) gm->TotalGold = SaturatingAdd(gm->TotalGold, goldAfterPrestige);
    // The tickets and the gun parts they bought are stored together.
    hooks::SaveGame(GetScene());
    if (successPremiumPrestigePanel) {
        successPremiumPrestigePanel->SetActive(true);
        successPremiumPrestigePanel->SetAsLastSibling();
    }
}

// Closes the whole stack, including the gold prestige panel the purchase may have been opened
// from.
void GoldPrestige::OnClick_SuccessPremiumPrestige() {
    for (engine::Node* panel : {successPremiumPrestigePanel, premiumPrestigePanel, prestigePanel})
        if (panel) panel->SetActive(false);
}

void GoldPrestige::OnVideoWatched() { GameAnalytics::TrackEvent(GetScene(), "rewarded_shown_prestige"); }

}  // namespace Prestige
