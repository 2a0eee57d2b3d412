/*
 * Puts minions on cells, runs their payouts every two seconds and presents new highest levels.
 * Placements go through SpawnMinionExecute, whose SpawnMinion routine adds the node's id to
 * Minions, the list the production pass walks. A merge to a new highest level, or an upgrade,
 * starts Presentation unless _canStartDiscoveredEffect is off. CloseNewMinionScreen then ends it,
 * after a tap or at once for a skipped screen, and tells the Discoveries listeners.
 */
#include "core/MinionsManager.hpp"

#include <string>

#include "core/BoardEvents.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/Minion.hpp"
#include "core/MinionNames.hpp"
#include "engine/Scene.hpp"
#include "platform/Localisation.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

void MinionsManager::Awake() {
    // The core's own notice of a discovery, between the features that react before it and after.
    Discoveries::Of(GetScene()).Join(*this, Discoveries::kCoreNotice, [this](int level) {
        engine::Scene& scene = GetScene();
        hooks::SendAnalyticsEvent(scene, "last_unlocked_minion", {{"index", std::to_string(level)}});
        if (tapToContinue) tapToContinue->SetActive(false);
        // Taps on the screen stay locked until the next presentation's wait ends, so a second tap
        // while it closes does not run the close-out again.
        _canTapToContinue = false;
        hooks::PlaySound(scene, Sounds::GotNewMinion);
    });
}

void MinionsManager::Start() {
    InvokeRepeating(kProducePeriod, kProducePeriod, [this] { ProduceCoins(); });
}

// A scene without a prefs service gets the fallback too, so callers need no check of their own.
int MinionsManager::PrefInt(const char* key, int fallback) const {
    platform::Prefs* prefs = GetScene().Services().prefs;
    return prefs ? prefs->GetInt(key, fallback) : fallback;
}

void MinionsManager::Trigger(engine::Node* node, const char* trigger) {
    if (node) node->SetTrigger(trigger);
}

std::string MinionsManager::GetNameByIndex(int index) const { return MinionNames::Term(index); }

// Valid levels are 0 to kLevelCount - 1; another one is logged and leaves the cell untouched,
// while an occupied or reserved cell is passed over silently.
void MinionsManager::SpawnMinionExecute(Cell& cell, int index, float delay, bool /*onStart*/) {
    if (index < 0 || index >= kLevelCount) {
        GetScene().GetLog().Error("SpawnMinionExecute: there is no level " + std::to_string(index));
        return;
    }
    if (!cell.IsReallyEmpty()) return;
    StartRoutine(SpawnMinion(&cell, index, delay));
}

engine::Routine MinionsManager::SpawnMinion(Cell* cell, int index, float delay) {
    cell->ExpectItem();  // reserved: nobody else picks this cell while we wait
    co_await engine::WaitForSeconds(delay);
    // No co_await follows, so the routine runs from giving up the reservation to IsEmpty = false
    // without pausing in between.
    cell->ItemArrived();

    engine::Scene& scene = GetScene();
    engine::Node& node = cell->GetNode()->AddChild("Minion");
    node.sizeDelta = {kMinionSize, kMinionSize};
    node.AddImage("minion_0");
    node.AddAnimator();
    if (minionTemplate) minionTemplate(node);
    Minion& minion = scene.Add<Minion>(&node);
    // The id is kept instead of a pointer, so a minion destroyed later is simply not found and the
    // next production pass drops it.
    Minions.push_back(node.Id());

    TutorialStep step = hooks::TutorialCurrentStep(scene);
    if (step == TutorialStep::TapToOpenCrates) {
        minion.CanDrag = false;
    } else if (step == TutorialStep::LetsDoItAgain && cell->CellIndex == 2) {
        hooks::TutorialOnSecondCrateUnlock(scene);
        minion.CanDrag = false;
    }
    // Level 0 needs no call: the node already starts with the picture "minion_0".
    if (index > 0) minion.SetLevel(index);
    auto* gm = Get<GameManager>();
    // Adds the level's base income to the running rate; OnMinionMerged takes it off again when
    // this minion is merged.
    if (gm) gm->AddCoinsSec(gm->Math().GetCoinsAmountMinionProduce(index));

    cell->IsEmpty = false;
    cell->DisplayNumber(index);
    // The node starts at height 60 and the tween below brings it down to 15 in half a second.
    node.anchoredPosition = {0, kSpawnHeight};
    float scale = MapSettings::GetMinionScale(0);
    node.localScale = {scale, scale};
    minion.SetCell(cell);
    scene.Tweens().AnchoredMoveY(node, kLandingHeight, kLandingSeconds).SetOwner(minion);
    minion.PlayBounceAnimation();
    cell->PutInDrawingPlace(node);
    minion.ProduceCoins();

    // The card event's second chance may bring a copy of the same level.
    if (hooks::SecondChanceActive(scene) && scene.GetRandom().Range(0, 100) < 50 && !isSecondDrop)
        StartRoutine(SecondCopy(index));
}

