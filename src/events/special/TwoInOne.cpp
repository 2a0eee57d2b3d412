/*
 * Runs the two-in-one box as a loop between two components. The spawner counts down, then waits
 * for its drop conditions and puts the box on the board. A watched video makes the manager store a
 * ticket debt and show the reward panel. Closing the panel starts a routine that pays the debt,
 * waits for a free cell and restarts the spawner's countdown.
 */
#include "events/special/TwoInOne.hpp"

#include <cmath>

#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "events/EventsUi.hpp"
#include "events/GameEvents.hpp"
#include "events/Tickets.hpp"
#include "events/special/SpecialBoxDrop.hpp"
#include "events/special/SpecialText.hpp"

namespace GameEvents {

void TwoInOneBoxSpawner::Awake() {
    // A box tapped and its video given up: the countdown starts again instead of never.
    Ads::AdsManager::OnCanceled(GetScene(), Ads::VideoType::TwoInOne, [this] { StartTimer(); });
}

void TwoInOneBoxSpawner::Start() {
    Invoke(kInitDelay, [this] {
        // Checked once, 3 s after the start: at 5 or below this call starts no countdown.
        auto* minions = Get<MinionsManager>();
        if (minions && minions->LastUnlockedMinion > 5) StartTimer();
    });
}

int TwoInOneBoxSpawner::TicketsHeld() const {
    auto* wallet = tickets ? tickets : Get<Tickets::Tickets>();
    // A scene without a wallet counts as holding no tickets, so it does not block the drop.
    return wallet ? wallet->GetTicketsCount() : 0;
}

void TwoInOneBoxSpawner::StartTimer() {
    if (!featureEnable) return;
    // A call during a countdown sets it back to the full 90 s.
    timer = kWaitSeconds;
    activated = true;
}

void TwoInOneBoxSpawner::Update() {
    if (activated) {
        timer -= static_cast<float>(GetTime().deltaTime);
        events::SetText(debugLabel, "2 in 1 box in: " + std::to_string(static_cast<int>(std::max(0.f, timer))));
        if (timer <= 0) {
            activated = false;
            allowedDropBox = true;
        }
    }
    // The permission outlasts the countdown, so a due box waits here, checked every frame, until
    // all conditions hold together.
    auto* map = Get<Map>();
    // Its one way off the board is its video: without one it would hold its cell for good.
    if (allowedDropBox && !_dropping && map && map->IsFreeCellAvailable() && TicketsHeld() == 0 &&
        hooks::IsVideoAvailable(GetScene()))
        DropNow();
}

// The cell is held for half a second first; one taken meanwhile means the drop starts again.
bool TwoInOneBoxSpawner::DropNow() {
    auto* map = Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) return false;
    allowedDropBox = false;
    // Keeps Update from starting a second drop during the half second before this one lands.
    _dropping = true;
    cell->IsEmpty = false;
    Invoke(kDropDelay, [this, cell] {
        _dropping = false;
        if (!cell->IsReallyEmpty()) {
            // The permission comes back without a new 90 s wait, so Update can try another cell as
            // soon as its conditions hold.
            allowedDropBox = true;
            return;
        }
        hooks::PlaySound(GetScene(), Sounds::DropBox);
        GameEventObject& box = PutBoxInCell(GetScene(), *cell, weaponBoxPrefab, false);
        engine::Node& node = *box.GetNode();
        node.anchorMin = node.anchorMax = {0, 1};
        node.anchoredPosition = {65, -65};
        node.localScale = {1, 1};
        if (engine::Node* bar = node.Child("LifetimeBar")) bar->SetActive(false);  // it has no lifetime
    });
    return true;
}

void TwoInOneManager::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::TwoInOne, [this] { OnVideoWatched(); });
}

void TwoInOneManager::Start() {
    onVideoEffectClose = [this] {
        // A panel that closes while Close is still running starts no second copy of it.
        if (!IsRunning(_closing)) _closing = StartRoutine(Close());
    };
    if (Owed() > 0) _closing = StartRoutine(Close());  // paid before the game went away
}

int TwoInOneManager::Owed() const {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    return prefs ? prefs->GetInt(kOwedKey, 0) : 0;
}

void TwoInOneManager::SetOwed(int owed) {
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kOwedKey, owed);
}

void TwoInOneManager::OnVideoWatched() {
    // Added to the old debt, so two videos before a payout owe 4. Stored before the panel shows,
    // so that Start can still pay after a quit.
    SetOwed(Owed() + kTickets);
    special::ShowReward(GetScene(),
                        "+" + std::to_string(kTickets) + " " + special::Localised(GetScene(), "TICKETS") + "! Nice!",
                        rewardSprite, onVideoEffectClose);
}

engine::Routine TwoInOneManager::Close() {
    co_await engine::WaitForSeconds(kWait);
    auto* wallet = tickets ? tickets : Get<Tickets::Tickets>();
    // Without a wallet the debt stays stored for a later run. Paying and clearing have no wait
    // between them, so the routine cannot be suspended with the tickets added but still owed.
    if (wallet && Owed() > 0) {
        wallet->AddTickets(Owed());
        SetOwed(0);
    }
    for (;;) {
        auto* map = Get<Map>();
        if (map && map->IsFreeCellAvailable()) break;
        co_await engine::WaitForSeconds(kWait);
    }
    // The tickets just paid hold the next box back even after its 90 s, until the wallet is down
    // to 0.
    if (auto* spawner = Get<TwoInOneBoxSpawner>()) spawner->StartTimer();
}

}  // namespace GameEvents
