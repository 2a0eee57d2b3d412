#include <gtest/gtest.h>

#include "SaveFixture.hpp"
#include "engine/Node.hpp"
#include "engine/TweenRunner.hpp"
#include "persistence/options/PlayerOptions.hpp"
#include "render/ArtPalette.hpp"
#include "render/ProceduralArt.hpp"
#include "render/TextMeter.hpp"

namespace {

struct OptionsTest : SaveFixture, ::testing::Test {
    PlayerOptions& Options() const { return *scene->Get<PlayerOptions>(); }
};

TEST_F(OptionsTest, EachOptionIsAppliedAtOnceStoredAndBackAfterARestart) {
    Boot();
    Frames(2);
    // A label with room to grow, and one whose box holds it only at its own size.
    engine::Node& roomy = scene->Root().AddChild("Roomy");
    roomy.sizeDelta = {600, 200};
    roomy.AddText("Coins").fontSize = 30;
    engine::Node& tight = scene->Root().AddChild("Tight");
    tight.sizeDelta = {150, 40};
    tight.AddText("Coins per second").fontSize = 30;
    render::TextMeter meter;
    const float roomyBefore = meter.Measure(roomy)->size;

    Options().SetTextSize(160);  // between two steps: the nearest
    Options().SetColourBlind(true);
    Options().SetReducedMotion(true);
    EXPECT_EQ(Options().TextSize(), 150);
    EXPECT_FLOAT_EQ(scene->Root().drawOptions.textScale, 1.5f);
    EXPECT_TRUE(scene->Root().drawOptions.colourBlindPalette);
    EXPECT_TRUE(scene->reducedMotion);
    EXPECT_NEAR(meter.Measure(roomy)->size, roomyBefore * 1.5f, 1.0f);  // whole pixels
    // Larger text is still fitted into its box, wrapped rather than cut.
    const auto fitted = meter.Measure(tight);
    EXPECT_LE(fitted->rect.width, tight.sizeDelta.x + 0.01f);
    EXPECT_FALSE(fitted->undersized);

    Restart();
    Frames(1);
    EXPECT_EQ(prefs.GetInt(PlayerOptions::kTextSizeKey), 150);
    EXPECT_EQ(Options().TextSize(), 150);
    EXPECT_FLOAT_EQ(scene->Root().drawOptions.textScale, 1.5f);
    EXPECT_TRUE(Options().ColourBlind());
    EXPECT_TRUE(scene->reducedMotion);

    for (int step = 0; step < 3; ++step) Options().NextTextSize();  // 175, 200, then back to 100
    EXPECT_EQ(Options().TextSize(), 100);
    prefs.SetInt(PlayerOptions::kTextSizeKey, 900);  // a value no panel writes
    Restart();
    Frames(1);
    EXPECT_EQ(Options().TextSize(), 200);
}

TEST_F(OptionsTest, ReducedMotionStillsShakesAndHoldsDecorativeSpinsUntilItIsOff) {
    Boot();
    Frames(2);
    engine::Node& glow = scene->Root().AddChild("Glow");
    engine::Node& box = scene->Root().AddChild("Box");
    scene->Tweens().Rotate(glow, -360, 12).SetEase(engine::Ease::Linear).SetLoops(-1).SetDecorative();
    Options().SetReducedMotion(true);
    scene->Tweens().ShakePosition(box, 1.0, 30);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_EQ(box.anchoredPosition.x, 0);
        EXPECT_EQ(box.anchoredPosition.y, 0);
    }
    EXPECT_EQ(glow.rotation, 0);
    Options().SetReducedMotion(false);
    Frames(10);
    EXPECT_LT(glow.rotation, 0);  // spinning again, from where it held
}

TEST(ColourBlindPalette, TellsWhatIsOutOfReachByAPatternAndWhatIsWithinReachByBlue) {
    const auto centre = [](const render::Bitmap& b) { return b.At(b.width / 2, b.height / 3); };
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    render::Bitmap grayPlain = render::ProceduralArt::Paint("btn_buy_coins_gray", 200, 80);
    render::Bitmap greenPlain = render::ProceduralArt::Paint("btn_buy_coins_green", 200, 80);
    render::ArtPalette::Scope colourBlind(true);
    render::Bitmap gray = render::ProceduralArt::Paint("btn_buy_coins_gray", 200, 80);
    render::Bitmap green = render::ProceduralArt::Paint("btn_buy_coins_green", 200, 80);
    EXPECT_NE(gray.pixels, grayPlain.pixels);  // the stripes
    // Along one row of the face, the out-of-reach button changes shade where its stripes cross.
    int changes = 0;
    for (int x = 60; x + 1 < 190; ++x) changes += gray.At(x, 30) != gray.At(x + 1, 30);
    EXPECT_GE(changes, 4);
    // Within reach: blue, no longer green (RGBA in the bytes r, g, b from the lowest).
    const std::uint32_t face = centre(green), plainFace = centre(greenPlain);
    EXPECT_GT(channel(face, 16), channel(face, 8));
    EXPECT_GT(channel(plainFace, 8), channel(plainFace, 16));
}

}  // namespace
