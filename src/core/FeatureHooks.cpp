#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"

namespace hooks {

void ShowExclamationIfEnoughCoins(engine::Scene&) {}

double StarsFactor(engine::Scene&) { return 1.0; }
bool DoubleProductionActive(engine::Scene&) { return false; }
bool DiscoBombEnabled(engine::Scene&) { return false; }
double DiscoBombProfitFactor(engine::Scene&) { return 1.0; }
bool SimpleVersionEnabled(engine::Scene&) { return false; }
double IncomeFactor(engine::Scene&) { return 1.0; }
bool CoinsBoosterActivated(engine::Scene&) { return false; }
bool CoinsBoosterX10Activated(engine::Scene&) { return false; }

void PlaySound(engine::Scene& scene, Sounds sound) {
    if (auto* soundManager = scene.Get<SoundManager>()) soundManager->PlaySound(sound);
}
void PlayCoinProduceSound(engine::Scene& scene) { PlaySound(scene, Sounds::CoinProduce); }

void AddLevelPoints(engine::Scene&, double) {}

}  // namespace hooks
