/*
 * Keeps the fixed facts of each video type in one constant table and answers name, placement and
 * reward lookups from it. The enum's value is the row's index, so the rows must stay in the enum's
 * order.
 */
#include "ads/VideoType.hpp"

#include <array>

namespace Ads {

namespace {

struct Row {
    std::string_view name;
    std::string_view placement;  // empty: none
    bool rewarded;
};

// A row too many does not compile, but a missing one does: the rows after it shift by one and the
// last type gets an empty name, no placement and no reward.
constexpr std::array<Row, kVideoTypeCount> kRows{{
    {"DoubleCoinsProduction", "coins_x2", true},
    {"MysteryBox", "", true},  // the upgrade the player watched for
    {"GetMinionFromShop", "", true},
    {"WelcomeBack", "welcome_back", true},
    {"CoinsBox", "", true},
    {"PickABoxMinigame", "", true},
    {"ReduceDailyTimer", "reduce_daily_timer", true},
    {"DoublePinata", "double_pinata", true},
    {"Ticket", "", true},
    {"WeaponBox", "weapon_box", true},
    {"TwoInOne", "", true},
    {"MagnetBox", "magnet_box", true},
    {"DiscoBomb", "disco_bomb", true},
    {"LevelUp", "level_up", true},
    {"PrestigeBoost", "prestige", true},
    {"SpeedBoostBox", "speed_boost_box", true},
    {"NotEnoughCoinsUpgrade", "not_enough_coins_upgrade", true},
    {"ExtendBonus", "", true},
    {"SuperUpgrade", "super_upgrade", true},
    {"GoldenWeaponsBox", "golden_weapon_box", true},
    {"RoundBooster", "round_booster", true},
    {"UnlockCell", "unlock_cell", true},
    {"PinataHead", "pinata_head", true},
    {"FlyingItem", "flying_item", true},
    {"KnifesMinigame", "knifes_minigame", true},
    {"GetETH", "", true},
    {"GetNFT", "get_nft", true},
    {"RewardNFT", "reward_nft", true},
    {"WatchToGetNFT", "watch_to_get_nft", true},
}};

// There is no bounds check, so a type made from a raw number must pass IsVideoType first.
const Row& RowOf(VideoType type) { return kRows[static_cast<std::size_t>(type)]; }

}  // namespace

bool IsVideoType(int value) { return value >= 0 && value < kVideoTypeCount; }

std::string_view VideoTypeName(VideoType type) { return RowOf(type).name; }

std::optional<VideoType> VideoTypeNamed(std::string_view name) {
    // The match is exact, including case: "Ticket" gives the type with value 8, "ticket" gives
    // none.
    for (int i = 0; i < kVideoTypeCount; ++i)
        if (kRows[static_cast<std::size_t>(i)].name == name) return static_cast<VideoType>(i);
    return std::nullopt;
}

std::optional<std::string_view> Placement(VideoType type) {
    const Row& row = RowOf(type);
    if (row.placement.empty()) return std::nullopt;
    return row.placement;
}

// Answers from the table alone; whether a feature in the scene has registered a handler is a
// separate question, asked by AdsManager::HasRegisteredHandler.
bool HasRewardHandler(VideoType type) { return RowOf(type).rewarded; }

}  // namespace Ads
