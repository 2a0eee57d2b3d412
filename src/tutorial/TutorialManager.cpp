/*
 * Leads a new player from the welcome message to a first merge, plays an acted explanation and
 * then opens the main screen. The step lives in currentStep and in the store, and SetStep changes
 * both; StartTutorial reads it 2 s after the scene starts and picks up from there. A merge arrives
 * through the Discoveries callback, which starts the panel, and the panel's Next button reports
 * back through AnimationWasWatched, which ends the tutorial. Meanwhile Update counts how long a
 * step has waited and acts for an idle player. Delayed calls on minions keep node ids and look
 * them up again, since a minion can go in between.
 */
#include "tutorial/TutorialManager.hpp"

#include <algorithm>

#include "ads/AdsManager.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Crate.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "engine/TweenRunner.hpp"
#include "persistence/SimpleVersion.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace {

// Null is allowed because a layout may leave a node out, as with the collection button.
void SetActive(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

bool Alive(engine::Scene& scene, engine::NodeId id) {
    engine::Node* node = scene.FindNode(id);
    return node && !node->IsBeingDestroyed();
}

// Turns a kept id back into a minion, or null when the node is gone, is being destroyed, has no
// Minion, or the minion is already marked destroyed. Delayed calls need this check before they
// touch a minion again.
Minion* MinionOf(engine::Scene& scene, engine::NodeId id) {
    engine::Node* node = scene.FindNode(id);
    if (!node || node->IsBeingDestroyed()) return nullptr;
    Minion* minion = node->GetComponent<Minion>();
    return minion && !minion->IsDestroyed() ? minion : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The explanation panel.

void TutorialAnimationPanel::Show(engine::Node* node, bool on) { SetActive(node, on); }

void TutorialAnimationPanel::Trigger(engine::Node* node, const char* name) {
    if (node) node->SetTrigger(name);
}

// A merge flash is a burst, as on a board cell: it goes again before the new weapon is looked at.
void TutorialAnimationPanel::Flash(engine::Node* flash) {
    if (!flash) return;
    Show(flash, true);
    Trigger(flash, "Start");
    // The id is kept instead of the pointer, because the node may no longer exist when the 0.4 s
    // are over.
    const engine::NodeId id = flash->Id();
    Invoke(kFlashSeconds, [this, id] {
        if (engine::Node* node = GetScene().FindNode(id)) Show(node, false);
    });
}

// Starts the show from the beginning, stopping a routine still held from an earlier call.
// `running` is set here, before the 1 s opening delay, so that OnMinionsMerged already sees the
// panel as playing and does not restart it.
void TutorialAnimationPanel::DisplayPanelExecute() {
    if (_routine) StopRoutine(_routine);
    _closing = false;
    running = true;
    _routine = StartRoutine(DisplayPanel());
}

// The timeline, in seconds from the start: panel at 1.0, first pair at 1.5 and 2.0, moving
// together at 2.5, flash at 3.0, result at 3.25. That result steps aside at 4.25, its partner
// appears at 4.75, they move at 5.25, flash at 5.75, and the last minion comes with the text and
// the button at 6.0.
engine::Routine TutorialAnimationPanel::DisplayPanel() {
    engine::Scene& scene = GetScene();
    auto play = [&scene](Sounds sound) { hooks::PlaySound(scene, sound); };
    // A replay may find pictures left on from the last run, so all of them are hidden before the
    // panel opens.
    for (engine::Node* node : minions) Show(node, false);
    for (engine::Node* node : flashes) Show(node, false);
    Show(text, false);
    Show(nextButton, false);

    co_await engine::WaitForSeconds(kOpenDelay);
    Show(panel, true);
    Trigger(panel, "Open");
    play(Sounds::OpenPanel);
    co_await engine::WaitForSeconds(0.5);
    Show(minions[0], true);
    play(Sounds::PutMinionIntoCell);
    co_await engine::WaitForSeconds(0.5);
    Show(minions[1], true);
    play(Sounds::PutMinionIntoCell);
    co_await engine::WaitForSeconds(0.5);
    Trigger(minions[0], "MoveRight");
    Trigger(minions[1], "MoveLeft");
    co_await engine::WaitForSeconds(0.25);
    play(Sounds::Swipe);
    co_await engine::WaitForSeconds(0.25);
    Show(minions[0], false);
    Show(minions[1], false);
    // The flash lasts 0.4 s and the new minion appears after 0.25 s, so the picture comes up while
    // the flash is still showing.
    Flash(flashes[0]);
    co_await engine::WaitForSeconds(0.25);
    Show(minions[2], true);
    play(Sounds::GotNewMinion);
    co_await engine::WaitForSeconds(1.0);
    Trigger(minions[2], "MoveLeftBottom");
    co_await engine::WaitForSeconds(0.5);
    Show(minions[3], true);
    play(Sounds::PutMinionIntoCell);
    co_await engine::WaitForSeconds(0.5);
    Trigger(minions[2], "MoveRight");
    Trigger(minions[3], "MoveLeft");
    co_await engine::WaitForSeconds(0.25);
    play(Sounds::Swipe);
    co_await engine::WaitForSeconds(0.25);
    Show(minions[2], false);
    Show(minions[3], false);
    Flash(flashes[1]);
    co_await engine::WaitForSeconds(0.25);
    Show(minions[4], true);
    Show(text, true);
    // OnClick_Next refuses while this button is inactive, so the panel cannot be closed before the
    // show has reached its end.
    Show(nextButton, true);
    play(Sounds::GotNewMinion);
}

// `_closing` makes a second tap during the 0.5 s of closing do nothing; otherwise the sound, the
// trigger and the delayed call would run twice.
void TutorialAnimationPanel::OnClick_Next() {
    if (!running || _closing || !nextButton || !nextButton->ActiveInHierarchy()) return;
    _closing = true;
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
    Trigger(panel, "Close");
    // The panel stays active until the delay is over so that its "Close" animation can be seen.
    // The tutorial is told last, when the panel is already hidden and both flags are reset.
    Invoke(kCloseDelay, [this] {
        Show(panel, false);
        running = false;
        _closing = false;
        if (auto* tutorial = Get<TutorialManager>()) tutorial->AnimationWasWatched();
    });
}

// ---------------------------------------------------------------------------------------------
// The tutorial.

void TutorialManager::Awake() {
    engine::Scene& scene = GetScene();
    // The step check keeps discoveries made in other steps, or long after the tutorial, from
    // opening the explanation panel.
    Discoveries::Of(scene).Join(*this, 600, [this](int) {
        if (currentStep == TutorialStep::IdenticalCanBeMerged) OnMinionsMerged();
    });
    platform::Prefs* prefs = scene.Services().prefs;
    if (prefs && !prefs->HasKey(kKey) && !scene.Services().tutorialForNewPlayers) {
        // A save without a step, on a host that starts new players past the tutorial.
        prefs->SetInt(kKey, static_cast<int>(TutorialStep::Finished));
    }
    // Read now as well as at the resume, so that the board's rules see the player's real step
    // from the first frame (a finished player is never treated as a newcomer meanwhile).
    currentStep = static_cast<TutorialStep>(prefs ? prefs->GetInt(kKey, 0) : static_cast<int>(TutorialStep::Finished));
}

void TutorialManager::Start() {
    // The top bar stays hidden while the tutorial runs, and the other buttons answer no tap.
    if (currentStep != TutorialStep::Finished) {
        SetActive(TopUI, false);
        ShieldInput(true);
    }
    // No message shows until StartTutorial runs. Until then `_isTutorialActive` is false too, so
    // Update does not count any waiting time.
    for (std::size_t i = 0; i < stepsGO.size(); ++i) ShowStep(static_cast<int>(i), false);
    SetActive(MergeFinger, false);
    Invoke(kResumeDelay, [this] { StartTutorial(); });
}

// Memory and store must change together: StartTutorial reads the store again, so a step set in
// memory alone would be lost there. Without a store the step lasts as long as this object.
void TutorialManager::SetStep(TutorialStep step) {
    currentStep = step;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kKey, static_cast<int>(step));
}

// An index outside the list is ignored, so a layout with fewer step boxes still works.
void TutorialManager::ShowStep(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(stepsGO.size())) SetActive(stepsGO[static_cast<std::size_t>(index)], on);
}

