#include <gtest/gtest.h>

#include <filesystem>

#include "Balance.hpp"
#include "HeadlessHost.hpp"
#include "HostHands.hpp"
#include "bot/Policy.hpp"
#include "bot/Screen.hpp"
#include "bot/Timeline.hpp"

namespace {

struct BotPlayTest : ::testing::Test {
    std::filesystem::path dir;
    BotPlayTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-bot-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BotPlayTest() override { std::filesystem::remove_all(dir); }

    sim::HostOptions Options(std::uint64_t seed = 1) {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.date = "2026-01-02T03:04:05Z";
        o.seed = seed;
        o.simulateAds = true;
        return o;
    }
};

TEST_F(BotPlayTest, TheScreenShowsTheBoardAsAPlayerReadsIt) {
    sim::HeadlessHost host(Options());
    host.Advance(2);
    host.Dev({{"action", "spawn"}, {"level", 3}, {"cell", 0}});
    host.Dev({{"action", "spawn"}, {"level", 3}, {"cell", 5}});
    host.Advance(2);
    bot::View view = bot::Look(host.Scene());
    ASSERT_EQ(view.cells.size(), 16u);
    EXPECT_EQ(view.cells[0].level, 3);
    EXPECT_TRUE(view.cells[0].draggable);
    EXPECT_EQ(view.cells[5].level, 3);
    EXPECT_EQ(view.cells[1].level, -1);
    EXPECT_NE(view.Find("UpgradesButton"), nullptr);
    EXPECT_TRUE(view.panels.empty());
    // A merge by the policy's finger.
    sim::HostHands hands(host);
    auto merger = bot::MakePolicy("merger");
    merger->Step(hands);
    hands.Frames(40);
    view = bot::Look(host.Scene());
    int fours = 0;
    for (const auto& c : view.cells) fours += c.level == 4;
    EXPECT_EQ(fours, 1);
}

}  // namespace
