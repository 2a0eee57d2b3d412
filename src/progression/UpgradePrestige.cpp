/*
 * Runs the prestige from counting purchases to wiping the run. Start loads the stored counts,
 * OnUpgrade raises them, and TryOffer compares them with the threshold for the current
 * prestigesCounter and shows the button, which Update hides after its time. The open panel is the
 * token of a request: OnClick_Prestige and OnVideoWatched both refuse to go on without it.
 * OnVideoWatched then raises the counter, clears the run in a fixed order and saves.
 */
#include "progression/UpgradePrestige.hpp"

#include "ads/AdsManager.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Localisation.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/PrestigeBoostVideo.hpp"
#include "progression/PrestigeRun.hpp"
#include "progression/UpgradesManager.hpp"

namespace Prestige {

namespace {

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

// Without a localisation service the term itself is shown, which is why the terms are whole
// readable phrases.
std::string Term(engine::Scene& scene, const std::string& term) {
    platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

}  // namespace

void UpgradePrestige::Awake() {
    OfferPrestigeBoostVideo(GetScene());
    ConfigHandler::BindIn(*this, "upgrades_prestige_enabled", &Enabled);
    // Each upgrade prestige adds one to the simple version's income factor.
    ProductionFactors::Of(GetScene()).Register(*this, 300, "upgrade prestiges", [this] {
        // A counter of 0 gives the factor 1 and a counter of 2 gives 3. Outside the simple version
        // the factor is the neutral 1.0, whatever the counter holds.
        return hooks::SimpleVersionEnabled(GetScene()) ? static_cast<double>(GetIncomeFactor()) : 1.0;
    });
}

// Without stored preferences the four counts keep their zeros. Otherwise the purchase counts
// continue from the stored levels, and OnUpgrade adds one for each level bought.
void UpgradePrestige::Start() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!prefs) return;
    prestigesCounter = prefs->GetInt(kCounterKey);
    fasterWeaponsLevel = prefs->GetInt("UpgradeFasterBoxesLevel");
    betterWeaponsLevel = prefs->GetInt("UpgradeBetterBoxesLevel");
    profitLevel = prefs->GetInt("UpgradeProfitLevel");
}

bool UpgradePrestige::IsOffered() const { return sceneButton && sceneButton->ActiveSelf(); }

void UpgradePrestige::OnUpgrade(Upgrades::UpgradeBase& upgrade) {
    if (!Enabled) return;
    if (auto* upgrades = Get<Upgrades::UpgradesManager>()) {
        // Upgrades are told apart by address against the manager's list positions, so reordering
        // that list changes which purchases count. An upgrade at another position adds nothing.
        if (&upgrade == upgrades->At(Upgrades::kFasterBoxesPosition)) ++fasterWeaponsLevel;
        else if (&upgrade == upgrades->At(Upgrades::kBetterBoxesPosition)) ++betterWeaponsLevel;
        else if (&upgrade == upgrades->At(Upgrades::kProfitPosition)) ++profitLevel;
    }
    TryOffer();
}

void UpgradePrestige::TryOffer() {
    // This check guards the array index and also ends the offers: after four prestiges the counter
    // is 4, which is past the last threshold.
    if (prestigesCounter < 0 || prestigesCounter >= static_cast<int>(levelsToPrestige.size())) return;
    const int T = levelsToPrestige[static_cast<std::size_t>(prestigesCounter)];
    // All three counts must reach the same threshold. With one prestige done T is 14, so counts of
    // 20, 20 and 13 offer nothing. IsOffered keeps a further purchase from restarting the timer of
    // a button already shown.
    if (fasterWeaponsLevel >= T && betterWeaponsLevel >= T && profitLevel >= T && !IsOffered() && canBeActivated) {
        if (sceneButton) sceneButton->SetActive(true);
        buttonTimer = 0;
    }
}