void TutorialManager::Report(const char* stepName) {
    hooks::SendAnalyticsEvent(GetScene(), "tutorial", {{"step_name", stepName}});
}

void TutorialManager::StartDropTimer() {
    if (auto* clicker = Get<Clicker>()) clicker->StartTimer();
}

void TutorialManager::ShowTopAfterDelay() {
    Invoke(kTopBarDelay, [this] { SetActive(TopUI, true); });
}

// Resumes by the stored number. Early steps set `_isTutorialActive`, which lets Update act for the
// player; late and finished ones lift the shield, bring back the top bar after 2 s and start the
// box drop.
void TutorialManager::StartTutorial() {
    if (const platform::Prefs* prefs = GetScene().Services().prefs)
        currentStep = static_cast<TutorialStep>(prefs->GetInt(kKey, 0));
    _timer = 0;
    switch (static_cast<int>(currentStep)) {
        case 0:
            _isTutorialActive = true;
            ShowStep(0, true);
            Report("01_welcome");
            break;
        case 1:
            _isTutorialActive = true;
            // The box-opening step is passed over: this call stores the merge step at once and
            // starts the finger.
            OnSecondCrateUnlock();
            // The minions of the welcome may not have reached the save: the box drop brings the
            // pair to merge, as at a resume of step 3.
            StartDropTimer();
            break;
        case 2:
            _isTutorialActive = true;
            break;
        case 3:
            _isTutorialActive = true;
            // A merge made just before a restart, whose new-minion screen never closed.
            Invoke(kMergeCheckDelay, [this] {
                // The player may have merged during the 2 s, in which case the step has moved on
                // and the panel must not be started again.
                if (currentStep != TutorialStep::IdenticalCanBeMerged) return;
                auto minions = MinionsOnBoard();
                // The tutorial hands out level-0 minions, so a higher Index on the board shows
                // that a merge has already taken place.
                if (std::any_of(minions.begin(), minions.end(), [](const Minion* m) { return m->Index > 0; }))
                    OnMinionsMerged();
            });
            OnSecondCrateUnlock();
            StartDropTimer();
            break;
        case 4:
        case 5:
            _isTutorialActive = true;
            // The explanation was not watched to its end, so it is played again from the start.
            OnMinionsMerged();
            break;
        case 6:
        case 7:
        case 8:
            ShieldInput(false);
            SetStep(TutorialStep::Finished);
            ShowTopAfterDelay();
            StartDropTimer();
            break;
        default: {
            // Finished (and any value this version does not know).
            ShieldInput(false);
            // An unknown number is stored back as Finished, so the next start finds a known step.
            if (currentStep != TutorialStep::Finished) SetStep(TutorialStep::Finished);
            StartDropTimer();
            ShowTopAfterDelay();
            auto* simple = Get<SimpleVersion>();
            if (simple && simple->Enabled) {
                // Activation runs once and must come before the top is shown; `activated` guards
                // against doing it again.
                if (!simple->activated) simple->Activate();
                simple->ShowTop();
                if (auto* settings = Get<MapSettings>()) settings->CheckSimpleVersionSettings();
            }
            if (auto* ads = Get<Ads::AdsManager>()) ads->OnFinishTutorial();
            break;
        }
    }
}

