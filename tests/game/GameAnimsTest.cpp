#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "engine/Node.hpp"
#include "ui/GameAnims.hpp"
#include "ui/LerpNumbers.hpp"
#include "ui/Utilities.hpp"

namespace {

struct CounterTest : ::testing::Test, GameFixture {
    engine::Node& label = scene.Root().AddChild("Label");
    int calls = 0;
    CounterTest() { label.AddText("start"); }

    // The label's text after each of n frames.
    std::vector<std::string> Run(int n) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            texts.push_back(label.text->text);
        }
        return texts;
    }
};

// Step k of the count writes old + (new - old) * s after k frames, s the sum of k frame
// durations, while s has not passed the end value; the frame after comes the new value and the
// callback.
TEST_F(CounterTest, CountsByElapsedTimeAndEndsExactlyOnTheNewValue) {
    Frames(1);  // this frame's duration lays out the count: 1/40 s
    const double oldValue = 1000, newValue = 4'001'000;
    GameAnims::lerpTextLabel(label, oldValue, newValue, 7, [this] { ++calls; }, 1.f);

    std::vector<std::string> expected;
    for (double s = 0; s <= 1.0;) {
        s += kFrame;
        expected.push_back(Utilities::NiceCurrencyFormat(GameAnims::lerp(oldValue, newValue, s), 2));
    }
    ASSERT_GE(expected.size(), 40u);  // about one second of frames
    ASSERT_LE(expected.size(), 41u);
    for (std::size_t step = 0; step < expected.size(); ++step) {
        Frames(1);
        EXPECT_EQ(label.text->text, expected[step]) << "step " << step;
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(expected[9], "1.00 M");
    Frames(1);
    EXPECT_EQ(label.text->text, "4.00 M");
    EXPECT_EQ(calls, 1);
    Frames(40);
    EXPECT_EQ(label.text->text, "4.00 M");
    EXPECT_EQ(calls, 1);
}

TEST_F(CounterTest, LastStepMayOvershootBeforeTheNewValue) {
    struct Case {
        double frame;
        float end;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0.3, 1.f, {"30", "60", "90", "120", "100"}},  // 1.2 passes the end: the overshoot
        {0.2, 0.5f, {"20", "40", "60", "100"}},         // the end value sets the length
        {0.25, 0.5f, {"25", "50", "75", "100"}},        // s equal to the end still counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Frames(1, c.frame);
        int done = 0;
        GameAnims::lerpTextLabel(label, 0, 100, 2, [&done] { ++done; }, c.end);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            Frames(1, c.frame);
            texts.push_back(label.text->text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(CounterTest, CountLaidOutInAFrameWithoutDurationStillEnds) {
    // Before the first frame (and while the game clock stands) a frame lasts nothing; the count
    // steps by one frame at the frame cap instead of never ending.
    GameAnims::lerpTextLabel(label, 0, 500, 2, [this] { ++calls; });
    auto texts = Run(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(texts.back(), "500");
    EXPECT_EQ(texts[0], "12");  // 500 / 40, ties to even
}

TEST_F(CounterTest, EndlessEndValueWritesTheNewValueAtOnce) {
    Frames(1);
    GameAnims::lerpTextLabel(label, 0, 500, 2, [this] { ++calls; },
                             std::numeric_limits<float>::infinity());
    auto texts = Run(2);
    EXPECT_EQ(texts[0], "500");
    EXPECT_EQ(calls, 1);
}

TEST_F(CounterTest, CountDiesWithItsLabel) {
    Frames(1);
    GameAnims::lerpTextLabel(label, 0, 500, 2, [this] { ++calls; });
    Run(10);
    scene.Destroy(label);
    Frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(CounterTest, WholeNumberCounterShowsPrefixAndTruncates) {
    Frames(1);
    LerpNumbers::lerpTextLabel("x", label, 0, -10.9, 0, [this] { ++calls; });
    auto texts = Run(45);
    EXPECT_EQ(texts[0], "x0");    // -0.2725 truncates toward zero
    EXPECT_EQ(texts[19], "x-5");  // -5.45
    EXPECT_EQ(texts.back(), "x-10");
    EXPECT_EQ(calls, 1);
}

TEST(LerpNumbers, ToInt32TruncatesAndSaturates) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {0.0, 0},          {0.99, 0},       {-0.99, 0},     {7.5, 7},
        {-7.5, -7},        {2147483647.9, hi}, {2147483648.0, hi}, {1e300, hi},
        {-2147483648.9, lo}, {-1e300, lo},  {std::numeric_limits<double>::infinity(), hi},
        {-std::numeric_limits<double>::infinity(), lo},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LerpNumbers::ToInt32(c.value), c.expected) << c.value;
}

struct FlyingIconTest : ::testing::Test, GameFixture {
    engine::Node& parent = scene.Root().AddChild("Effects");
    engine::Node& icon = scene.Root().AddChild("CoinIcon");
    engine::Node& bar = scene.Root().AddChild("CoinsBar");
    int calls = 0;

    FlyingIconTest() {
        parent.sizeDelta = {400, 400};
        icon.sizeDelta = {64, 64};
        icon.AddImage("icon_coin");
        icon.AddButton();
        icon.AddChild("Shine").AddImage("shine");
        icon.SetActive(false);  // a template: the copy is shown even so
        Frames(1);
    }
    engine::Node* Copy() const { return parent.Child("CoinIcon(Clone)"); }
};

TEST_F(FlyingIconTest, CopyGrowsFliesShrinksThenBarPulsesAndCopyGoes) {
    GameAnims::moveLabelAnimation(icon, parent, bar, {-100, 0}, {100, 150}, 0.5f,
                                  [this] { ++calls; });
    engine::Node* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(copy->button);              // the copy never answers a tap
    EXPECT_FALSE(copy->image->raycastTarget);
    ASSERT_NE(copy->Child("Shine"), nullptr);
    EXPECT_EQ(copy->localScale.x, 0.f);
    EXPECT_EQ(copy->LocalPositionInParent().x, -100.f);

    Seconds(0.1);  // grown in
    EXPECT_FLOAT_EQ(copy->localScale.x, 1.f);
    EXPECT_EQ(copy->LocalPositionInParent().x, -100.f);
    Seconds(0.5);  // arrived
    EXPECT_NEAR(copy->LocalPositionInParent().x, 100.f, 1e-3);
    EXPECT_NEAR(copy->LocalPositionInParent().y, 150.f, 1e-3);
    EXPECT_FLOAT_EQ(bar.localScale.x, 1.f);
    Seconds(0.1);  // shrunk away
    EXPECT_FLOAT_EQ(copy->localScale.x, 0.f);

    float widest = 1.f;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        widest = std::max(widest, bar.localScale.x);
    }
    EXPECT_GT(widest, 1.05f);  // the bar pulses
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_FLOAT_EQ(bar.localScale.x, 1.f);
    EXPECT_FALSE(icon.ActiveSelf());  // the original is left as it was
    EXPECT_EQ(icon.localScale.x, 1.f);
    Frames(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlyingIconTest, GoneBarStillEndsTheFlight) {
    GameAnims::moveLabelAnimation(icon, parent, bar, {0, 0}, {50, 50}, 0.3f, [this] { ++calls; });
    Seconds(0.2);
    scene.Destroy(bar);
    Seconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Copy(), nullptr);
}

}  // namespace
