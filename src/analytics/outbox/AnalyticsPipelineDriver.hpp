#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace GameAnalytics {

// Ticks the host's analytics pipeline once a frame with the real frame time (so a sped-up or
// paused game clock does not change when events go out), and sets it to the player's switch
// before anything of the scene reports an event.
class AnalyticsPipelineDriver : public engine::SingletonBehaviour<AnalyticsPipelineDriver> {
public:
    static constexpr const char* kSettingKey = "AnalyticsOn";  // the settings' switch: 1 is off

    void Awake() override;
    void Update() override;
};

}  // namespace GameAnalytics
