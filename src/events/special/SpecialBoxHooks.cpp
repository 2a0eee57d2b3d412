// The hooks the special boxes answer: the bonus boxes, the tickets and the board hand over to them.
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "events/special/DiscoBomb.hpp"
#include "events/special/GoldenBoxManager.hpp"
#include "events/special/TwoInOne.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/special/WeaponsBoxSpawner.hpp"

namespace hooks {

bool DiscoBombEnabled(engine::Scene& scene) {
    auto* disco = scene.Get<GameEvents::DiscoBombManager>();
    return disco && disco->EffectEnabled;
}

void StartDiscoBombTimer(engine::Scene& scene) {
    if (auto* spawner = scene.Get<GameEvents::DiscoBombSpawner>()) spawner->StartTimer();
}

bool CanStartWeaponDelivery(engine::Scene& scene) { return scene.Get<GameEvents::WeaponBoxManager>() != nullptr; }

void StartWeaponDelivery(engine::Scene& scene) {
    if (auto* weapons = scene.Get<GameEvents::WeaponBoxManager>()) weapons->ShowEffect();
}

void WeaponBoxReward(engine::Scene& scene, bool free) {
    if (auto* weapons = scene.Get<GameEvents::WeaponBoxManager>()) weapons->OnVideoWatched(free);
}

void TwoInOneReward(engine::Scene& scene) {
    if (auto* twoInOne = scene.Get<GameEvents::TwoInOneManager>()) twoInOne->OnVideoWatched();
}

// A tap on the golden box opens its panel, whose button asks for the video.
void GoldenBoxWatchVideo(engine::Scene& scene) {
    if (auto* golden = scene.Get<GameEvents::GoldenBoxManager>()) golden->OpenPanel();
}

void RestartWeaponBoxSpawner(engine::Scene& scene) {
    if (auto* spawner = scene.Get<GameEvents::WeaponsBoxSpawner>()) spawner->StartTimer();
}

void WeaponCameFromDoubleBox(engine::Scene& scene) {
    if (auto* weapons = scene.Get<GameEvents::WeaponBoxManager>()) weapons->IncreaseSpawnedWeaponCounterFromDoubleBox();
}

}  // namespace hooks
