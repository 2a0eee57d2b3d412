#pragma once

namespace engine {
class Scene;
class Component;
}

// What every prestige takes from the run: the board's minions, the coins and the last unlocked
// level, with the clean-up spread over the seconds after the tap.
namespace Prestige {

inline constexpr double kFirstRemoval = 0.5;
inline constexpr double kSecondRemoval = 1.0;
inline constexpr int kCoinZeroings = 6;         // at 0.5 s, 1 s, ... 3 s
inline constexpr double kCoinZeroPeriod = 0.5;

// Each removal hides the cell's number, marks the cell empty and destroys the minion; the coins
// per second are then what the board still makes (nothing).
void RemoveEveryMinion(engine::Scene& scene);
// The two removals at 0.5 s and 1 s, owned by `owner`.
void ScheduleMinionRemovals(engine::Component& owner);
// Coins, coins per second and the coin label to 0, six times every 0.5 s, so production still
// in flight cannot leave coins behind.
void ScheduleCoinZeroing(engine::Component& owner);
// Takes all coins and the coins per second.
void TakeAllCoins(engine::Scene& scene);
// Stores the last unlocked level as the highest ever reached when it is above it.
void RecordHighestLevel(engine::Scene& scene);
int LastUnlockedMinion(engine::Scene& scene);
void SetLastUnlockedMinion(engine::Scene& scene, int level);

inline constexpr const char* kHighestLevelKey = "HighestMinionLevelEvenReached";

}  // namespace Prestige
