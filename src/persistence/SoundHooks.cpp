#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"

// What the core asks of the sound manager: silent while the scene has none.
namespace hooks {

void PlaySound(engine::Scene& scene, Sounds sound) {
    if (auto* soundManager = scene.Get<SoundManager>()) soundManager->PlaySound(sound);
}

void PlayCoinProduceSound(engine::Scene& scene) { PlaySound(scene, Sounds::CoinProduce); }

}  // namespace hooks
