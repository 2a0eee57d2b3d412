#pragma once

// The vocabulary of rewarded videos, below the features: a feature asks for a video by its
// purpose (hooks::ShowRewardedVideo) without knowing the ads, and the ads pay it by the same type.
namespace Ads {

// What a rewarded video is for. The values are fixed: features and analytics know them by number.
enum class VideoType : int {
    DoubleCoinsProduction = 0,
    MysteryBox = 1,
    GetMinionFromShop = 2,
    WelcomeBack = 3,
    CoinsBox = 4,
    PickABoxMinigame = 5,
    ReduceDailyTimer = 6,
    DoublePinata = 7,
    Ticket = 8,
    WeaponBox = 9,
    TwoInOne = 10,
    MagnetBox = 11,
    DiscoBomb = 12,
    LevelUp = 13,
    PrestigeBoost = 14,
    SpeedBoostBox = 15,
    NotEnoughCoinsUpgrade = 16,
    ExtendBonus = 17,
    SuperUpgrade = 18,
    GoldenWeaponsBox = 19,
    RoundBooster = 20,
    UnlockCell = 21,
    PinataHead = 22,
    FlyingItem = 23,
    KnifesMinigame = 24,
    GetETH = 25,
    GetNFT = 26,
    RewardNFT = 27,
    WatchToGetNFT = 28,
};

inline constexpr int kVideoTypeCount = 29;

}  // namespace Ads
