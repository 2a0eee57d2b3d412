#include <gtest/gtest.h>

#include "HeadlessHost.hpp"
#include "Monkey.hpp"
#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"

namespace {

// A test scene with a planted fault: a button in the top corner that takes a coin more than the
// wallet holds on its third tap.
void PlantOverspendingButton(engine::Scene& scene) {
    if (!scene.Get<GameManager>()) return;
    engine::Node& trap = scene.Root().AddChild("TrapButton");
    trap.anchorMin = trap.anchorMax = {1, 1};
    trap.anchoredPosition = {-60, -200};
    trap.sizeDelta = {100, 100};
    trap.AddImage("button");
    auto taps = std::make_shared<int>(0);
    trap.AddButton().AddListener([&scene, taps] {
        if (++*taps == 3) {
            auto* gm = scene.Get<GameManager>();
            gm->AddCoins(-gm->TotalCoins - 1);
        }
    });
}

sim::HostOptions Planted(std::uint64_t seed) {
    sim::HostOptions o;
    o.seed = seed;
    o.date = "2026-01-02T03:04:05Z";
    o.afterBuild = PlantOverspendingButton;
    return o;
}

TEST(Monkey, FindsAPlantedFaultAndItsCutDownReproducerFailsTheSameWay) {
    sim::MonkeyOptions options;
    options.hours = 0.25;
    options.killEvery = 0;
    options.shrinkSeconds = 30;
    // The seeds whose monkey meets the trap before anything else stops it.
    sim::MonkeyResult result;
    std::uint64_t seed = 11;
    for (; seed < 16; ++seed) {
        options.host = Planted(seed);
        result = sim::RunMonkey(options);
        if (result.violation && result.violation->rule == "coins") break;
    }
    ASSERT_TRUE(result.violation.has_value());
    EXPECT_EQ(result.violation->rule, "coins") << result.violation->message;
    // Cut down to about the three taps, the start and the waits between.
    EXPECT_LT(result.script.size(), 20u);
    EXPECT_LT(result.script.size(), result.commands);
    sim::HostOptions replay = Planted(seed);
    replay.simulateAds = true;
    auto again = sim::ReplayChecked(replay, result.script);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->rule, "coins");
    EXPECT_EQ(again->message, result.violation->message);
}

TEST(Monkey, TheRealGamePlaysCleanForAShortSeededRun) {
    for (std::uint64_t seed : {1, 4}) {
        sim::MonkeyOptions options;
        options.host.seed = seed;
        options.host.date = "2026-01-02T03:04:05Z";
        options.hours = 0.05;
        options.killEvery = 60;
        sim::MonkeyResult result = sim::RunMonkey(options);
        EXPECT_FALSE(result.violation.has_value())
            << "seed " << seed << ": " << result.violation->rule << ": " << result.violation->message;
        EXPECT_GT(result.commands, 100u);
    }
}

}  // namespace
