/*
 * Runs a countdown that ends in a bonus: normally a box dropped on a free map cell, in the simple
 * version a round-booster offer made through the hooks. StartTimer arms the countdown, Update runs
 * it down and raises allowDropBox, and TrySpawn uses up that permission once a video is available.
 * What can be drawn depends on boxPrefabs, which configuration values, the simple version's flags
 * and AddBox/RemoveBox edit at run time. In the simple version a step kept in the preferences
 * decides the first offers, and the random pick serves after that.
 */
#include "events/BoxesSpawner.hpp"

#include <vector>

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
#include "events/MagnetMerge.hpp"
#include "persistence/ConfigHandler.hpp"

namespace GameEvents {

namespace {

// The configuration's wait range, bonus-box pool and the simple version's round boosters.
void BindConfiguration(BoxesSpawner& spawner) {
    // Without a ConfigHandler nothing is bound: the fields keep the values they already have and
    // the pool stays as the scene listed it.
    auto* config = spawner.Get<ConfigHandler>();
    if (!config) return;
    config->Bind(spawner, "BoosterBoxTimeMin", &spawner.SpawnBoxMinSec);
    config->Bind(spawner, "BoosterBoxTimeMax", &spawner.SpawnBoxMaxSec);
    // "false" takes a kind out of the pool, "true" puts it back once; other texts change nothing.
    auto pool = [&](const char* key, EventType type) {
        // The type is captured by value because it is a parameter of the helper, which has
        // returned by the time a later value arrives.
        config->Bind(spawner, key, [&spawner, type](const ConfigValue& value) {
            if (value.False())
                spawner.RemoveBox(type);
            else if (value.True())
                spawner.AddBox(type);
        });
    };
    // TemplateOf has no template for WeaponBox, so for this key only "false" has an effect: once
    // removed, the kind is not added back from here.
    pool("instant_bonus_fast_spawn", EventType::WeaponBox);
    pool("instant_bonus_coins", EventType::CoinsBox);
    pool("instant_bonus_magnet", EventType::MagnetBox);
    pool("x2timeboost_bonus", EventType::SpeedBoostBox);
    config->Bind(spawner, "round_boosters_frequency", &spawner.SimpleVersionRoundBoostersFrequency);
    config->Bind(spawner, "round_booster_duration", &spawner.SimpleVersionRoundBoostersDuration);
    config->Bind(spawner, "speed_round_booster_enable", &spawner.SpeedRoundBoosterEnable);
    config->Bind(spawner, "coins_round_booster_enable", &spawner.CoinsRoundBoosterEnable);
    config->Bind(spawner, "magnet_round_booster_enable", &spawner.MagnetRoundBoosterEnable);
}

}  // namespace

void BoxesSpawner::Awake() {
    BindConfiguration(*this);
    // The bonus boxes start with the fourth minion of a first run, after the weapons box and the
    // disco bomb timer, before the flying item.
    Discoveries::Of(GetScene()).Join(*this, 320, [this](int level) {
        auto* gm = Get<GameManager>();
        if (level == 3 && gm && gm->TotalGold == 0 && gm->TotalStars == 0) StartTimer();
    });
    // After an upgrade prestige the bonus boxes on the board go (their cells are freed), then the
    // spawner starts counting again.
    PrestigeListeners::Of(GetScene()).Join(*this, 300, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (kind != PrestigeKind::Upgrades || moment != PrestigeMoment::RunReset) return;
        // The boxes are gathered first and removed afterwards, so RemoveObject never runs while
        // the loop is still walking the scene's component list.
        std::vector<GameEventObject*> boxes;
        for (const auto& c : GetScene().Components())
            if (auto* box = dynamic_cast<GameEventObject*>(c.get()); box && !box->IsDestroyed()) boxes.push_back(box);
        for (auto* box : boxes) box->RemoveObject();
        OnUpgradesPrestige();
    });
}

void BoxesSpawner::Start() {
    Invoke(kInitDelay, [this] { Init(); });
    if (hooks::SimpleVersionEnabled(GetScene()))
        Invoke(kSimpleTemplatesDelay, [this] { AddSimpleVersionTemplates(); });
}

// Starts the countdown for a game that is already under way. With LastUnlockedMinion at 2 and no
// gold or stars nothing starts here, and the level 3 discovery joined in Awake does it later; at 3
// or more, or with any gold or stars, the countdown starts at once.
void BoxesSpawner::Init() {
    auto* minions = Get<MinionsManager>();
    auto* gm = Get<GameManager>();
    const bool reached = minions && minions->LastUnlockedMinion > 2;
    if (reached || (gm && (gm->TotalGold > 0 || gm->TotalStars > 0))) StartTimer();
}