// Reached from the button or from Update after the wait. The step changes first, so a second tap
// fails the check and cannot spawn another pair.
void TutorialManager::OnClick_Next() {
    if (currentStep != TutorialStep::Welcome || !_isTutorialActive) return;
    SetStep(TutorialStep::TapToOpenCrates);
    _timer = 0;
    ShowStep(0, false);
    auto* map = Get<Map>();
    auto* minions = Get<MinionsManager>();
    if (map && minions) {
        // An occupied cell is left alone, so fewer than two minions may appear: with a box in cell
        // 1, only cell 2 gets one.
        for (int index : {1, 2}) {
            Cell* cell = map->CellAt(index);
            if (cell && cell->IsEmpty && !cell->HoldsAnyItem()) minions->SpawnMinionExecute(*cell, 0, 0.f);
        }
    }
    hooks::PlaySound(GetScene(), Sounds::ShowSpeech);
    // This replaces the TapToOpenCrates step stored a few lines above, so that step stays in the
    // store only if the game stops in between.
    OnSecondCrateUnlock();
    Report("02_click_next");
}

// Enters the merge step, whatever the step was before, so callers must be sure that it is due.
// Resetting the timer gives the player a full 10 s before AutoMerge steps in.
void TutorialManager::OnSecondCrateUnlock() {
    SetStep(TutorialStep::IdenticalCanBeMerged);
    _timer = 0;
    ShowStep(2, false);
    ShowStep(3, true);
    engine::Scene& scene = GetScene();
    if (auto* minions = Get<MinionsManager>())
        for (engine::NodeId id : minions->Minions)
            if (Minion* m = MinionOf(scene, id)) m->CanDrag = true;
    hooks::PlaySound(scene, Sounds::ShowSpeech);
    StartFingerHint();
}

