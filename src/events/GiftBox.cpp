/*
 * Runs a free gift on a repeating cool-down: once the board level allows it a countdown starts, at
 * zero the claim button shows, and a claim drops a crate and starts the next wait. Update counts
 * down while activated is set and clears it at the end, which makes IsAvailable true until a claim
 * sets it again. Dropped and restored crates share OpenCrate, so both open alike.
 */
#include "events/GiftBox.hpp"

#include "core/Cell.hpp"
#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/SaveFileLoads.hpp"
#include "engine/Time.hpp"
#include "events/EventsUi.hpp"
#include "events/TimedCrate.hpp"
#include "persistence/KeptBoxes.hpp"
#include "progression/LevelSystem.hpp"
#include "ui/Utilities.hpp"

float GiftBox::CoolDown(int level) {
    switch (level) {
        case 0: return 90;
        case 1: return 120;
        case 2: return 180;
        default: return 0;
    }
}

void GiftBox::Awake() {
    engine::Scene& scene = GetScene();
    // The callback looks the box up when a crate comes back, and returns false if the scene has
    // none.
    KeptBoxes::Of(scene).Keep(kCrateKind, [&scene](Cell& cell) {
        auto* box = scene.Get<GiftBox>();
        if (box) box->RestoreCrate(cell);
        return box != nullptr;
    });
    SaveFileLoads::Of(GetScene()).Join(*this, 300, [this] { StartIfAvailable(); });
}

void GiftBox::Start() {
    if (!FeatureActivated) return;
    // Read before StartIfAvailable, which takes the cool-down from it: a stored 1 starts at 120 s,
    // not 90.
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) giftLevel = prefs->GetInt(kGiftLevelKey, 0);
    StartIfAvailable();
    ShowFaces();
}

void GiftBox::StartIfAvailable() {
    auto* levels = Get<LevelSystem>();
    if (!FeatureActivated || !levels || levels->CurrentLevel < kMinimumBoardLevel || activated) return;
    activated = true;
    _started = true;
    currTimer = CoolDown(giftLevel);
}

void GiftBox::Update() {
    if (!FeatureActivated) return;
    // A board that reaches the level during play starts the gift without a restart.
    if (!_started) {
        StartIfAvailable();
        if (!_started) return;
        ShowFaces();
    }
    if (!activated) return;
    // The frame that crosses zero still shows 0:00 and returns; the next one clears activated and
    // swaps the buttons.
    if (currTimer > 0) {
        currTimer -= static_cast<float>(GetTime().deltaTime);
        events::SetText(TimerText, Utilities::FloatToTime(currTimer > 0 ? currTimer : 0, "#0:00"));
        return;
    }
    activated = false;
    ShowFaces();
}

void GiftBox::ShowFaces() {
    const bool unlocked = _started;
    events::Show(UnlockAtLevelTextGO, !unlocked);
    if (GiftImg && GiftImg->image) GiftImg->image->color.a = unlocked ? 1.f : 0.5f;
    events::Show(ButtonGO, unlocked);
    events::Show(ButtonFreeGO, unlocked && currTimer <= 0);
    events::Show(ButtonTimerGO, unlocked && currTimer > 0);
}

void GiftBox::OnShopOpen() {
    auto* minions = Get<MinionsManager>();
    if (!FeatureActivated || !minions || minions->LastUnlockedMinion <= 4) return;
    ShowFaces();
}

void GiftBox::OnClick_GetGift() {
    if (!IsAvailable()) return;
    engine::Scene& scene = GetScene();
    auto* map = Get<Map>();
    if (!map || !map->IsFreeCellAvailable()) {
        hooks::PlaySound(scene, Sounds::OpenPanel);
        return;
    }
    TimedCrate* gift = TimedCrate::Drop(scene, kCrateKind, crateSprite, OpenCrate);
    // Nothing has changed up to here, so a full board or a failed drop leaves the gift claimable.
    if (!gift) return;
    events::Show(SuccessGiftPanel, true);
    activated = true;
    // The wait uses the level before it is raised: a claim at level 0 waits 90 s and stores 1, the
    // next waits 120 s and stores 2, later ones wait 180 s.
    currTimer = CoolDown(giftLevel);
    giftLevel = giftLevel == 0 ? 1 : 2;
    if (platform::Prefs* prefs = events::PrefsOf(scene)) prefs->SetInt(kGiftLevelKey, giftLevel);
    ShowFaces();
    hooks::PlaySound(scene, Sounds::DropBox);
    hooks::PlaySound(scene, Sounds::GotGift);
}

void GiftBox::OpenCrate(TimedCrate& crate) {
    engine::Scene& s = crate.GetScene();
    Cell* cell = crate.GetNode()->Parent() ? crate.GetNode()->Parent()->GetComponent<Cell>() : nullptr;
    auto* crates = s.Get<CratesManager>();
    if (cell && crates) crates->SpawnCrateInCell(*cell, hooks::BetterBoxesLevel(s), true);
}

TimedCrate& GiftBox::RestoreCrate(Cell& cell) { return TimedCrate::Restore(cell, kCrateKind, crateSprite, OpenCrate); }

void GiftBox::MakeAvailableNow() {
    _started = true;
    // Set together with a zero timer so that Update takes its expiry path and refreshes the
    // buttons.
    activated = true;
    currTimer = 0;
}
