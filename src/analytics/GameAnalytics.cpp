/*
 * Builds the game's analytics events and passes them to the analytics service of the scene. The ad
 * and wallet helpers only shape the parameters and then go through TrackEvent, so its null check
 * covers them as well.
 */
#include "analytics/GameAnalytics.hpp"

#include "engine/Scene.hpp"
#include "platform/Reachability.hpp"
#include "platform/Services.hpp"

namespace GameAnalytics {

void TrackEvent(engine::Scene& scene, const std::string& name, Params params) {
    platform::Analytics* analytics = scene.Services().analytics;
    if (!analytics) return;
    analytics->Track(platform::AnalyticsEvent{name, std::move(params)});
}

void TrackAdEvent(engine::Scene& scene, const std::string& name, const std::string& adType,
                  const std::string& placement, const std::string& result) {
    // The connection is read here, at the moment the event is sent, not when the ad was requested.
    TrackEvent(scene, name,
               {{"ad_type", adType},
                {"placement", placement},
                {"result", result},
                {"connection", static_cast<std::int64_t>(Connection(scene))}});
}

void SendWalletEvent(engine::Scene& scene, const std::string& paramName, const std::string& paramValue) {
    TrackEvent(scene, "wallet", {{paramName, paramValue}});
}

int Connection(engine::Scene& scene) {
    const platform::Reachability* reachability = scene.Services().reachability;
    // A missing reachability service counts as no connection.
    return reachability && reachability->IsReachable() ? 1 : 0;
}

}  // namespace GameAnalytics