// Safe to call repeatedly: a finished tutorial is left alone, and so is a panel that is already
// playing. A resumed DisplayAnimation step with no panel running falls through and starts it.
void TutorialManager::OnMinionsMerged() {
    if (currentStep == TutorialStep::Finished) return;
    if (currentStep == TutorialStep::DisplayAnimation) {
        if (auto* panel = Get<TutorialAnimationPanel>(); panel && panel->running) return;  // already playing
    }
    SetStep(TutorialStep::DisplayAnimation);
    _timer = 0;
    ShowStep(3, false);
    StopFingerHint();
    if (auto* panel = Get<TutorialAnimationPanel>()) panel->DisplayPanelExecute();
    Report("03_on_minions_merged");
}

// Hides the box at index 3, the fourth from zero. The step and the finger hint carry on unchanged.
void TutorialManager::HideFourthStep() { ShowStep(3, false); }

void TutorialManager::ShieldInput(bool on) {
    if (!inputShield) return;
    inputShield->SetActive(on);
    // Placed at once, so the strips already fit before the next Update.
    if (on) LayoutShield();
}

// The cells in play, edge to edge: the buttons just off the board (the x2 button by its corner)
// stay covered.
engine::Rect TutorialManager::BoardHole(const engine::Rect& screen) const {
    float left = 0, bottom = 0, right = 0, top = 0;
    // Tells the first cell from the rest. Cells spanning 100 to 200 and 200 to 300 give left 100
    // and right 300; without the flag the starting zero would pull left down to 0.
    bool any = false;
    if (auto* map = Get<Map>())
        for (Cell* cell : map->Cells) {
            if (!cell->GetNode()->ActiveInHierarchy()) continue;
            const engine::Rect r = cell->GetNode()->WorldRect();
            left = any ? std::min(left, r.x) : r.x;
            bottom = any ? std::min(bottom, r.y) : r.y;
            right = any ? std::max(right, r.x + r.width) : r.x + r.width;
            top = any ? std::max(top, r.y + r.height) : r.y + r.height;
            any = true;
        }
    if (any) return {left, bottom, right - left, top - bottom};
    // With neither cells nor a board the hole is empty and sits in the screen's corner, so the
    // strip above it covers the whole screen.
    return board ? board->WorldRect() : engine::Rect{screen.x, screen.y, 0, 0};
}

// The strips frame the board where it stands now (a tablet moves it when the scene starts, and a
// window resized wider widens the screen).
void TutorialManager::LayoutShield() {
    const engine::Rect screen = GetScene().Root().WorldRect();
    const engine::Rect hole = BoardHole(screen);
    const float right = hole.x + hole.width, top = hole.y + hole.height;
    // The side strips are just as tall as the hole, so they do not overlap the other two. On a
    // 1000 by 2000 screen at the origin with a hole at (100, 500) of 800 by 900, the strips are
    // 600 high above, 500 high below, and 100 wide on each side.
    const engine::Rect strips[4] = {
        {screen.x, top, screen.width, screen.y + screen.height - top},  // above
        {screen.x, screen.y, screen.width, hole.y - screen.y},          // below
        {screen.x, hole.y, hole.x - screen.x, hole.height},             // left
        {right, hole.y, screen.x + screen.width - right, hole.height},  // right
    };
    const auto& parts = inputShield->Children();
    // Strip i goes to child i. The shield needs four children; with fewer, one side of the board
    // stays open to taps.
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
        parts[i]->anchoredPosition = {strips[i].x - screen.x, strips[i].y - screen.y};
        // A hole reaching past the screen's edge gives a negative size, which becomes 0: a hole
        // starting 20 left of the screen leaves a left strip of width 0.
        parts[i]->sizeDelta = {std::max(0.f, strips[i].width), std::max(0.f, strips[i].height)};
    }
}

