/*
 * Builds the whole game scene in memory and checks what the coin label shows after UIManager is
 * given a total. The wallet value in GameManager and the label are separate state, so the tests
 * set the one, call the display and read back both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "core/GameManager.hpp"
#include "core/UIManager.hpp"
#include "scenes/GameScene.hpp"
#include "ui/Utilities.hpp"

namespace {

constexpr const char* kCoinsText = "Canvas/TopBar/CoinsText";

struct CoinDisplayTest : ::testing::Test, GameFixture {
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    CoinDisplayTest() {
        scenes::BuildGameScene(scene);
        Frames(1);
        gm = scene.Get<GameManager>();
        ui = scene.Get<UIManager>();
    }
};

TEST_F(CoinDisplayTest, NanTotalIsRepairedWhenShown) {
    ASSERT_TRUE(gm && ui);
    gm->TotalCoins = std::numeric_limits<double>::quiet_NaN();
    ui->DisplayTotalCoins(gm->TotalCoins);
    EXPECT_EQ(TextAt(kCoinsText), "0");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fixing NAN!"));
    // The repair changes the wallet but not the text of that same call: the label still says "0"
    // until AddCoins(0) displays the repaired total as "1.00 M".
    EXPECT_EQ(gm->TotalCoins, 1'000'000.0);
    gm->AddCoins(0);
    EXPECT_EQ(TextAt(kCoinsText), "1.00 M");
}

TEST_F(CoinDisplayTest, OnlyNanIsRepaired) {
    ASSERT_TRUE(gm && ui);
    const double inf = std::numeric_limits<double>::infinity();
    for (double total : {0.0, 0.4, -50.0, inf}) {
        SCOPED_TRACE(total);
        gm->TotalCoins = total;
        ui->DisplayTotalCoins(total);
        EXPECT_EQ(TextAt(kCoinsText), Utilities::NiceCurrencyFormat(total, 2));
        EXPECT_EQ(gm->TotalCoins, total);
    }
    // A NaN handed over while the wallet holds a number is shown, not repaired.
    gm->TotalCoins = 5;
    ui->DisplayTotalCoins(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(gm->TotalCoins, 5);
    EXPECT_FALSE(log.Contains("Fixing NAN!"));
}

TEST_F(CoinDisplayTest, LerpCountsTheCoinTextToTheNewTotalInAboutASecond) {
    ASSERT_TRUE(ui);
    ui->DisplayTotalCoinsWithLerp(0, 2'000'000);
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        seen.push_back(TextAt(kCoinsText));
    }
    EXPECT_EQ(seen[9], "500.00 K");  // ten steps of 1/40 s: a quarter of the way
    // Index 38 is the 39th frame, 39/40 of the way or 1.95 M. Index 43 is 1.1 s in, which leaves a
    // few frames for a last step that lands beside the end value.
    EXPECT_NE(seen[38], "2.00 M");
    EXPECT_EQ(seen.back(), "2.00 M");
    EXPECT_EQ(seen[43], "2.00 M");
}

}  // namespace
