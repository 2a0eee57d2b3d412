#include "events/special/WeaponsDelivery.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "rules/MinionLevels.hpp"
#include "core/MinionsManager.hpp"
#include "events/EventsUi.hpp"

namespace GameEvents {

void WeaponsDelivery::Start() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs || !leftKey) return;
    const int left = std::max(0, prefs->GetInt(leftKey, 0));
    if (left == 0) return;
    if (levelKey) _level = std::clamp(prefs->GetInt(levelKey, kBoxLevel), kBoxLevel, kLastMinionIndex);
    _left = left;  // what was granted before the game went away drops now, panel or not
    spawnedWeaponCounter = 0;
    Launch(kResumeDelay);
}

void WeaponsDelivery::Grant(int count, int level) {
    if (count <= 0) return;
    // A second grant of another level while one runs: the higher level is kept for the rest.
    if (level != kBoxLevel) _level = std::max(_level, std::min(level, kLastMinionIndex));
    _granted += count;
    Store();
}

void WeaponsDelivery::Begin(int count) {
    count = std::min(count, _granted);
    if (count <= 0) return;
    _granted -= count;
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kUsedBeforeKey, 1);
    // A delivery granted while another runs adds to it: one stream, none of it lost.
    if (!Running()) spawnedWeaponCounter = 0;
    _left += count;
    Store();
    Launch(kStartWait);
}

void WeaponsDelivery::Launch(double wait) {
    if (IsRunning(_routine)) return;
    _routine = StartRoutine(Run(wait));
}

void WeaponsDelivery::Stop() {
    _left = 0;
    Store();
}

bool WeaponsDelivery::CountExtraWeapon() {
    if (!Running()) return false;
    --_left;
    ++spawnedWeaponCounter;
    Store();
    return true;
}

int WeaponsDelivery::Level() const {
    if (_level != kBoxLevel) return _level;
    return std::clamp(hooks::BetterBoxesLevel(GetScene()), 0, kLastMinionIndex);
}

void WeaponsDelivery::Store() {
    if (_left + _granted == 0) _level = kBoxLevel;  // the next golden grant sets its own
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs || !leftKey) return;
    prefs->SetInt(leftKey, _left + _granted);
    if (levelKey) prefs->SetInt(levelKey, _level);
}

engine::Routine WeaponsDelivery::Run(double wait) {
    co_await engine::WaitForSeconds(wait);
    while (_left > 0) {
        auto* map = Get<Map>();
        Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
        if (!cell) {
            co_await engine::WaitForSeconds(kNoCellWait);  // a full board: wait, never give up
            continue;
        }
        if (auto* minions = Get<MinionsManager>()) minions->SpawnMinionExecute(*cell, Level(), kPlaceDelay);
        // Counted as it lands, in the same frame: a quit then finds it either on the saved board
        // or still to drop, never both and never neither.
        co_await engine::WaitForSeconds(kPlaceDelay);
        while (cell->ItemOnTheWay()) co_await engine::NextFrame();
        if (_left > 0) {
            --_left;
            ++spawnedWeaponCounter;
            Store();
        }
        co_await engine::WaitForSeconds(kCountWait - kPlaceDelay + kNextWait);
    }
}

}  // namespace GameEvents