// Ends the tutorial once; a repeated call finds the step Finished and returns. The step is stored
// before the rest, so a restart from here on does not replay the panel.
void TutorialManager::AnimationWasWatched() {
    if (currentStep == TutorialStep::Finished) return;
    SetStep(TutorialStep::Finished);
    SetActive(coinsTotal, true);
    SetActive(collectionButton, true);
    auto* ads = Get<Ads::AdsManager>();
    if (ads) ads->OnBannerLoaded();
    SetActive(TopUI, true);
    auto* simple = Get<SimpleVersion>();
    if (simple && simple->Enabled) {
        if (!simple->activated) simple->Activate();
        simple->ShowTop();
        Invoke(kSimpleGridDelay, [this] {
            if (auto* settings = Get<MapSettings>()) settings->CheckSimpleVersionSettings();
        });
    }
    Report("04_animation_watched");
    if (platform::AdProvider* provider = GetScene().Services().ads) provider->LoadRewardedAd();
    // Stops the waiting timer in Update, which would otherwise go on being checked.
    _isTutorialActive = false;
    ShieldInput(false);
    StopFingerHint();
    // The box drop runs from here on (the first merge has usually started it already).
    StartDropTimer();
}

// Lists live minions in the order of the map's cells, which decides the pair that the finger and
// AutoMerge pick. Dying ones are left out, as a cell may still hold them. The pointers are for
// immediate use; keep ids for anything later.
std::vector<Minion*> TutorialManager::MinionsOnBoard() const {
    std::vector<Minion*> found;
    auto* map = Get<Map>();
    if (!map) return found;
    for (Cell* cell : map->Cells)
        for (Minion* m : cell->Minions())
            if (m && !m->IsDestroyed() && !m->GetNode()->IsBeingDestroyed()) found.push_back(m);
    return found;
}

bool TutorialManager::SomethingDragged() const {
    if (auto* map = Get<Map>(); map && map->itemBeingDragged) return true;
    for (Minion* m : MinionsOnBoard())
        if (m->IsDragging()) return true;
    return false;
}

// The finger first moves after 0.5 s, then every 1.5 s. A move takes 1 s, so it rests at its
// target for half a second before starting over.
void TutorialManager::StartFingerHint() {
    StopFingerHint();
    _fingerHint = InvokeRepeating(kFingerFirst, kFingerPeriod, [this] { MoveFinger(); });
}

void TutorialManager::StopFingerHint() {
    if (_fingerHint) CancelInvoke(_fingerHint);
    // FingerHintRunning reads this handle, so it must be emptied as well as cancelled.
    _fingerHint = {};
    if (MergeFinger) {
        GetScene().Tweens().KillTarget(MergeFinger->Id());
        MergeFinger->SetActive(false);
    }
}

void TutorialManager::MoveFinger() {
    if (!MergeFinger) return;
    auto minions = MinionsOnBoard();
    // The repeating call goes on while the finger is hidden, so it comes back by itself once two
    // minions are there.
    if (minions.size() < 2) {
        MergeFinger->SetActive(false);
        return;
    }
    // Added to both ends of the path. Minions at (500, 300) and (200, 300) are swapped first, and
    // the finger then goes from (300, 200) to (600, 200).
    const engine::Vec2 offset{kFingerOffsetX, kFingerOffsetY};
    engine::Vec2 from = minions[0]->GetNode()->WorldPosition();
    engine::Vec2 to = minions[1]->GetNode()->WorldPosition();
    if (to.x < from.x) std::swap(from, to);  // from the left one to the right one
    MergeFinger->SetActive(true);
    MergeFinger->SetAsLastSibling();
    engine::TweenRunner& tweens = GetScene().Tweens();
    // The previous move must end before the finger is put back at its start, or it could pull the
    // finger away again.
    tweens.KillTarget(MergeFinger->Id());
    MergeFinger->SetWorldPosition({from.x + offset.x, from.y + offset.y});
    tweens.Move(*MergeFinger, {to.x + offset.x, to.y + offset.y}, kFingerMove).SetOwner(*this);
}

void TutorialManager::OpenBoxIn(int cellIndex) {
    auto* map = Get<Map>();
    Cell* cell = map ? map->CellAt(cellIndex) : nullptr;
    engine::Node* item = cell ? cell->ItemNode() : nullptr;
    if (Crate* crate = item ? item->GetComponent<Crate>() : nullptr) crate->OnClick_Unbox();
}