engine::Routine MinionsManager::SecondCopy(int index) {
    // Set before the copy is spawned, so the copy cannot roll for another one: it lands about 0.2
    // s from now (0.1 s here, 0.1 s in its spawn) and the block lasts 1 s. Other minions that land
    // within that second do not roll either. The Invoke clears the mark even when the routine
    // leaves early.
    isSecondDrop = true;
    Invoke(kSecondCopyBlock, [this] { isSecondDrop = false; });
    co_await engine::WaitForSeconds(0.1);
    auto* map = Get<Map>();
    if (!map || !map->IsFreeCellAvailable()) co_return;
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) co_return;
    if (Cell* cell = map->GetRndFreeCellTransform()) {
        SpawnMinionExecute(*cell, index, 0.1f);
        hooks::WeaponCameFromDoubleBox(GetScene());
    }
}

void MinionsManager::LoadMinionsOnStart(const std::vector<int>& levels, const std::vector<int>& cellIndices) {
    auto* map = Get<Map>();
    if (!map) return;
    if (levels.size() != cellIndices.size())
        GetScene().GetLog().Error("LoadMinionsOnStart: " + std::to_string(levels.size()) + " levels for " +
                                  std::to_string(cellIndices.size()) + " cells; the extra ones are ignored");
    // Levels and cells are paired by position up to the shorter list: 5 levels with 3 cells place
    // the first 3.
    std::size_t n = std::min(levels.size(), cellIndices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Cell* cell = map->CellAt(cellIndices[i]);
        if (!cell) {
            GetScene().GetLog().Error("LoadMinionsOnStart: there is no cell " + std::to_string(cellIndices[i]));
            continue;
        }
        // Cells 0 to 11 are filled now, cells from 12 on after a second. LateSpawn gets the index,
        // not the pointer, because it looks the cell up again after its wait.
        if (cellIndices[i] < kFirstLateCell)
            SpawnMinionExecute(*cell, levels[i], 0.f, true);
        else
            StartRoutine(LateSpawn(cellIndices[i], levels[i]));
    }
}

engine::Routine MinionsManager::LateSpawn(int cellIndex, int level) {
    co_await engine::WaitForSeconds(kLateCellDelay);  // the lockable cells settle first
    auto* map = Get<Map>();
    if (Cell* cell = map ? map->CellAt(cellIndex) : nullptr) SpawnMinionExecute(*cell, level, 0.f, true);
}

void MinionsManager::ProduceCoins() {
    engine::Scene& scene = GetScene();
    // Compacts the list while walking it: live ids move forward in their order and the tail is cut
    // off, so {7, 8, 9} with 8 destroyed becomes {7, 9}.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Minions.size(); ++i) {
        engine::NodeId id = Minions[i];
        engine::Node* node = scene.FindNode(id);
        Minion* minion = node && !node->IsBeingDestroyed() ? node->GetComponent<Minion>() : nullptr;
        if (!minion || minion->IsDestroyed()) continue;
        Minions[kept++] = id;
        minion->ProduceCoins();
    }
    Minions.resize(kept);
    // Sent once per pass, after the payouts, and not at all for a board without live minions.
    if (kept > 0) BoardEvents::Of(scene).Run(scene, BoardEvent::CoinsProduced);
}

