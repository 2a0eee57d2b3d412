#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Analytics.hpp"

namespace engine {
class Scene;
}

// The one way game code reports analytics events; a host without analytics drops them.
namespace GameAnalytics {

using Params = std::vector<std::pair<std::string, platform::AnalyticsEvent::Value>>;

void TrackEvent(engine::Scene& scene, const std::string& name, Params params = {});

// The ad event shape: "ad_type", "placement", "result" and "connection" (1 with any network
// reachability, 0 without).
void TrackAdEvent(engine::Scene& scene, const std::string& name, const std::string& adType,
                  const std::string& placement, const std::string& result);

// The NFT layer's event: "wallet" with the one parameter paramName = paramValue
// ("game_action" = "airdrop", "order" = "create", ...).
void SendWalletEvent(engine::Scene& scene, const std::string& paramName, const std::string& paramValue);

// 1 when the device can reach a network, 0 when it cannot or the host cannot tell.
int Connection(engine::Scene& scene);

}  // namespace GameAnalytics