// Merges a pair for an idle player. Update keeps calling this once the wait is over, so returning
// early, as during a drag, just means trying again in the next frame.
void TutorialManager::AutoMerge() {
    if (_autoMergeStarted || SomethingDragged()) return;
    auto minions = MinionsOnBoard();
    // The first two found that can merge (a level-0 pair for a new player).
    Minion* first = nullptr;
    Minion* second = nullptr;
    // Takes the earliest pair of equal level: levels 0, 1, 0 give the first and the third. The top
    // level is left out because it has no next level to merge into.
    for (std::size_t i = 0; i < minions.size() && !second; ++i)
        for (std::size_t j = i + 1; j < minions.size(); ++j)
            if (minions[i]->Index == minions[j]->Index && minions[i]->Index < MinionsManager::kLevelCount - 1) {
                first = minions[i];
                second = minions[j];
                break;
            }
    if (!first || !second) return;
    _autoMergeStarted = true;
    first->CanDrag = false;
    second->CanDrag = false;
    const engine::NodeId firstId = first->GetNode()->Id();
    const engine::NodeId secondId = second->GetNode()->Id();
    // Marks the pair for readers of MovedByTutorial until the delayed call below clears it.
    _movedByTutorial = {firstId, secondId};
    engine::Scene& scene = GetScene();
    // The move would take 1.2 s but the merge comes after 1.0 s, so the tween is still running
    // then and has to be killed first.
    scene.Tweens().Move(*second->GetNode(), first->GetNode()->WorldPosition(), kAutoMoveSeconds).SetOwner(*second);
    Invoke(kRedragDelay, [this, firstId] {
        if (Minion* m = MinionOf(GetScene(), firstId)) m->CanDrag = true;
    });
    Invoke(kAutoMergeDelay, [this, firstId, secondId] {
        engine::Scene& s = GetScene();
        Minion* a = MinionOf(s, firstId);
        Minion* b = MinionOf(s, secondId);
        _movedByTutorial.clear();
        if (_minionsWithTimerMerged) return;
        // Both are looked up afresh: within the second one may have been destroyed, or merged
        // elsewhere so that the levels no longer match.
        if (!a || !b || a->Index != b->Index) {
            // One of them went meanwhile: the other goes home and the wait starts again.
            if (b && Alive(s, secondId)) {
                s.Tweens().KillTarget(secondId);
                if (Cell* cell = b->GetCell()) cell->PutInDrawingPlace(*b->GetNode());
                b->CanDrag = true;
            }
            if (a) a->CanDrag = true;
            // Lets Update start another attempt; `_timer` is not reset here.
            _autoMergeStarted = false;
            return;
        }
        // Set before the drop, so that neither Update nor a later delayed call merges a second
        // time.
        _minionsWithTimerMerged = true;
        if (a->IsDragging()) a->EndDragFromTutorial();
        if (b->IsDragging()) b->EndDragFromTutorial();
        s.Tweens().KillTarget(secondId);
        if (auto* map = Get<Map>()) map->HideAllHighlightedCells();
        // Only b's picture was moved, so GetCell still gives its own cell, and a is dropped there.
        // The step is not changed here; that is left to OnMinionsMerged.
        if (Cell* target = b->GetCell()) target->OnDropFromMergeTicket(a, b);
    });
}

void TutorialManager::Update() {
    // Comes before the early return, so the shield follows the board even when no step is waiting.
    if (inputShield && inputShield->ActiveSelf()) LayoutShield();
    if (!_isTutorialActive || static_cast<int>(currentStep) >= static_cast<int>(TutorialStep::RepeatedlyTapDoDrop))
        return;
    _timer += static_cast<float>(GetTime().deltaTime);
    if (_timer <= kWaitSeconds) return;
    switch (currentStep) {
        case TutorialStep::Welcome:
            OnClick_Next();
            break;
        case TutorialStep::TapToOpenCrates:
            OpenBoxIn(1);
            break;
        case TutorialStep::LetsDoItAgain: {
            auto* map = Get<Map>();
            Cell* cell = map ? map->CellAt(2) : nullptr;
            engine::Node* item = cell ? cell->ItemNode() : nullptr;
            if (item && item->GetComponent<Crate>()) {
                OpenBoxIn(2);
            } else {
                // A step of an older version with no box left in cell 2 would wait for good:
                // the merge step follows, and the box drop brings the minions to merge.
                StartDropTimer();
            }
            // Moves the step on and resets the timer, so this case runs once.
            OnSecondCrateUnlock();
            break;
        }
        case TutorialStep::IdenticalCanBeMerged:
            // The timer keeps its value here, so with fewer than two minions the check repeats
            // each frame until the box drop has brought enough.
            if (!_minionsWithTimerMerged && MinionsOnBoard().size() >= 2) AutoMerge();
            break;
        default:
            break;
    }
}