// The flags are read when the delayed call runs, so configuration values that arrived before then
// count. A kind already in the pool is not added twice.
void BoxesSpawner::AddSimpleVersionTemplates() {
    if (CoinsRoundBoosterEnable && !Contains(EventType::CoinsBox)) boxPrefabs.push_back(coinsBox);
    if (MagnetRoundBoosterEnable && !Contains(EventType::MagnetBox)) boxPrefabs.push_back(magnetBox);
    if (SpeedRoundBoosterEnable && !Contains(EventType::SpeedBoostBox)) boxPrefabs.push_back(speedBoostBox);
}

const GameEvent* BoxesSpawner::TemplateOf(EventType type) const {
    switch (type) {
        case EventType::MagnetBox: return &magnetBox;
        case EventType::CoinsBox: return &coinsBox;
        case EventType::SpeedBoostBox: return &speedBoostBox;
        default: return nullptr;
    }
}

// Only this spawner's three kinds can be added; any kind the scene listed can be removed.
void BoxesSpawner::AddBox(EventType type) {
    const GameEvent* box = TemplateOf(type);
    if (box && !Contains(type)) boxPrefabs.push_back(*box);
}

// One pass from the front: every entry of the kind goes, except that the entry right after a
// removed one is not looked at (of two adjacent entries of one kind only the first goes).
void BoxesSpawner::RemoveBox(EventType type) {
    for (std::size_t i = 0; i < boxPrefabs.size(); ++i)
        if (boxPrefabs[i].eventType == type) boxPrefabs.erase(boxPrefabs.begin() + static_cast<std::ptrdiff_t>(i));
}

bool BoxesSpawner::Contains(EventType type) const {
    for (const GameEvent& box : boxPrefabs)
        if (box.eventType == type) return true;
    return false;
}

void BoxesSpawner::StartTimer() {
    // The simple version waits a fixed time, the normal one a random time between the two
    // configured bounds.
    timer = hooks::SimpleVersionEnabled(GetScene())
                ? SimpleVersionRoundBoostersFrequency
                : GetScene().GetRandom().Range(SpawnBoxMinSec, SpawnBoxMaxSec);
    activated = true;
}

void BoxesSpawner::OnUpgradesPrestige() {
    // Cleared before the countdown restarts, since a permission left over from the previous run
    // would let a box drop without the new wait.
    allowDropBox = false;
    StartTimer();
}

// The assigned magnetMerge comes first, then the scene lookup; with neither, the magnet counts as
// not running.
bool BoxesSpawner::MagnetRunning() const {
    auto* magnet = magnetMerge ? magnetMerge : Get<Tickets::MagnetMerge>();
    return magnet && magnet->IsActivated();
}

bool BoxesSpawner::X10CoinsRunning() const { return hooks::CoinsBoosterX10Activated(GetScene()); }

void BoxesSpawner::Update() {
    if (activated) {
        if (timer > 0) {
            // Unscaled time keeps the wait the same length whatever the time scale. Expiry is
            // noticed one frame late: a timer of 0.01 with a 0.016 step falls to -0.006, and the
            // next Update raises allowDropBox.
            timer -= static_cast<float>(GetTime().unscaledDeltaTime);
        } else {
            activated = false;
            allowDropBox = true;
        }
    }
    if (!allowDropBox) return;
    auto* map = Get<Map>();
    // With a full board the permission stays raised and is checked every frame until a cell frees
    // up. The simple version needs no cell, as its offer never touches the map.
    if (hooks::SimpleVersionEnabled(GetScene()) || (map && map->IsFreeCellAvailable())) TrySpawn();
}

void BoxesSpawner::TrySpawn() {
    engine::Scene& scene = GetScene();
    if (!hooks::IsVideoAvailable(scene)) return;  // asked again next frame
    allowDropBox = false;
    availableBoxesList.clear();
    // Candidates are this spawner's own templates, and boxPrefabs only says whether a kind is
    // allowed. A kind listed twice therefore gets no better odds, and listed kinds other than
    // these three are never drawn.
    if (Contains(EventType::MagnetBox) && !MagnetRunning()) availableBoxesList.push_back(magnetBox);
    if (Contains(EventType::CoinsBox)) availableBoxesList.push_back(coinsBox);
    // The speed box is a candidate only at normal speed, so not while the time scale is changed.
    if (Contains(EventType::SpeedBoostBox) && GetTime().timeScale == 1.f)
        availableBoxesList.push_back(speedBoostBox);
    if (availableBoxesList.empty()) {
        // Due again in 2 s: the attempt then waits for a video and a free cell as before.
        if (!_retryPending) {
            _retryPending = true;
            Invoke(kNoCandidateRetry, [this] {
                _retryPending = false;
                allowDropBox = true;
            });
        }
        return;
    }
    const int n = static_cast<int>(availableBoxesList.size());
    const GameEvent pick = availableBoxesList[static_cast<std::size_t>(scene.GetRandom().Range(0, n))];
    if (hooks::SimpleVersionEnabled(scene)) {
        if (!hooks::RoundBoosterOfferAvailable(scene)) {
            StartTimer();  // no offer to hand it to: keep the sequence for when there is one
            return;
        }
        // The sequence has priority; the random pick stands in when its steps are used up or no
        // enabled kind is usable.
        const GameEvent offer = GetRoundBoosterFromSequence().value_or(pick);
        hooks::OfferRoundBooster(scene, static_cast<int>(offer.eventType), kRoundBoosterVideoWait,
                                 SimpleVersionRoundBoostersDuration);
        return;
    }
    DropOnBoard(pick);
}