// Adds up the payouts of one pass and divides by its two seconds: 30 coins a pass are 15 a second.
// Dead ids are skipped but stay in the list, since this method is const.
double MinionsManager::CoinsPerSecond() const {
    double perPass = 0;
    for (engine::NodeId id : Minions) {
        engine::Node* node = GetScene().FindNode(id);
        Minion* minion = node && !node->IsBeingDestroyed() ? node->GetComponent<Minion>() : nullptr;
        if (minion && !minion->IsDestroyed()) perPass += minion->GetProduceCoinsValue();
    }
    return perPass / kProducePeriod;
}

void MinionsManager::OnMinionMerged(Minion* m) {
    if (!m || m->IsDestroyed()) {
        GetScene().GetLog().Info("MINION NULL!!!");
        return;
    }
    // Index is read as the level before the merge, so the result is Index + 1. With a highest
    // level of 4, merging two of index 4 is a discovery, merging two of index 3 is not.
    if (m->Index + 1 > LastUnlockedMinion) NewMinionDiscovered(*m);
    if (auto* gm = Get<GameManager>()) {
        // Two minions of the old level leave the rate and one of the next joins it: with bases of
        // 10 and 25 it changes by 25 - 20 = +5.
        double base = gm->Math().GetCoinsAmountMinionProduce(m->Index);
        gm->AddCoinsSec(-base);
        gm->AddCoinsSec(-base);
        gm->AddCoinsSec(gm->Math().GetCoinsAmountMinionProduce(m->Index + 1));
    }
    if (auto* clicker = Get<Clicker>()) clicker->StartTimer();
    if (Cell* cell = m->GetCell()) cell->DisplayNumber(m->Index + 1);
    hooks::PlaySound(GetScene(), Sounds::MinionMerge);
    m->PlayBounceAnimation();
    m->ProduceCoins();
    if (Cell* cell = m->GetCell()) cell->PutInDrawingPlace(*m->GetNode());
    BoardEvents::Of(GetScene()).Run(GetScene(), BoardEvent::Merged);
}

// The highest level only goes up here. The presentation shows that highest level, which is not
// `level` when `level` is lower.
void MinionsManager::OnMinionsUpgraded(int level) {
    if (LastUnlockedMinion < level) LastUnlockedMinion = level;
    if (_canStartDiscoveredEffect) StartRoutine(Presentation(LastUnlockedMinion));
}

void MinionsManager::NewMinionDiscovered(Minion& m) {
    LastUnlockedMinion = m.Index + 1;
    hooks::HideTutorialFourthStep(GetScene());
    if (_canStartDiscoveredEffect) StartRoutine(Presentation(LastUnlockedMinion));
}

engine::Routine MinionsManager::Presentation(int level) {
    engine::Scene& scene = GetScene();
    // Keeps a second presentation from starting over this one; CloseNewMinionScreen and the end of
    // this routine open it again.
    _canStartDiscoveredEffect = false;
    if (level > 3)
        Invoke(kNftOfferDelay, [this] { hooks::OpenNftPackOffer(GetScene()); });
    else
        hooks::HideNftPackOffer(scene);
    hooks::PlaySound(scene, Sounds::NewMinionDiscovered);
    // An earlier discovery's screen the player has not dismissed yet (its close-out has not run).
    const bool screenShowing = _newMinionDiscoveredActivated && newMinionPanel && newMinionPanel->ActiveSelf();
    _newMinionDiscoveredActivated = true;

    int hideKnown = PrefInt("HideKnownWeapon");
    // Counts levels from 1, so index L is compared as L + 1. With 8 stored and hiding on, index 7
    // is known (8 >= 8) and skipped, while index 8 (8 >= 9 fails) gets its screen.
    int highest = PrefInt("HighestMinionLevelEvenReached");
    // A known level skips the screen, but not one still showing: the skipped close-out neither
    // hides it nor leaves it a way out, so it takes this level instead and closes as usual.
    _screenSkipped = !screenShowing && hideKnown == 1 && highest >= LastUnlockedMinion + 1;
    if (_screenSkipped) {
        CloseNewMinionScreen();  // a level known from an earlier run: no screen, same close-out
    } else {
        if (newMinionPanel) newMinionPanel->SetActive(true);
        Trigger(title, "Start");
        if (minionImage) {
            if (minionImage->image) minionImage->image->sprite = "minion_" + std::to_string(level);
            minionImage->SetTrigger("Start");
        }
        if (minionName) {
            const platform::Localisation* loc = scene.Services().localisation;
            std::string name = loc ? loc->Get(MinionNames::Term(level)) : std::string(MinionNames::BaseName(level));
            // Players see levels counted from 1: index 0 is shown as "1. " and its name.
            if (minionName->text) minionName->text->text = std::to_string(level + 1) + ". " + name;
            minionName->SetTrigger("Start");
        }
        Trigger(rays, "Forward");
        Trigger(mediumCircle, "Medium");
        Trigger(smallCircle, "Forward");
        if (tapToContinue) tapToContinue->SetActive(false);
        auto* gm = Get<GameManager>();
        if (gm && gm->TotalGold > 0 && hideKnownWeaponToggle)
            hideKnownWeaponToggle->SetActive(hideKnown != 1 && !hooks::SimpleVersionEnabled(scene));
        if (highest < level + 1) hooks::SendAnalyticsEvent(scene, "level_achieved", {});
    }

    co_await engine::WaitForSeconds(kPresentationSeconds);
    // A skipped screen has already had its close-out, so the tap stays locked; unlocking it would
    // let a tap run the close-out again.
    if (!_screenSkipped) {
        if (tapToContinue) {
            tapToContinue->SetActive(true);
            tapToContinue->SetTrigger("Start");
        }
        _canTapToContinue = true;
        if (closeButton) closeButton->SetActive(true);
    }
    hooks::SaveGame(scene);
    _canStartDiscoveredEffect = true;
}

