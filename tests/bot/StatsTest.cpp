/*
 * Checks the bot's statistics against figures worked out by hand: percentiles first, then a
 * bootstrap interval for the difference of two medians, then the JSON summary and CSV tables built
 * from whole runs. The summary test makes synthetic timelines, one sample a minute, whose
 * milestone times and coin totals are known in advance. Those runs pass through the summary, and
 * the CSV text is made from that same summary, so a wrong percentile rule shows up in several of
 * the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bot/Stats.hpp"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Stats, PercentilesInterpolateAndPlaceUnreachedMilestonesLast) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    const double nan = std::nan("");
    // The rank is p/100 * (n - 1) in the sorted values, with linear interpolation between
    // neighbours: for five values, p = 10 gives rank 0.4 and so 1.4. NaN entries are dropped
    // before ranking, while infinities stay and sort last. {1, 2, inf} at 50 lands exactly on 2,
    // so the infinite neighbour must not leak in.
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5}, 50, 3},     {{1, 2, 3, 4, 5}, 10, 1.4}, {{5, 1, 4, 2, 3}, 90, 4.6},
        {{7}, 10, 7},                 {{1, 2}, 50, 1.5},          {{1, 2, kInf}, 50, 2},
        {{1, kInf, kInf}, 50, kInf},  {{1, nan, 3}, 50, 2},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(bot::Percentile(c.values, c.p), c.expected) << c.p;
    EXPECT_TRUE(std::isnan(bot::Percentile({}, 50)));
}

TEST(Stats, BootstrapIntervalOfTheDifferenceOfMedians) {
    std::vector<double> a, b;
    for (int i = 1; i <= 41; ++i) {
        a.push_back(i);
        b.push_back(i + 10);
    }
    // The medians are 21 and 31, and the difference is second group minus first, hence +10.
    bot::Interval shifted = bot::BootstrapMedianDifference(a, b);
    EXPECT_DOUBLE_EQ(shifted.difference, 10);
    EXPECT_LT(shifted.low, 10);
    EXPECT_GT(shifted.high, 10);
    EXPECT_GT(shifted.low, 0);  // a shift of a quarter of the spread is told apart from none
    EXPECT_LT(shifted.high, 20);
    // The same data give the same interval; the same groups straddle 0.
    bot::Interval again = bot::BootstrapMedianDifference(a, b);
    // Exact equality is intended: the resampling has to be repeatable from call to call.
    EXPECT_EQ(again.low, shifted.low);
    EXPECT_EQ(again.high, shifted.high);
    bot::Interval same = bot::BootstrapMedianDifference(a, a);
    EXPECT_EQ(same.difference, 0);
    EXPECT_LE(same.low, 0);
    EXPECT_GE(same.high, 0);
}

bot::Sample Point(double t, double playerLevel, double prestiges, double coins) {
    bot::Sample s;
    s.time = t;
    s.values.fill(0);
    s.values[bot::kPlayerLevel] = playerLevel;
    s.values[bot::kPrestiges] = prestiges;
    s.values[bot::kCoins] = coins;
    s.values[bot::kTickets] = std::nan("");  // a feature the game does not show
    return s;
}

TEST(Stats, SummaryOfKnownRuns) {
    bot::BatchSettings settings;
    settings.policy = "greedy";
    settings.hours = 1;
    settings.sampleEvery = 60;
    settings.configs = {"A", "B"};
    std::vector<bot::Run> runs;
    // A reaches player level 10 at 60, 120, 180 s; B at 120 s, 240 s and never.
    for (int i = 0; i < 3; ++i) {
        bot::Run r{"A", static_cast<std::uint64_t>(i), {}};
        // Level 10 starts at step i + 1, and the coins end at 400, 800 and 1200 for the three
        // runs.
        for (int t = 0; t <= 4; ++t) r.timeline.push_back(Point(t * 60, t > i ? 10 : 1, 0, t * 100.0 * (i + 1)));
        runs.push_back(r);
        bot::Run s{"B", static_cast<std::uint64_t>(i), {}};
        for (int t = 0; t <= 4; ++t)
            s.timeline.push_back(Point(t * 60, i < 2 && t >= 2 * (i + 1) ? 10 : 1, t == 4 ? 1 : 0, 0));
        runs.push_back(s);
    }
    runs.back().timeline.back().values[bot::kStalls] = 1;  // B's last run stalled once
    auto summary = bot::Summarise(settings, runs);
    const auto& a = summary["configs"]["A"];
    EXPECT_EQ(a["runs"], 3);
    EXPECT_EQ(a["timeline"]["time"].size(), 5u);
    EXPECT_DOUBLE_EQ(a["timeline"]["coins"]["p50"][4].get<double>(), 800);
    // Rank 0.2 between 400 and 800 gives 480.
    EXPECT_DOUBLE_EQ(a["timeline"]["coins"]["p10"][4].get<double>(), 480);
    EXPECT_TRUE(a["timeline"]["tickets"]["p50"][4].is_null());
    EXPECT_DOUBLE_EQ(a["milestones"]["player_level_10"]["p50"].get<double>(), 120);
    EXPECT_EQ(a["milestones"]["player_level_10"]["reached"], 3);
    const auto& b = summary["configs"]["B"];
    EXPECT_DOUBLE_EQ(b["milestones"]["player_level_10"]["p50"].get<double>(), 240);
    // Rank 1.8 falls between 240 and infinity, which JSON shows as null.
    EXPECT_TRUE(b["milestones"]["player_level_10"]["p90"].is_null());  // not reached by one in three
    EXPECT_EQ(b["milestones"]["player_level_10"]["reached"], 2);
    EXPECT_EQ(a["stalled"], 0);
    EXPECT_EQ(b["stalled"], 1);
    EXPECT_DOUBLE_EQ(b["milestones"]["first_prestige"]["p50"].get<double>(), 240);
    // Without this flag, a summary lacking the comparison would pass unnoticed.
    bool compared = false;
    for (const auto& c : summary["comparisons"]) {
        if (c["quantity"] != "player_level_10") continue;
        compared = true;
        EXPECT_EQ(c["config"], "B");
        EXPECT_EQ(c["baseline"], "A");
        EXPECT_DOUBLE_EQ(c["difference"].get<double>(), 120);
    }
    EXPECT_TRUE(compared);
    // The CSV tables carry the same figures.
    EXPECT_NE(bot::MilestonesCsv(summary).find("B,player_level_10,3,2,"), std::string::npos);
    EXPECT_NE(bot::TimelineCsv(summary).find("A,coins,240,480,800,"), std::string::npos);
}

}  // namespace
