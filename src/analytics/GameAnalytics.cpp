#include "analytics/GameAnalytics.hpp"

#include <cmath>

#include "analytics/EventCatalogue.hpp"
#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Reachability.hpp"
#include "platform/Services.hpp"

namespace GameAnalytics {

namespace {
constexpr const char* kCohortKey = "ABTEST";  // the A/B cohort the configuration placed the player in
}

// The event goes out with the shape the catalogue gives its name; a name the catalogue does not
// know is a dictionary when it has parameters and a plain event when it has none.
void TrackEvent(engine::Scene& scene, const std::string& name, Params params) {
    platform::Analytics* analytics = scene.Services().analytics;
    if (!analytics) return;
    platform::AnalyticsEvent event{name, std::move(params)};
    const CatalogueEntry* entry = FindInCatalogue(name);
    event.shape = static_cast<int>(entry ? entry->shape : event.params.empty() ? Shape::Plain : Shape::Dictionary);
    if (const platform::Clock* clock = scene.Services().clock)
        event.timeMs = static_cast<std::int64_t>(std::llround(clock->UtcNow().ToUnixSeconds() * 1000.0));
    if (const platform::Prefs* prefs = scene.Services().prefs) event.cohort = prefs->GetString(kCohortKey, "");
    analytics->Track(event);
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
