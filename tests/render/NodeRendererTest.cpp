#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Scene.hpp"
#include "platform/Services.hpp"
#include "render/NodeRenderer.hpp"
#include "render/SoftwareCanvas.hpp"

namespace {

using render::PixelB;
using render::PixelG;
using render::PixelR;

// A scene whose root is the 720 x 1280 reference canvas, drawn at 72 x 128 (one pixel per ten
// canvas units) unless a test chooses another target.
struct RenderFixture : ::testing::Test {
    // Declared before services and scene, because services holds the address of log and scene is
    // built from services.
    engine::Log log;
    platform::Services services = [this] {
        platform::Services s;
        s.log = &log;
        return s;
    }();
    engine::Scene scene{"render", 1, services, 1};
    render::ProceduralArt art;
    render::NodeRenderer renderer{art};
    render::SoftwareCanvas canvas{72, 128};

    engine::Node& Box(engine::Node& parent, const char* name, engine::Color color, engine::Vec2 size,
                      engine::Vec2 position = {}) {
        engine::Node& n = parent.AddChild(name);
        n.sizeDelta = size;
        n.anchoredPosition = position;
        n.AddImage().color = color;  // no sprite: a plain rectangle of the colour
        return n;
    }
    render::NodeRenderer::Stats Draw() {
        // The viewport is worked out anew for each draw, so a test may resize the canvas and
        // simply draw again.
        return renderer.Render(scene.Root(), canvas, render::Viewport::Fit(canvas.Width(), canvas.Height()));
    }
    std::uint32_t At(int x, int y) const { return canvas.Pixels().At(x, y); }
    // The thresholds leave room for blending; a red or blue box passes one test and fails the
    // other.
    bool IsRed(int x, int y) const { return PixelR(At(x, y)) > 200 && PixelG(At(x, y)) < 50; }
    bool IsBlue(int x, int y) const { return PixelB(At(x, y)) > 200 && PixelR(At(x, y)) < 50; }
};

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};

TEST_F(RenderFixture, AnchorsAndPivotPlaceANodeOnTheCanvas) {
    engine::Node& n = Box(scene.Root(), "TopRight", kRed, {100, 100});
    n.anchorMin = n.anchorMax = {1, 1};
    // Anchor and pivot both sit in the top-right corner, so the box covers 620..720 across and
    // 1180..1280 up. That is columns 62 to 71 and rows 0 to 9, and (61, 10) is the first pixel
    // diagonally outside.
    n.pivot = {1, 1};
    Draw();
    EXPECT_TRUE(IsRed(71, 0));
    EXPECT_TRUE(IsRed(62, 9));
    EXPECT_FALSE(IsRed(61, 10));
    EXPECT_FALSE(IsRed(0, 127));
}

TEST_F(RenderFixture, InactiveNodesAndTheirChildrenAreNotDrawn) {
    engine::Node& parent = Box(scene.Root(), "Parent", kRed, {200, 200});
    Box(parent, "Child", kBlue, {100, 100});
    // Only the parent is switched off; the child stays active itself and must disappear with it.
    parent.SetActive(false);
    auto stats = Draw();
    EXPECT_FALSE(IsRed(36, 64));
    EXPECT_FALSE(IsBlue(36, 64));
    parent.SetActive(true);
    stats = Draw();
    EXPECT_TRUE(IsBlue(36, 64));  // a child over its parent
    // The parent covers columns 26..46 and the child only 31..41, so column 28 shows the parent
    // alone.
    EXPECT_TRUE(IsRed(36 - 8, 64));
    EXPECT_EQ(stats.images, 2);
}

TEST_F(RenderFixture, LaterSiblingsDrawOverEarlierOnesAndOrderCanChange) {
    engine::Node& red = Box(scene.Root(), "Red", kRed, {200, 200});
    Box(scene.Root(), "Blue", kBlue, {200, 200});
    Draw();
    EXPECT_TRUE(IsBlue(36, 64));
    // Moves the red box to the end of the drawing order; both boxes cover the same pixels, so only
    // the order decides the colour.
    red.SetAsLastSibling();
    Draw();
    EXPECT_TRUE(IsRed(36, 64));
}

