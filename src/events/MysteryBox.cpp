#include "events/MysteryBox.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/SaveFileLoads.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "events/EventsUi.hpp"
#include "events/TimedCrate.hpp"
#include "persistence/KeptBoxes.hpp"
#include "progression/achievements/Achievements.hpp"

namespace {
constexpr double kFirstStartDelay = 3;
}

void MysteryBox::Awake() {
    engine::Scene& scene = GetScene();
    KeptBoxes& kept = KeptBoxes::Of(scene);
    kept.Keep(kCrateKind, [&scene](Cell& cell) {
        auto* box = scene.Get<MysteryBox>();
        if (box) box->RestoreCrate(cell);
        return box != nullptr;
    });
    // The open boxes are kept in this order: a knives box, a pick-a-box gift, a mystery box.
    kept.KeepOpened(300, kCrateKind, [&scene]() -> std::optional<int> {
        if (auto* box = scene.Get<MysteryBox>()) return box->UnclosedCrate();
        return std::nullopt;
    });
    SaveFileLoads::Of(GetScene()).Join(*this, 100, [this] { StartTimer(); });
}

void MysteryBox::Start() {
    LoadOwedBoxes();
    events::RegisterReward(GetScene(), Ads::VideoType::MysteryBox, [this] { OnVideoWatched(); });
    Invoke(kFirstStartDelay, [this] {
        _startDelayPassed = true;
        StartTimer();
    });
}

// A box owed is earned: it waits for a free cell across restarts too. The list is written when
// it changes and reaches the disk with the next save of the board, so a box is either owed or on
// the board in what a save holds, never both.
void MysteryBox::LoadOwedBoxes() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs) return;
    const int count = std::clamp(prefs->GetInt(kOwedCountKey, 0), 0, kMaxOwedBoxes);
    for (int i = 0; i < count; ++i) {
        const int level = prefs->GetInt(kOwedLevelKey + std::to_string(i), -1);
        if (level >= 0 && level < MinionsManager::kLevelCount) _owedBoxes.push_back(level);
    }
}

void MysteryBox::StoreOwedBoxes() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs) return;
    prefs->SetInt(kOwedCountKey, static_cast<int>(_owedBoxes.size()));
    for (std::size_t i = 0; i < _owedBoxes.size(); ++i)
        prefs->SetInt(kOwedLevelKey + std::to_string(i), _owedBoxes[i]);
}

void MysteryBox::StartTimer() {
    auto* minions = Get<MinionsManager>();
    // The activated test keeps a repeated call from resetting a countdown already under way.
    if (!Enable || activated || !minions || minions->LastUnlockedMinion < kMinimumDiscoveredLevel) return;
    if (timer == kShortenedFrom) timer = kShortenedTo;
    activated = true;
    currTimer = static_cast<float>(timer);
}

void MysteryBox::Update() {
    // Boxes owed from an earlier run wait for the start-up: the saved minions are still landing.
    if (!_owedBoxes.empty() && _startDelayPassed) {
        auto* map = Get<Map>();
        auto* crates = Get<CratesManager>();
        if (map && crates && map->IsFreeCellAvailable()) {
            crates->SpawnCrate(_owedBoxes.front(), false);
            _owedBoxes.erase(_owedBoxes.begin());
            StoreOwedBoxes();
        }
    }
    if (!Enable) return;
    if (!activated && _startDelayPassed) StartTimer();
    if (!activated) return;
    if (currTimer > 0) {
        currTimer -= static_cast<float>(GetTime().deltaTime);
        return;
    }
    auto* map = Get<Map>();
    if (map && map->IsFreeCellAvailable()) DropStep();
}

void MysteryBox::DropStep() {
    engine::Scene& scene = GetScene();
    if (platform::Prefs* prefs = events::PrefsOf(scene); prefs && prefs->GetInt(kMoreMysteryKey, 0) == 1)
        chanceToDrop = 100;
    const int roll = scene.GetRandom().Range(0, 100);
    if (roll < chanceToDrop) {
        TimedCrate* crate =
            TimedCrate::Drop(scene, kCrateKind, crateSprite, [this](TimedCrate& c) { OpenFromCrate(c); });
        if (crate) {
            crate->OnClick_SetTitleText(crateTitle);
            hooks::PlaySound(scene, Sounds::DropBox);
        }
    }
    currTimer = static_cast<float>(timer);
}

TimedCrate& MysteryBox::RestoreCrate(Cell& cell) {
    TimedCrate& crate =
        TimedCrate::Restore(cell, kCrateKind, crateSprite, [this](TimedCrate& c) { OpenFromCrate(c); });
    crate.OnClick_SetTitleText(crateTitle);
    return crate;
}

