/*
 * Plays a game through a policy and records its progress as samples at fixed times. Play
 * alternates policy steps with frames up to the next sample point, where SampleFromDump combines
 * the host's JSON dump with the policy's counters. ToJson and FromJson store and restore such
 * points, with NaN standing for an unknown value.
 */
#include "bot/Timeline.hpp"

#include <cmath>
#include <limits>

namespace bot {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A number at a JSON pointer of the dump; NaN when the field is missing or null.
double At(const nlohmann::json& dump, const char* pointer) {
    const nlohmann::json::json_pointer ptr(pointer);
    if (!dump.contains(ptr)) return kNaN;
    const nlohmann::json& v = dump.at(ptr);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    return kNaN;
}

}  // namespace

// Indexed by Metric, so the order must follow the enum. The names are also the JSON keys: after a
// rename, FromJson reads values saved under the old name as NaN.
const std::array<const char*, kMetricCount>& MetricNames() {
    static const std::array<const char*, kMetricCount> names = {
        "coins", "coins_per_second", "weapon_level", "player_level", "prestiges",
        "gun_parts", "tickets", "videos", "panels", "stalls"};
    return names;
}

// JSON has no NaN or infinity, so both are written as null, and an infinite value comes back from
// FromJson as NaN.
nlohmann::json Sample::ToJson() const {
    nlohmann::json j{{"time", time}};
    for (int m = 0; m < kMetricCount; ++m) {
        double v = values[static_cast<std::size_t>(m)];
        j[MetricNames()[static_cast<std::size_t>(m)]] = std::isfinite(v) ? nlohmann::json(v) : nlohmann::json();
    }
    return j;
}

Sample Sample::FromJson(const nlohmann::json& j) {
    Sample s;
    s.time = j.at("time").get<double>();
    for (int m = 0; m < kMetricCount; ++m) {
        const auto& v = j.value(MetricNames()[static_cast<std::size_t>(m)], nlohmann::json());
        s.values[static_cast<std::size_t>(m)] = v.is_number() ? v.get<double>() : kNaN;
    }
    return s;
}

Sample SampleFromDump(const nlohmann::json& dump, const Counters& counters, double time) {
    Sample s;
    s.time = time;
    s.values[kCoins] = At(dump, "/TotalCoins");
    s.values[kCoinsPerSecond] = At(dump, "/CoinsSec");
    // The dump counts from 0, so 0 becomes level 1; a missing field stays NaN, since NaN + 1 is
    // NaN.
    s.values[kWeaponLevel] = At(dump, "/LastUnlockedMinion") + 1;
    s.values[kPlayerLevel] = At(dump, "/playerLevel/level") + 1;
    s.values[kPrestiges] = counters.prestiges;
    s.values[kGunParts] = At(dump, "/TotalGold");
    s.values[kTickets] = At(dump, "/tickets/balance");
    s.values[kVideos] = At(dump, "/ads/rewardsGranted");
    s.values[kPanels] = counters.panelsOpened;
    s.values[kStalls] = counters.stalls;
    return s;
}

std::vector<Sample> Play(Hands& hands, Policy& policy, const PlayOptions& options,
                         const std::function<void(const Sample&)>& onSample) {
    const double end = options.hours * 3600;
    const int think = std::max(1, static_cast<int>(std::lround(policy.Think() / Hands::kFrameSeconds)));
    std::vector<Sample> timeline;
    auto take = [&](double at) {
        timeline.push_back(SampleFromDump(hands.Dump(), policy.Count(), at));
        if (onSample) onSample(timeline.back());
    };
    // The splash loads the game after a second.
    hands.Frames(static_cast<int>(std::lround(2 / Hands::kFrameSeconds)));
    const double start = hands.Seconds();
    double next = 0;
    take(0);
    next += options.sampleEvery;
    // sampleEvery must be above 0, or next does not advance and the loop never ends. One hour at
    // 60 s gives 61 points, from 0 to 3600.
    while (next <= end + 1e-9) {
        double now = hands.Seconds() - start;
        if (now >= next - 1e-9) {
            // The point carries its planned time, not the measured one. If a step ran past several
            // points, they are taken in a row with no step between them.
            take(next);
            next += options.sampleEvery;
            continue;
        }
        policy.Step(hands);
        // Ends the wait on the sample point: with 30 frames of think time and 12 left, 12 are run.
        // The 1e-9 stops a rounding residue from adding a frame, and a step that overran gives a
        // negative count, cut to 0 below.
        int left = static_cast<int>(std::ceil((next - (hands.Seconds() - start)) / Hands::kFrameSeconds - 1e-9));
        hands.Frames(std::min(think, std::max(left, 0)));
    }
    return timeline;
}

}  // namespace bot
