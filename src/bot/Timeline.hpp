#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/Hands.hpp"
#include "bot/Policy.hpp"

namespace bot {

// The values a timeline follows, in this order. Levels are as players see them (from 1).
enum Metric {
    kCoins,
    kCoinsPerSecond,
    kWeaponLevel,   // the last unlocked weapon level
    kPlayerLevel,
    kPrestiges,
    kGunParts,
    kTickets,
    kVideos,        // rewarded videos watched to their reward
    kPanels,        // panels opened
    kStalls,        // stretches of a minute or more in which nothing useful happened
    kMetricCount
};
const std::array<const char*, kMetricCount>& MetricNames();

// One point of a game's timeline; a value the game does not show (no such feature) is NaN.
struct Sample {
    double time = 0;  // seconds of play
    std::array<double, kMetricCount> values{};

    nlohmann::json ToJson() const;
    static Sample FromJson(const nlohmann::json& j);
};

// The point the host's dump shows now, with what the policy saw itself (panels, prestiges).
Sample SampleFromDump(const nlohmann::json& dump, const Counters& counters, double time);

struct PlayOptions {
    double hours = 1;
    double sampleEvery = 60;  // seconds between timeline points
};

// Plays one game from the splash screen: the policy's steps with its think time between them,
// a timeline point at 0 and every sampleEvery seconds up to the end. `onSample` sees each point
// as it is taken.
std::vector<Sample> Play(Hands& hands, Policy& policy, const PlayOptions& options,
                         const std::function<void(const Sample&)>& onSample = {});

}  // namespace bot
