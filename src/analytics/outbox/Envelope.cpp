#include "analytics/outbox/Envelope.hpp"

#include <algorithm>
#include <cctype>

namespace GameAnalytics {

bool IsSecretName(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view word : {"token", "private", "secret", "password", "mnemonic", "seed_phrase", "api_key",
                                  "apikey", "authorization", "tenant", "wallet_key"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

namespace {

nlohmann::json ValueJson(const platform::AnalyticsEvent::Value& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

nlohmann::json Envelope(const platform::AnalyticsEvent& event, const std::string& id, const std::string& install) {
    nlohmann::json out = {{"id", id},
                          {"install", install},
                          {"time", event.timeMs},
                          {"cohort", event.cohort.empty() ? nlohmann::json() : nlohmann::json(event.cohort)},
                          {"name", event.name},
                          {"shape", event.shape}};
    if (event.shape == 1) return out;
    if (event.shape == 2) {
        for (const auto& [key, value] : event.params)
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                out["value"] = *number;
                break;
            }
        return out;
    }
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : event.params)
        if (!IsSecretName(key)) params[key] = ValueJson(value);
    out["params"] = std::move(params);
    return out;
}

}  // namespace GameAnalytics