void UpgradePrestige::Update() {
    if (!IsOffered()) return;
    // Unscaled time keeps the offer running out even when the game's time scale is slowed or
    // stopped. IsOffered has already proved that sceneButton is not null.
    buttonTimer += static_cast<float>(GetTime().unscaledDeltaTime);
    if (buttonTimer >= kOfferSeconds) {
        sceneButton->SetActive(false);
        canBeActivated = false;
    }
}

void UpgradePrestige::OnClick_OpenPanel() {
    // The text promises the factor after this prestige, hence + 2: with a counter of 0 it shows
    // X2, which GetIncomeFactor returns once the counter is 1.
    SetText(description, Term(GetScene(), "RESET YOUR SKINS AND START FROM SCRATCH WITH") + " <color=#FCC62E>X" +
                             std::to_string(prestigesCounter + 2) + " " + Term(GetScene(), "INCOME") + "!</color>");
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
}

void UpgradePrestige::OnClick_ClosePanel() {
    if (panel) panel->SetActive(false);
}

bool UpgradePrestige::IsPanelOpen() const { return panel && panel->ActiveInHierarchy(); }

void UpgradePrestige::OnClick_Prestige() {
    if (!IsPanelOpen()) return;
    // A free prestige takes the same path as a watched video. The panel must still be open at this
    // point, because OnVideoWatched checks it again.
    if (hooks::CardsEventPrestigeFree(GetScene())) {
        OnVideoWatched();
        return;
    }
    if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::PrestigeBoost);
}

// The prestige video shares its purpose with the gold prestige's boost: only a video asked for
// from the open panel (which stays open while it plays) pays a prestige, so destroying the
// weapons with a boost never adds an income prestige, and four stay the most.
void UpgradePrestige::OnVideoWatched() {
    engine::Scene& scene = GetScene();
    if (!IsPanelOpen() || prestigesCounter >= static_cast<int>(levelsToPrestige.size())) {
        scene.GetLog().Info("prestige video reward with no income prestige asked for; nothing granted");
        return;
    }
    // Closing the panel right after the check uses up the request, so a second reward callback
    // finds it closed and grants nothing.
    if (panel) panel->SetActive(false);
    if (sceneButton) sceneButton->SetActive(false);
    ++prestigesCounter;
    if (platform::Prefs* prefs = scene.Services().prefs) prefs->SetInt(kCounterKey, prestigesCounter);
    // The highest level is recorded while the last unlocked minion and the minion list are still
    // those of the old run; both are cleared further down.
    RecordHighestLevel(scene);
    TakeAllCoins(scene);
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Upgrades, PrestigeMoment::CoinsTaken);
    ScheduleMinionRemovals(*this, cleanup);
    SetLastUnlockedMinion(scene, 0);
    // Upgrades priced in gems are left out of this reset and survive the prestige.
    if (auto* upgrades = Get<Upgrades::UpgradesManager>()) upgrades->ResetAllCoinsUpgrades();
    hooks::PlaySound(scene, Sounds::SuccesfulPurchase);
    if (auto* minions = Get<MinionsManager>()) minions->Minions.clear();
    if (auto* gm = Get<GameManager>()) gm->ResetCoinsSec();
    ScheduleCoinZeroing(*this, cleanup);
    // Counting starts again from zero, so the second prestige asks for 14 new levels of each
    // upgrade, not 14 in total.
    fasterWeaponsLevel = betterWeaponsLevel = profitLevel = 0;
    if (auto* clicker = Get<Clicker>()) clicker->ResetTimerAfterPrestige();
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Upgrades, PrestigeMoment::RunReset);
    for (engine::Node* label : {fasterBoxesText, betterBoxesText, profitText}) SetText(label, "LVL1");
    GameAnalytics::TrackEvent(scene, "rewarded_shown_prestige");
    // The prestige is stored whole at once: its count, the emptied board and the reset run.
    hooks::SaveGame(scene);
}

}  // namespace Prestige