TEST_F(RenderFixture, ScaleAndRotationShapeTheNode) {
    // The bar is 20 x 4 pixels, covering columns 26..46 and rows 62..66, so (27, 64) is inside and
    // (36, 59) is not.
    engine::Node& bar = Box(scene.Root(), "Bar", kRed, {200, 40});
    Draw();
    EXPECT_TRUE(IsRed(36 - 9, 64));
    EXPECT_FALSE(IsRed(36, 64 - 5));
    // A quarter turn about the centre makes it 4 x 20 pixels, so row 55 is now inside and column
    // 27 is not.
    bar.rotation = 90;
    Draw();
    EXPECT_FALSE(IsRed(36 - 9, 64));
    EXPECT_TRUE(IsRed(36, 64 - 9));
    bar.rotation = 0;
    // Three times the height is 12 pixels, rows 58..70, which now takes in row 59.
    bar.localScale = {1, 3};
    Draw();
    EXPECT_TRUE(IsRed(36, 64 - 5));
}

TEST_F(RenderFixture, AWideWindowGetsLetterboxBarsAndNothingIsDrawnInThem) {
    // Height limits the scale to 128 / 1280 = 0.1, so the scene is 72 pixels wide and leaves (256
    // - 72) / 2 = 92 on each side.
    canvas.Resize(256, 128);  // twice the reference width at this height
    // 200 pixels wide around column 128, so it would reach from 28 to 228 if it were not cut at
    // the bars.
    engine::Node& wide = Box(scene.Root(), "Wide", kRed, {2000, 200});  // wider than the canvas
    (void)wide;
    Draw();
    EXPECT_TRUE(IsRed(128, 64));
    EXPECT_TRUE(IsRed(93, 64));      // the canvas spans 92..164
    EXPECT_FALSE(IsRed(90, 64));     // the bar on the left
    EXPECT_FALSE(IsRed(166, 64));    // and on the right
}

TEST_F(RenderFixture, SpritesAndTextsAreDrawn) {
    engine::Node& coin = scene.Root().AddChild("Coin");
    coin.sizeDelta = {300, 300};
    coin.AddImage("icon_coin");
    engine::Node& label = scene.Root().AddChild("Label");
    label.sizeDelta = {700, 200};
    // 400 units below the centre is height 240, which is 1040 from the top and so pixel row 104.
    label.anchoredPosition = {0, -400};
    label.AddText("123").fontSize = 120;
    auto stats = Draw();
    EXPECT_EQ(stats.images, 1);
    EXPECT_EQ(stats.texts, 1);
    EXPECT_GT(PixelR(At(36, 64)), 200u);  // gold in the middle of the coin
    bool textLit = false;
    // Searches a stretch of the row, since which columns the strokes of the digits hit depends on
    // the font.
    for (int x = 20; x < 52; ++x) textLit = textLit || PixelR(At(x, 104)) > 200;
    EXPECT_TRUE(textLit);
}

TEST(Viewport, FitsThePortraitCanvasAndMapsBothWays) {
    auto exact = render::Viewport::Fit(450, 800);
    EXPECT_FLOAT_EQ(exact.scale, 0.625f);
    EXPECT_FLOAT_EQ(exact.offsetX, 0);
    EXPECT_FLOAT_EQ(exact.offsetY, 0);
    auto tall = render::Viewport::Fit(450, 1000);
    // The width sets the scale of 0.625, so the scene is 800 pixels high and the 200 left over are
    // split between top and bottom.
    EXPECT_FLOAT_EQ(tall.offsetY, 100);
    engine::Vec2 p = tall.ToPixel({720, 1280});  // the top-right corner
    EXPECT_FLOAT_EQ(p.x, 450);
    EXPECT_FLOAT_EQ(p.y, 100);
    engine::Vec2 back = tall.ToCanvas(p.x, p.y);
    EXPECT_FLOAT_EQ(back.x, 720);
    EXPECT_FLOAT_EQ(back.y, 1280);
}

