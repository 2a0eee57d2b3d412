#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/Sounds.hpp"

namespace engine {
class Scene;
}

// Calls from the core loop into features that may not be in this scene. Each answers the neutral
// value (factor 1, flag off, nothing done) until its feature exists, then forwards to it.
namespace hooks {

// Upgrades: refresh the marker that an upgrade is affordable.
void ShowExclamationIfEnoughCoins(engine::Scene& scene);

// Production multipliers of one minion's production step.
double StarsFactor(engine::Scene& scene);           // prestige tanks
bool DoubleProductionActive(engine::Scene& scene);  // timed double production
bool DiscoBombEnabled(engine::Scene& scene);
double DiscoBombProfitFactor(engine::Scene& scene);
bool SimpleVersionEnabled(engine::Scene& scene);
double IncomeFactor(engine::Scene& scene);          // upgrade prestiges + 1
bool CoinsBoosterActivated(engine::Scene& scene);
bool CoinsBoosterX10Activated(engine::Scene& scene);

// Sound effects through the sound manager (silent while the scene has none).
void PlaySound(engine::Scene& scene, Sounds sound);
// The coin sound is requested on every payout (it is silent in this edition).
void PlayCoinProduceSound(engine::Scene& scene);

// Player level: every produced coin also counts as level points.
void AddLevelPoints(engine::Scene& scene, double points);

// Saved game: the player level's points and level (nullopt while the scene has no player
// level, so the stored keys stay as they are), and what a loaded save hands to features.
struct PlayerLevelState {
    double points = 0;
    int level = 0;
};
std::optional<PlayerLevelState> PlayerLevel(engine::Scene& scene);
void SetPlayerLevel(engine::Scene& scene, double points, int level);
void SetBoardLevel(engine::Scene& scene, int level, int progress);  // and refresh its display
void UnlockShopItemsUpTo(engine::Scene& scene, int lastItem);       // items 0 to lastItem
void RestoreShopPurchases(engine::Scene& scene, const std::vector<std::int32_t>& counts);
void RestoreAchievements(engine::Scene& scene, const std::vector<std::int32_t>& levels,
                         const std::vector<std::int32_t>& points, const std::vector<bool>& rewards);
void StartMysteryBoxTimer(engine::Scene& scene);
void StartCoinsBoxTimer(engine::Scene& scene);  // after its own delay
void StartGiftBox(engine::Scene& scene);

}  // namespace hooks
