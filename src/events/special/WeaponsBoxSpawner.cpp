/*
 * Decides when a weapons box is due and puts it on the board. Either StartTimer or FirstDrop arms
 * the countdown, and Update turns its end into repeated attempts. An attempt that passes CanDrop
 * goes on to Drop, which picks the kind of box, places it and ends the attempts. The countdown is
 * not rearmed by the drop itself: that takes another call to StartTimer.
 */
#include "events/special/WeaponsBoxSpawner.hpp"

#include "core/Cell.hpp"
#include "core/DeviceType.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/MinionsManager.hpp"
#include "core/PrestigeListeners.hpp"
#include "events/EventsUi.hpp"
#include "events/GameEvents.hpp"
#include "events/special/GoldenBoxManager.hpp"
#include "events/special/SpecialBoxDrop.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "persistence/ConfigHandler.hpp"

namespace GameEvents {

void WeaponsBoxSpawner::Awake() {
    ConfigHandler::BindIn(*this, "weapons_delivery_first_spawn_time", &FirstDropTime);
    ConfigHandler::BindIn(*this, "weapons_delivery_frequency", &Frequency);
    // The fourth minion of a first run brings the first weapons box at once.
    Discoveries::Of(GetScene()).Join(*this, 300, [this](int level) {
        // Gold or stars from an earlier run rule this out; such a player gets the normal countdown
        // from Start.
        auto* gm = Get<GameManager>();
        if (level == 3 && gm && gm->TotalGold == 0 && gm->TotalStars == 0) FirstDrop();
    });
    // After an upgrade prestige (its boxes have gone with the bonus boxes) the countdown starts again.
    PrestigeListeners::Of(GetScene()).Join(*this, 310, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (kind == PrestigeKind::Upgrades && moment == PrestigeMoment::RunReset) StartTimer();
    });
}

void WeaponsBoxSpawner::Start() {
    Invoke(kInitDelay, [this] {
        auto* minions = Get<MinionsManager>();
        auto* gm = Get<GameManager>();
        const bool reached = minions && minions->LastUnlockedMinion > 2;
        // A new player with neither the minions nor any gold or stars gets no countdown here and
        // waits for the discovery handler in Awake.
        if (reached || (gm && (gm->TotalGold > 0 || gm->TotalStars > 0))) StartTimer();
    });
}

void WeaponsBoxSpawner::StopAttempts() {
    if (_attempts) CancelInvoke(_attempts);
    // Clearing the handle is what makes Attempting report false.
    _attempts = {};
}

void WeaponsBoxSpawner::StartTimer() {
    StopAttempts();
    // With the default values this is 30 s until this component has dropped a box, then 60 s. The
    // flag is not stored, so a new component begins with the first time again.
    timer = boxDroppedBefore ? Frequency : FirstDropTime;
    timerStarted = true;
}

void WeaponsBoxSpawner::FirstDrop() {
    StopAttempts();
    // Zero makes the box due at the next Update instead of dropping it here, so it still passes
    // through the attempts and their conditions.
    timer = 0;
    timerStarted = true;
}

void WeaponsBoxSpawner::Update() {
    if (!timerStarted) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    if (timer > 0) return;
    // The countdown must be off while the attempts run, or each later frame would find it expired
    // and start them afresh.
    timerStarted = false;
    attempts = 0;
    StopAttempts();
    _attempts = InvokeRepeating(0, kAttemptPeriod, [this] { TryDrop(); });
}

bool WeaponsBoxSpawner::CanDrop() const {
    engine::Scene& scene = GetScene();
    auto* map = Get<Map>();
    return map && map->IsFreeCellAvailable() && map->HaveThreeOrLessTheSameMinionsOnMap() &&
           !BoxOnBoard(scene, EventType::WeaponBox) && hooks::IsVideoAvailable(scene);
}

GameEventObject* WeaponsBoxSpawner::TryDrop() {
    // Refused attempts count too.
    ++attempts;
    return CanDrop() ? Drop() : nullptr;
}

// A cell that turns out taken keeps the attempts going: the next one, 2 s later, tries another.
GameEventObject* WeaponsBoxSpawner::Drop(Pick pick) {
    engine::Scene& scene = GetScene();
    Cell* cell = TakeCellForBox(scene);
    if (!cell) return nullptr;
    // Only after a cell is taken: stopping earlier would lose the due box when the board is full.
    StopAttempts();
    bool counted = false;  // a video box that came due counts towards the golden one
    if (pick == Pick::Due) {
        platform::Prefs* prefs = events::PrefsOf(scene);
        // The key is set when a delivery begins, not when a box drops. A free box that was ignored
        // is therefore followed by another free one.
        counted = prefs && prefs->GetInt(WeaponsDelivery::kUsedBeforeKey, 0) != 0;
        pick = counted ? Pick::Video : Pick::Free;
    }
    // A golden box is a video box too, changed by MakeGolden once it is placed.
    const GameEvent& box = pick == Pick::Free ? freeWeaponsBoxPrefab : videoWeaponsBoxPrefab;
    GameEventObject& object = PutBoxInCell(scene, *cell, box);
    engine::Node& node = *object.GetNode();
    auto* settings = Get<MapSettings>();
    node.anchorMin = node.anchorMax = {0, 1};
    if (settings && IsTabletLike(settings->deviceType)) {
        node.anchoredPosition = {51.6f, -54.2f};
        node.localScale = {0.8f, 0.8f};
        if (node.animator) node.animator->enabled = false;
    } else {
        node.anchoredPosition = {65, -65};
        node.localScale = {1, 1};
        node.SetTrigger("Wiggle");
    }
    if (auto* golden = Get<GoldenBoxManager>()) {
        // Only a due video box gets here; one forced with Pick::Video leaves the golden count
        // alone.
        if (counted) golden->OnNormalWeaponsDrop(object);
        if (pick == Pick::Golden) GoldenBoxManager::MakeGolden(object);
    }
    if (auto* slider = node.GetComponent<DestroyBoxSlider>()) slider->StartTimer();
    boxDroppedBefore = true;
    return &object;
}

}  // namespace GameEvents