// A window wider than 9:16 widens the canvas up to a tablet's 3:4, filling the window; only
// wider (or taller) windows keep bars, centred.
TEST(Viewport, AWiderWindowWidensTheCanvasUpToThreeByFour) {
    struct Case {
        int w, h;
        float width, scale, offsetX, offsetY;
    };
    for (const Case& c : {Case{450, 800, 720, 0.625f, 0, 0}, Case{768, 1024, 960, 0.8f, 0, 0},
                          Case{600, 1000, 768, 0.78125f, 0, 0}, Case{1200, 700, 960, 0.546875f, 337.5f, 0},
                          Case{450, 1000, 720, 0.625f, 0, 100}}) {
        auto v = render::Viewport::Widening(c.w, c.h);
        EXPECT_FLOAT_EQ(v.refWidth, c.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.refHeight, 1280);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
        engine::Vec2 corner = v.ToCanvas(static_cast<float>(c.w) - v.offsetX, v.offsetY);
        EXPECT_NEAR(corner.x, c.width, 1e-3) << "the window's right edge is the canvas's";
        EXPECT_NEAR(corner.y, 1280, 1e-3);
    }
}

// A w x h picture, left half red and right half blue, opaque.
std::shared_ptr<const engine::Picture> HalfAndHalf(int w, int h) {
    auto p = std::make_shared<engine::Picture>();
    p->source = "http://pictures/half.png";
    p->width = w;
    p->height = h;
    // The new bytes are zero, so green needs no writing below. Widening before the multiplication
    // keeps large sizes from overflowing int.
    p->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool left = x < w / 2;
            px[0] = left ? 255 : 0;
            px[2] = left ? 0 : 255;
            px[3] = 255;
        }
    return p;
}

TEST_F(RenderFixture, ADownloadedPictureIsDrawnScaledIntoTheRectInPlaceOfTheSprite) {
    engine::Node& n = Box(scene.Root(), "Token", {1, 1, 1, 1}, {400, 200});
    // The sprite stays set beside the picture, which shows that the picture wins while it is
    // there.
    n.image->sprite = "minion_3";
    n.image->picture = HalfAndHalf(64, 32);
    Draw();
    // 40 x 20 pixels around the centre (36, 64): red on the left, blue on the right.
    EXPECT_TRUE(IsRed(18, 56));
    // The checked columns keep clear of the seam at 36, where scaling may mix the two colours.
    EXPECT_TRUE(IsRed(34, 72));
    EXPECT_TRUE(IsBlue(38, 56));
    EXPECT_TRUE(IsBlue(54, 72));
    // Scaled once for its size: the same bitmap while it is shown, another one for another picture.
    const render::Bitmap* first = &art.Get(n.image->picture, 40, 20);
    Draw();
    EXPECT_EQ(&art.Get(n.image->picture, 40, 20), first);
    // This picture has the same source text, size and pixels as the first, so the cache must go by
    // the picture object and not by its source.
    EXPECT_NE(&art.Get(HalfAndHalf(64, 32), 40, 20), first);
    // Without it, the sprite again.
    n.image->picture.reset();
    Draw();
    // The sprite's own colours are not fixed here, so the check only asks that the red and blue
    // halves are gone.
    EXPECT_FALSE(IsRed(18, 56) && IsBlue(54, 72));
}

TEST_F(RenderFixture, AClippedListIsDrawnAndHitOnlyInsideItsWindow) {
    engine::Node& list = Box(scene.Root(), "List", {0, 0, 0, 0}, {200, 600}, {0, 0});
    // Keeps the list itself from being hit, so that a ray at the cut-away row finds nothing at
    // all.
    list.image->raycastTarget = false;
    engine::Node& inside = Box(list, "Inside", kRed, {200, 200}, {0, 200});
    engine::Node& outside = Box(list, "Outside", kBlue, {200, 200}, {0, -200});
    const engine::Vec2 at = list.LocalPositionInParent();
    // The window spans 100 to 300 above the list's centre, exactly where Inside lies; Outside
    // spans 100 to 300 below it. Because the rectangle is in the parent's space, it has to be set
    // again if the list moves.
    list.clipRect = engine::Rect{at.x - 100, at.y + 100, 200, 200};  // the parent's space: the upper row
    Draw();
    EXPECT_TRUE(IsRed(36, 44));    // canvas (360, 840)
    EXPECT_FALSE(IsBlue(36, 84));  // canvas (360, 440): cut away
    engine::EventSystem& events = scene.Events();
    EXPECT_EQ(events.Raycast(inside.WorldRect().Center()), &inside);
    // Outside is active and has an image at this point, so only the clip can hide it from the ray.
    EXPECT_EQ(events.Raycast(outside.WorldRect().Center()), nullptr);
}

}  // namespace