void MinionsManager::OnClick_NewMinionDiscovered() {
    // Reset even when the tap comes too early, so taps made during the lock do not count towards a
    // later double tap.
    doubleTapCounter = 0;
    if (!_canTapToContinue) return;
    CloseNewMinionScreen();
}

void MinionsManager::OnClick_DoubleTapToClose() {
    if (++doubleTapCounter >= 2) OnClick_NewMinionDiscovered();
}

void MinionsManager::OnClick_HideKnownWeapon() {
    if (!canClickHideKnownWeapon) return;
    canClickHideKnownWeapon = false;
    Invoke(kHideToggleLock, [this] { canClickHideKnownWeapon = true; });
    // Lets the toggle close the screen even before the presentation's wait has ended.
    _canTapToContinue = true;
    OnClick_NewMinionDiscovered();
    // Flips the setting, with an unset one counting as off: 1 becomes 0, anything else 1. It is
    // stored after the close-out, whose listeners still find the old value.
    int hide = PrefInt("HideKnownWeapon") == 1 ? 0 : 1;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt("HideKnownWeapon", hide);
    if (hideKnownWeaponCheckMark) hideKnownWeaponCheckMark->SetActive(hide == 1);
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
}

void MinionsManager::CloseNewMinionScreen() {
    engine::Scene& scene = GetScene();
    CancelInvoke(_autoClose);
    if (!_screenSkipped) {
        for (engine::Node* node : {title, minionImage, minionName, rays, mediumCircle, smallCircle})
            Trigger(node, "Back");
        if (newMinionPanel) {
            engine::NodeId panel = newMinionPanel->Id();
            // The half second leaves the "Back" animations time to play. A presentation that
            // starts meanwhile sets _newMinionDiscoveredActivated again, and the panel then stays
            // up for it.
            Invoke(kScreenHideDelay, [this, panel] {
                if (engine::Node* n = GetScene().FindNode(panel); n && !_newMinionDiscoveredActivated) n->SetActive(false);
            });
        }
    }
    // Cleared for a skipped screen too: nothing is showing, and popups wait on this mark.
    _newMinionDiscoveredActivated = false;

    // Listeners hear the highest level at closing time, which may have risen since the screen
    // opened.
    const int L = LastUnlockedMinion;
    Discoveries::Of(scene).Run(scene, L);
    if (closeButton) closeButton->SetActive(false);
    _canStartDiscoveredEffect = true;
    hooks::SendAnalyticsEvent(scene, "skin_unlock",
                              {{"skin_type", "hero"},
                               {"skin_name", std::to_string(L) + "_morvane"},
                               {"skin_rarity", "common"},
                               {"unlock_type", "new_minion_discovered"}});
}
