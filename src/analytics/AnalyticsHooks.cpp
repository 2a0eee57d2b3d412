/*
 * Hands an event from the engine-side hook to GameAnalytics::TrackEvent, copying its parameters
 * one by one in their iteration order.
 */
#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"

namespace hooks {

void SendAnalyticsEvent(engine::Scene& scene, const std::string& name, const EventParams& params) {
    GameAnalytics::Params converted;
    converted.reserve(params.size());
    for (const auto& [key, value] : params) converted.emplace_back(key, value);
    GameAnalytics::TrackEvent(scene, name, std::move(converted));
}

}  // namespace hooks
