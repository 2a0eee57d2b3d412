#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Sounds.hpp"
#include "core/TutorialStep.hpp"
#include "core/VideoType.hpp"

namespace engine {
class Scene;
}

// Calls from the core loop into features that may not be in this scene: the one list of what the
// core asks of features. A hook's body lives with the feature that answers it (for example
// progression/UpgradeHooks.cpp); hooks whose feature is still to come answer the neutral value
// (factor 1, flag off, nothing done) in core/FeatureHooks.cpp. When a feature lands, its hooks'
// bodies move out of that file into the feature's folder, so the core never includes a feature.
// Where several features react to one event they join a seam instead (core/Discoveries.hpp,
// core/PrestigeListeners.hpp, core/SaveFileLoads.hpp, core/ProductionFactors.hpp).
namespace hooks {

// Upgrades: refresh the marker that an upgrade is affordable.
void ShowExclamationIfEnoughCoins(engine::Scene& scene);

// Whether the disco bomb, the simple version and the x10 coin booster are on (the production
// factors themselves are registered in core/ProductionFactors.hpp).
bool DiscoBombEnabled(engine::Scene& scene);
bool SimpleVersionEnabled(engine::Scene& scene);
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

}  // namespace hooks

// The board, minions and the box drop.
namespace hooks {

using EventParams = std::vector<std::pair<std::string, std::string>>;

// Tutorial: its step (Finished until the tutorial exists) and what the board tells it.
TutorialStep TutorialCurrentStep(engine::Scene& scene);
void TutorialOnSecondCrateUnlock(engine::Scene& scene);
void HideTutorialFourthStep(engine::Scene& scene);

// Upgrades the drop reads: faster boxes (list position 0), better boxes (1), doubled boxes (3),
// extra-tier box (4).
int FasterBoxesLevel(engine::Scene& scene);
int BetterBoxesLevel(engine::Scene& scene);
bool CanSpawnDoubleBox(engine::Scene& scene);
bool CanSpawnExtraTierBox(engine::Scene& scene);

// Magnet merge ticket: while it runs, minions it moves are neither merged nor swapped by hand.
bool MagnetMergeRunning(engine::Scene& scene);

// Card event's second chance: a placed minion may bring a copy.
bool SecondChanceActive(engine::Scene& scene);
void WeaponCameFromDoubleBox(engine::Scene& scene);

// The saved game, written when a discovery presentation ends.
void SaveGame(engine::Scene& scene);

// The NFT pack offer after a discovery above level index 3.
void OpenNftPackOffer(engine::Scene& scene);
void HideNftPackOffer(engine::Scene& scene);

// The disco bomb's timer, which the bonus boxes start.
void StartDiscoBombTimer(engine::Scene& scene);

// Weapon deliveries and special boxes that the bonus boxes and tickets hand over to.
bool CanStartWeaponDelivery(engine::Scene& scene);
void StartWeaponDelivery(engine::Scene& scene);
void WeaponBoxReward(engine::Scene& scene, bool free);
void TwoInOneReward(engine::Scene& scene);
void GoldenBoxWatchVideo(engine::Scene& scene);
void RestartWeaponBoxSpawner(engine::Scene& scene);
// The gem storm and the pinata never cover each other: the one that comes due second waits.
bool GemStormRaining(engine::Scene& scene);
bool PinataShowing(engine::Scene& scene);

// Round boosters of the simple version: whether the scene can offer one, and the offer of a
// bonus kind with its video wait and its duration.
bool RoundBoosterOfferAvailable(engine::Scene& scene);
void OfferRoundBooster(engine::Scene& scene, int eventType, float videoWaitSeconds, int durationSeconds);
void InitLockableCells(engine::Scene& scene);

// The simple version turns the player level on.
void SetPlayerLevelEnabled(engine::Scene& scene, bool enabled);

// Minigames: the cards event's stronger minion in the knives fight, and the interstitial a closed
// minigame may bring.
bool StrongerMinionActive(engine::Scene& scene);
void ShowInterstitialAfterMinigame(engine::Scene& scene);

// Analytics: a named event with its parameters.
void SendAnalyticsEvent(engine::Scene& scene, const std::string& name, const EventParams& params);

}  // namespace hooks

// Upgrades: what the panel asks of features built later (rewarded videos, the coin-reward effect).
namespace Upgrades {
class UpgradeUIItem;
}  // namespace Upgrades
namespace hooks {

bool IsVideoAvailable(engine::Scene& scene);  // false without a provider that has a video
void ShowRewardedVideo(engine::Scene& scene, Ads::VideoType type);  // nothing without the ads
void ShowRewardedVideoForSuperUpgrade(engine::Scene& scene, Upgrades::UpgradeUIItem& row);
// The coin that flies to the counter; until it exists the coins are credited at once.
void PlayCoinRewardEffect(engine::Scene& scene, double coins);

}  // namespace hooks

// Prestige: what it asks of the tickets and the cards event (the features that react to a
// prestige join core/PrestigeListeners.hpp).
namespace hooks {

int TicketsCount(engine::Scene& scene);
void SpendTickets(engine::Scene& scene, int tickets);
bool CardsEventPrestigeFree(engine::Scene& scene);

}  // namespace hooks
