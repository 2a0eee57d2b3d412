/*
 * Connects the scene to the host's analytics pipeline, if there is one: Awake applies the stored
 * switch, Update passes on elapsed time. Without Prefs the pipeline keeps the state it had.
 */
#include "analytics/outbox/AnalyticsPipelineDriver.hpp"

#include "engine/Scene.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace GameAnalytics {

void AnalyticsPipelineDriver::Awake() {
    platform::AnalyticsPipeline* pipeline = GetScene().Services().analyticsPipeline;
    const platform::Prefs* prefs = GetScene().Services().prefs;
    // A missing key reads as 0, which is on.
    if (pipeline && prefs) pipeline->SetEnabled(prefs->GetInt(kSettingKey, 0) == 0);
}

void AnalyticsPipelineDriver::Update() {
    if (platform::AnalyticsPipeline* pipeline = GetScene().Services().analyticsPipeline)
        pipeline->Update(GetTime().unscaledDeltaTime);
}

}  // namespace GameAnalytics
