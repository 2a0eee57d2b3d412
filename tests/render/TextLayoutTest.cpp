// Texts set in their boxes: shrunk to fit, never below the least size, wrapped beyond it; and the
// headless measure of where the letters land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Services.hpp"
#include "render/BlockFont.hpp"
#include "render/NodeRenderer.hpp"
#include "render/SoftwareCanvas.hpp"
#include "render/TextCache.hpp"
#include "render/TextLayout.hpp"
#include "render/TextMeter.hpp"

namespace {

constexpr float kLeast = render::kMinTextSize * 450.f / 720.f;  // in pixels at 450 x 800: 12

struct Layouts : ::testing::Test {
    render::BlockFont font;
    render::TextCache texts{font};
    render::TextLayout Set(std::string_view text, float w, float h, float size) {
        return render::LayOutText(texts, text, w, h, size, kLeast, false);
    }
};

TEST_F(Layouts, ALineShrinksToFitButNeverBelowTheLeastSizeAndThenWraps) {
    struct Case {
        const char* what;
        const char* text;
        float w, h, size;
        int lines;       // expected line count
        int minSize;     // the size drawn is at least this
        int maxSize;     // and at most this
    };
    // The dot font: a character is 0.6 of the size wide.
    const Case cases[] = {
        {"fits as it is", "LEVEL 1", 300, 40, 20, 1, 20, 20},
        {"shrinks, staying at or above the least", "GUN PARTS: 1.23 K", 160, 40, 20, 1, 12, 19},
        // At 18.75 px (30 canvas units at 450 x 800) in a 337 px box: one line would need 8 px.
        {"the prestige warning wraps", "DESTROY EVERY WEAPON, THE COINS AND THE COIN UPGRADES?", 337, 88, 18.75f, 2, 12, 19},
        {"wraps at the largest size whose lines fit the height", "YOU RECEIVED 1.23 M COINS FROM THE BOX", 200, 200,
         30, 5, 30, 30},
        {"a word too wide stays whole, at the least size", "SUPERCALIFRAGILISTIC", 60, 40, 20, 1, 12, 12},
        {"line breaks are kept", "FIRST\nSECOND", 300, 80, 20, 2, 20, 20},
        {"a text designed smaller is drawn at the least size", "1H:55M", 100, 30, 11, 1, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const render::TextLayout layout = Set(c.text, c.w, c.h, c.size);
        EXPECT_EQ(static_cast<int>(layout.lines.size()), c.lines);
        EXPECT_GE(layout.size, c.minSize);
        EXPECT_LE(layout.size, c.maxSize);
        EXPECT_GE(layout.size, static_cast<int>(kLeast));
        for (const std::string& line : layout.lines) {
            const int width = texts.Get(line, layout.size, false).mask.width;
            EXPECT_LE(width, layout.width);
            if (c.lines > 1 && std::string(c.text).find('\n') == std::string::npos) {
                EXPECT_LE(width, c.w) << line;
            }
        }
    }
    // Nothing is lost or reordered by wrapping.
    const render::TextLayout warning = Set(cases[2].text, 337, 88, 18.75f);
    std::string joined;
    for (const std::string& line : warning.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, cases[2].text);
}

// The reference canvas drawn as the smallest window: a long warning in a wide, short box.
struct SmallWindow : ::testing::Test {
    engine::Log log;
    platform::Services services = [this] {
        platform::Services s;
        s.log = &log;
        return s;
    }();
    engine::Scene scene{"render", 1, services, 1};
    render::ProceduralArt art;
    render::NodeRenderer renderer{art};
    render::SoftwareCanvas canvas{450, 800};

    engine::Node& Label(const char* text, engine::Vec2 box, float size) {
        engine::Node& n = scene.Root().AddChild("Label");
        n.sizeDelta = box;
        n.AddText(text).color = {1, 1, 1, 1};
        n.text->fontSize = size;
        return n;
    }
    // The rows and columns holding lit letters (the text is white on black), and the bands of
    // lit rows (one a line of capitals).
    struct Ink {
        int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
        std::vector<std::pair<int, int>> bands;  // first and last row
    };
    Ink Draw() {
        renderer.letterbox = {0, 0, 0, 1};
        renderer.Render(scene.Root(), canvas, render::Viewport::Fit(450, 800));
        Ink ink;
        bool previous = false;
        for (int y = 0; y < 800; ++y) {
            bool lit = false;
            for (int x = 0; x < 450; ++x)
                if (render::PixelR(canvas.Pixels().At(x, y)) > 160 && render::PixelB(canvas.Pixels().At(x, y)) > 160) {
                    lit = true;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            if (lit) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                if (!previous) ink.bands.push_back({y, y});
                ink.bands.back().second = y;
            }
            previous = lit;
        }
        return ink;
    }
};

TEST_F(SmallWindow, ALongWarningWrapsWithCapitalsAtLeastEightPixelsTall) {
    engine::Node& label = Label("DESTROY EVERY WEAPON, THE COINS AND THE COIN UPGRADES?", {540, 140}, 30);
    const Ink ink = Draw();
    ASSERT_GE(ink.bands.size(), 2u) << "wrapped onto more lines";
    for (auto [first, last] : ink.bands) EXPECT_GE(last - first + 1, 8) << "a line's capitals";
    // The letters stay inside the label's box across.
    const float left = (450 - 540 * 0.625f) / 2, right = left + 540 * 0.625f;
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.right, right + 1);

    // The headless measure finds the same block of letters.
    render::TextMeter meter;
    auto drawn = meter.Measure(label);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->lines, static_cast<int>(ink.bands.size()));
    EXPECT_FALSE(drawn->undersized);
    EXPECT_GE(drawn->size, render::kMinTextSize);
    const float k = render::TextMeter::kPixelsPerUnit;
    EXPECT_NEAR(drawn->rect.x * k, static_cast<float>(ink.left), 2.5f);
    EXPECT_NEAR((drawn->rect.x + drawn->rect.width) * k, static_cast<float>(ink.right + 1), 2.5f);
    EXPECT_NEAR((1280 - drawn->rect.y - drawn->rect.height) * k, static_cast<float>(ink.top), 2.5f);
    EXPECT_NEAR((1280 - drawn->rect.y) * k, static_cast<float>(ink.bottom + 1), 2.5f);
}

TEST_F(SmallWindow, TheMeasureReportsATextDrawnBelowTheLeastSize) {
    // Designed smaller, it is raised to the least size; scaled down with its node, it is smaller.
    engine::Node& small = Label("X2", {100, 40}, 16);
    auto drawn = render::TextMeter().Measure(small);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_FALSE(drawn->undersized);
    EXPECT_FLOAT_EQ(drawn->size, render::kMinTextSize);
    small.localScale = {0.5f, 0.5f};
    drawn = render::TextMeter().Measure(small);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->undersized);
    EXPECT_LT(drawn->size, render::kMinTextSize);
    small.text->color.a = 0;
    EXPECT_FALSE(render::TextMeter().Measure(small).has_value());
}

}  // namespace