void MysteryBox::OpenFromCrate(TimedCrate& crate) {
    if (auto* achievements = Get<Achievements>()) achievements->Increase(AchievementsEnum::MysteryHero);
    OpenPanel(crate.GetTitleText());
    engine::Node* parent = crate.GetNode()->Parent();
    Cell* cell = parent ? parent->GetComponent<Cell>() : nullptr;
    _crateCell = cell ? cell->CellIndex : -1;
}

std::optional<int> MysteryBox::UnclosedCrate() const {
    if (_crateCell < 0 || !IsPanelShown()) return std::nullopt;
    return _crateCell;
}

// Level 10 gives 6; levels up to 4 give 0 instead of a negative index.
int MysteryBox::MaximumMinionIndexFor(int L) { return std::max(0, L - 4); }

void MysteryBox::OpenPanel(const std::string& title) {
    _crateCell = -1;
    engine::Scene& scene = GetScene();
    hooks::PlaySound(scene, Sounds::OpenGiftPanel);
    hooks::PlaySound(scene, Sounds::OpenPanel);
    if (PanelGO) {
        PanelGO->SetActive(true);
        PanelGO->SetAsLastSibling();
    }
    events::Trigger(PanelGO, "Open");
    events::SetText(TitleText, title);
    auto* minions = Get<MinionsManager>();
    const int L = minions ? minions->LastUnlockedMinion : 0;
    maximumMinionIndex = MaximumMinionIndexFor(L);
    const int low = std::max(0, L - 6);
    const int a = low < maximumMinionIndex ? scene.GetRandom().Range(low, maximumMinionIndex) : low;
    currMinionIndex = a == 0 ? 1 : a;
    ShowMinion();
    events::Show(UpgradedSuccesfulGO, false);
    // An offer already at the limit has nothing to upgrade: without this check the upgrade never
    // reached the limit and went on past every level found.
    const bool canUpgrade = currMinionIndex < maximumMinionIndex;
    events::Show(UpgradeButtonGO, canUpgrade);
    events::Show(WatchAdTextGO, canUpgrade && !mysterySherlockActivated);
    events::Show(UpgradedSuccesfulGO, !canUpgrade);
    events::Show(CloseButtonGO, false);
    Invoke(kCloseButtonDelay, [this] { events::Show(CloseButtonGO, true); });
    events::Trigger(TitleAnimator, "Start");
}

void MysteryBox::ShowMinion() {
    auto* minions = Get<MinionsManager>();
    events::SetText(MinionNameText, minions ? minions->GetNameByIndex(currMinionIndex) : std::string());
    events::SetSprite(MinionImg, "minion_" + std::to_string(currMinionIndex));
}

void MysteryBox::OnClick_Upgrade() {
    if (!IsPanelShown() || currMinionIndex >= maximumMinionIndex) return;
    if (mysterySherlockActivated) {
        Upgrade();
        return;
    }
    if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::MysteryBox);
}

// The video's reward: the upgrade the player watched for.
void MysteryBox::OnVideoWatched() {
    if (IsPanelShown()) Upgrade();
}

void MysteryBox::Upgrade() {
    // Tested again because the video path arrives here without passing through OnClick_Upgrade at
    // that moment.
    if (currMinionIndex >= maximumMinionIndex) return;
    currMinionIndex += 1;
    ShowMinion();
    if (currMinionIndex >= maximumMinionIndex) {
        events::Show(UpgradeButtonGO, false);
        events::Show(WatchAdTextGO, false);
        events::Show(UpgradedSuccesfulGO, true);
        hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    }
}

void MysteryBox::OnClick_Close() {
    // One box per panel: the close button goes with the first tap, before the panel hides.
    if (!IsPanelShown() || !CloseButtonGO || !CloseButtonGO->ActiveSelf()) return;
    events::Show(CloseButtonGO, false);
    _crateCell = -1;
    events::Trigger(PanelGO, "Close");
    Invoke(kHideDelay, [this] { events::Show(PanelGO, false); });
    // The cell the crate left may have been filled while the panel was open: the box the
    // player upgraded waits for a free cell rather than being lost.
    auto* map = Get<Map>();
    if (map && map->IsFreeCellAvailable()) {
        if (auto* crates = Get<CratesManager>()) crates->SpawnCrate(currMinionIndex, false);
    } else {
        _owedBoxes.push_back(currMinionIndex);
        StoreOwedBoxes();
        GetScene().GetLog().Info("mystery box: the board is full; its box drops when a cell is free");
    }
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

bool MysteryBox::IsPanelShown() const { return PanelGO && PanelGO->ActiveInHierarchy(); }