int BoxesSpawner::SequenceStep() const {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    // Answering 0 without preferences would repeat the first step for good, because Advance has
    // nowhere to store progress.
    return prefs ? prefs->GetInt(kSequenceKey, 0) : kSequenceDone;
}

void BoxesSpawner::Advance(int step) {
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kSequenceKey, step + 1);
}

// Steps 0, 1 and 2 prefer speed, coins and magnet, and a kind that can't be used passes its turn
// to the next in that circle. At step 0 with speed disabled and coins enabled, coins are returned
// and step 1 is stored. After step 2 the stored 3 reaches the default case, so every later call
// returns nothing.
std::optional<GameEvent> BoxesSpawner::GetRoundBoosterFromSequence() {
    const int n = SequenceStep();
    const bool magnetUsable = MagnetRoundBoosterEnable && !MagnetRunning();
    const bool x10 = X10CoinsRunning();
    auto speed = [&]() -> std::optional<GameEvent> {
        Advance(n);
        return speedBoostBox;
    };
    auto magnet = [&]() -> std::optional<GameEvent> {
        Advance(n);
        return magnetBox;
    };
    auto coins = [&](const GameEvent& fallback) -> std::optional<GameEvent> {
        // The stored step stays, so the turn comes round again: at step 1 with x10 running,
        // magnetBox is returned and the next call is still at step 1.
        if (x10) return fallback;  // no advance
        Advance(n);
        return coinsBox;
    };
    switch (n) {
        case 0:
            if (SpeedRoundBoosterEnable) return speed();
            if (CoinsRoundBoosterEnable) return coins(speedBoostBox);
            if (magnetUsable) return magnet();
            return std::nullopt;
        case 1:
            if (CoinsRoundBoosterEnable) return coins(magnetBox);
            if (magnetUsable) return magnet();
            if (SpeedRoundBoosterEnable) return speed();
            return std::nullopt;
        case 2:
            if (magnetUsable) return magnet();
            if (SpeedRoundBoosterEnable) return speed();
            if (CoinsRoundBoosterEnable) return coins(speedBoostBox);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Returns null, creating nothing, when there is no map, no free cell, or the chosen cell turns out
// to be occupied.
engine::Node* BoxesSpawner::DropOnBoard(const GameEvent& box) {
    auto* map = Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) return nullptr;
    cell->IsEmpty = false;
    if (!cell->IsReallyEmpty()) return nullptr;
    GameEventObject& object = GameEventObject::Create(GetScene(), *cell->GetNode(), box);
    hooks::PlaySound(GetScene(), Sounds::DropEventBox);
    SetBoxPosition(GetScene(), *object.GetNode());
    cell->PutInDrawingPlace(*object.GetNode());
    // The slider is optional; a box without one simply gets no timer started.
    if (auto* slider = object.GetNode()->GetComponent<DestroyBoxSlider>()) slider->StartTimer();
    return object.GetNode();
}

// Both anchors share one point, so anchoredPosition is an offset from it. Only the normal phone
// layout wiggles; the other three switch the animator off and use their own offset and scale, down
// to 0.8 for the simple version on a tablet. Without MapSettings the device counts as a phone.
void BoxesSpawner::SetBoxPosition(engine::Scene& scene, engine::Node& box) {
    auto* settings = scene.Get<MapSettings>();
    const bool tablet = settings && IsTabletLike(settings->deviceType);
    const bool simple = hooks::SimpleVersionEnabled(scene);
    box.anchorMin = box.anchorMax = {0, 1};
    if (!simple && !tablet) {
        box.anchoredPosition = {65, -65};
        box.localScale = {1, 1};
        box.SetTrigger("Wiggle");
        return;
    }
    if (box.animator) box.animator->enabled = false;
    if (!simple) {
        box.anchoredPosition = {55, -65};
        box.localScale = {0.9f, 0.9f};
    } else if (!tablet) {
        box.anchoredPosition = {62.264f, -56};
        box.localScale = {1, 1};
    } else {
        box.anchoredPosition = {52, -50};
        box.localScale = {0.8f, 0.8f};
    }
}

}  // namespace GameEvents
