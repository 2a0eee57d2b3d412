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

std::optional<PlayerLevelState> PlayerLevel(engine::Scene&) { return std::nullopt; }
void SetPlayerLevel(engine::Scene&, double, int) {}
void SetBoardLevel(engine::Scene&, int, int) {}
void UnlockShopItemsUpTo(engine::Scene&, int) {}
void RestoreShopPurchases(engine::Scene&, const std::vector<std::int32_t>&) {}
void RestoreAchievements(engine::Scene&, const std::vector<std::int32_t>&,
                         const std::vector<std::int32_t>&, const std::vector<bool>&) {}
void StartMysteryBoxTimer(engine::Scene&) {}
void StartCoinsBoxTimer(engine::Scene&) {}
void StartGiftBox(engine::Scene&) {}

}  // namespace hooks
