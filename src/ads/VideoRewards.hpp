#pragma once

#include <array>
#include <functional>

#include "ads/VideoType.hpp"
#include "core/Listeners.hpp"

namespace Upgrades {
class UpgradeUIItem;
}

namespace Ads {

// The scene's answers to a watched or a canceled video, one per type, filled by the features
// that ask for videos. It is a seam of the scene (not a part of the AdsManager) so that a
// feature can register in its Awake whether or not the AdsManager has been made yet.
struct VideoRewards {
    std::array<std::function<void()>, kVideoTypeCount> rewards;
    std::array<std::function<void()>, kVideoTypeCount> cancels;
    // The super upgrade's video pays the panel row that asked for it.
    std::function<void(Upgrades::UpgradeUIItem&)> superUpgrade;
    // Features that hear of every reward, after its handler (the interstitials restart their
    // countdown at 100, the video counter counts it at 200), with the video's type.
    Listeners<VideoType> anyReward;
};

}  // namespace Ads
