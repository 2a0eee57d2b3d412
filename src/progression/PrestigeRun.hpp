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

// The part of a prestige still to come: the weapons leave the board and the coins are forced to
// zero over the seconds after the tap, while the gun parts, the tank or the income prestige are
// paid at once. Until the last of those calls has run, a save writes the run as it will be once
// they have (no weapons, no coins), so a quit or a kill in between keeps the prestige whole.
struct Cleanup {
    int removalsLeft = 0;
    int zeroingsLeft = 0;
    bool ClearsBoard() const { return removalsLeft > 0; }
    bool ZeroesCoins() const { return zeroingsLeft > 0; }
};

// Each removal hides the cell's number, marks the cell empty and destroys the minion; the coins
// per second are then what the board still makes (nothing).
void RemoveEveryMinion(engine::Scene& scene);
// The two removals at 0.5 s and 1 s, owned by `owner`, counted in its `cleanup`.
void ScheduleMinionRemovals(engine::Component& owner, Cleanup& cleanup);
// Coins, coins per second and the coin label to 0, six times every 0.5 s, so production still
// in flight cannot leave coins behind.
void ScheduleCoinZeroing(engine::Component& owner, Cleanup& cleanup);
// Whether a prestige of this scene is still emptying the board, or still forcing the coins to 0.
bool BoardBeingCleared(engine::Scene& scene);
bool CoinsBeingZeroed(engine::Scene& scene);
// Takes all coins and the coins per second.
void TakeAllCoins(engine::Scene& scene);
// Stores the last unlocked level as the highest ever reached when it is above it.
void RecordHighestLevel(engine::Scene& scene);
int LastUnlockedMinion(engine::Scene& scene);
void SetLastUnlockedMinion(engine::Scene& scene, int level);

inline constexpr const char* kHighestLevelKey = "HighestMinionLevelEvenReached";

}  // namespace Prestige
