/*
 * Runs a countdown that drops a coin crate into a free cell and pays for it when it is opened.
 * Start and a save file load both lead through a short delay to StartTimer, which arms the
 * countdown once the player's level allows it; Update then counts down and calls DropStep. Dropped
 * and restored crates share one handler, OnUnbox, which pays and opens the panel.
 */
#include "events/CoinsBox.hpp"

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/SaveFileLoads.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "events/EventsUi.hpp"
#include "events/TimedCrate.hpp"
#include "persistence/KeptBoxes.hpp"
#include "ui/Utilities.hpp"

void CoinsBox::Awake() {
    engine::Scene& scene = GetScene();
    // The box is looked up when a crate is restored, not captured here; the answer is false if the
    // scene has no CoinsBox by then.
    KeptBoxes::Of(scene).Keep(kCrateKind, [&scene](Cell& cell) {
        auto* box = scene.Get<CoinsBox>();
        if (box) box->RestoreCrate(cell);
        return box != nullptr;
    });
    SaveFileLoads::Of(GetScene()).Join(*this, 200, [this] { StartTimerWithDelay(); });
}

void CoinsBox::Start() { StartTimerWithDelay(); }

void CoinsBox::StartTimerWithDelay() {
    Invoke(kStartDelay, [this] {
        // Set before the first try, because StartTimer may refuse while the level is below 5;
        // Update then repeats the try each frame.
        _startDelayPassed = true;
        StartTimer();
    });
}

void CoinsBox::StartTimer() {
    auto* minions = Get<MinionsManager>();
    if (!Enable || activated || !minions || minions->LastUnlockedMinion < kMinimumDiscoveredLevel) return;
    activated = true;
    currTimer = static_cast<float>(timer);
}

void CoinsBox::Update() {
    if (!Enable) return;
    // A player who reaches the level during play gets the box without a restart.
    if (!activated && _startDelayPassed) StartTimer();
    if (!activated || currTimer <= 0) return;
    currTimer -= static_cast<float>(GetTime().deltaTime);
    if (currTimer <= 0) DropStep();
}

void CoinsBox::DropStep() {
    engine::Scene& scene = GetScene();
    const int roll = scene.GetRandom().Range(0, 100);
    auto* map = Get<Map>();
    if (roll < chanceToDrop && map && map->IsFreeCellAvailable()) {
        if (TimedCrate::Drop(scene, kCrateKind, crateSprite, [this](TimedCrate&) { OnUnbox(); }))
            hooks::PlaySound(scene, Sounds::DropBox);
    }
    // The countdown restarts whether or not a crate dropped, so with the default 220 a full board
    // or a failed roll costs another 220 seconds.
    currTimer = static_cast<float>(timer);
}

TimedCrate& CoinsBox::RestoreCrate(Cell& cell) {
    return TimedCrate::Restore(cell, kCrateKind, crateSprite, [this](TimedCrate&) { OnUnbox(); });
}

void CoinsBox::OnUnbox() {
    engine::Scene& scene = GetScene();
    hooks::PlaySound(scene, Sounds::OpenGiftPanel);
    hooks::PlaySound(scene, Sounds::OpenPanel);
    if (PanelGO) {
        PanelGO->SetActive(true);
        PanelGO->SetAsLastSibling();
    }
    events::Trigger(PanelGO, "Open");
    auto* gm = Get<GameManager>();
    // At 50 coins per second the reward is 50 * 40 = 2000. It is added below as the panel opens,
    // so closing the panel pays nothing more.
    coinsReward = gm ? gm->CoinsSec * kRewardSeconds : 0;
    // The panel pays and closes: it offers no tripling (its watch button stays hidden), so its
    // text asks nothing.
    events::SetText(CoinsAmountText, "You received <color=#ffa500ff>" + Utilities::NiceCurrencyFormat(coinsReward, 2) +
                                         "</color> coins!");
    if (gm) gm->AddCoins(coinsReward);
    events::Show(WatchButtonGO, false);
}

void CoinsBox::OnClick_Watch() {
    if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::CoinsBox);
}

void CoinsBox::OnClick_Close() {
    if (!IsPanelShown()) return;
    events::Trigger(PanelGO, "Close");
    // The panel stays active for half a second after its "Close" trigger, since hiding it at once
    // would cut off the reaction to that trigger.
    Invoke(kHideDelay, [this] { events::Show(PanelGO, false); });
    hooks::PlaySound(GetScene(), Sounds::DoubleProductionWatched);
}

bool CoinsBox::IsPanelShown() const { return PanelGO && PanelGO->ActiveInHierarchy(); }
