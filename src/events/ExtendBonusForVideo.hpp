#pragma once

#include <string>

#include "core/VideoType.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Tickets {

enum class BonusType { Magnet = 0, FasterBoxes = 1, DoubleCoinsProduction = 2 };

// When a timed bonus is about to run out, offer a video that adds 600 s to it; at most one offer
// per FrequencyTimerSec seconds, never in the simple version nor in the first 20 s of a scene.
class ExtendBonusForVideo : public engine::SingletonBehaviour<ExtendBonusForVideo> {
public:
    static constexpr double kQuietStartSeconds = 20;
    static constexpr Ads::VideoType kVideoType = Ads::VideoType::ExtendBonus;

    bool FeatureEnabled = true;
    int FrequencyTimerSec = 60;
    int SecondsLeftToDisplayOffer = 30;
    engine::Node* panel = nullptr;
    engine::Node* descriptionText = nullptr;
    engine::Node* iconImage = nullptr;
    std::string magnetSpr = "icon_magnet";
    std::string fasterBoxesSpr = "icon_faster_boxes";
    std::string doubleProductionSpr = "icon_x2_coins";
    float timer = 0;
    bool readyToShow = true;
    BonusType bonusToExtend = BonusType::Magnet;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ShowPanel(BonusType bonus);
    void DisplaySecondsLeft(int seconds, BonusType bonus);
    void OnClick_WatchVideo();
    void OnVideoWatched();
    void OnClick_Close();
    bool IsShown() const;
};

}  // namespace Tickets
