#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Analytics.hpp"

namespace GameAnalytics {

// An event as the collector receives it: its own id, the install's id, when it happened (Unix
// milliseconds), the player's cohort (null before the configuration placed them), the name and
// shape as the catalogue fixes them, and its value (shape 2) or its parameters (shapes 3 and 4).
nlohmann::json Envelope(const platform::AnalyticsEvent& event, const std::string& id, const std::string& install);

// Parameter names that would carry a secret of the NFT account (its service token, the wallet's
// private key, the tenant's credentials): such a parameter never leaves the game.
bool IsSecretName(std::string_view key);

}  // namespace GameAnalytics
