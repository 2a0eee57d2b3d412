/*
 * Compares a renderer that repaints only damaged rectangles with one that draws the whole scene
 * every frame. Both draw the same scene through the same viewport, each on its own canvas, and a
 * test changes the scene between draws and counts the pixels that differ. The damage renderer
 * carries its picture from frame to frame, so the order of draws and changes matters: it needs a
 * first draw, and still frames before layers count as settled. Other checks look at the rectangles
 * it returns, so that repainting too much is noticed as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Services.hpp"
#include "render/DamageRenderer.hpp"
#include "render/NodeRenderer.hpp"
#include "render/SoftwareCanvas.hpp"

namespace {

constexpr int kW = 144, kH = 256;  // one pixel per five reference units

// The same scene drawn whole every frame and drawn by repainting only the changes: after any
// change the two pictures must be the same, pixel for pixel.
struct DamageFixture : ::testing::Test {
    // Members are built in this order: services takes the address of log, scene takes services,
    // and the renderers take their art. Moving one above what it uses would hand out an object
    // that does not exist yet.
    engine::Log log;
    platform::Services services = [this] {
        platform::Services s;
        s.log = &log;
        return s;
    }();
    engine::Scene scene{"damage", 1, services, 1};
    // Each renderer has its own art, so the sizes one of them asks for do not count towards
    // settling in the cache of the other.
    render::ProceduralArt wholeArt, damageArt;
    render::NodeRenderer whole{wholeArt};
    render::DamageRenderer damage{damageArt};
    render::SoftwareCanvas wholeCanvas{kW, kH}, damageCanvas{kW, kH};
    render::Viewport viewport = render::Viewport::Fit(kW, kH);

    // Sizes and positions are in reference units, so 120 units come out as 24 pixels. Callers keep
    // the returned reference while they add more nodes, so they rely on a node staying at the same
    // address.
    engine::Node& Add(engine::Node& parent, const char* name, std::string sprite, engine::Vec2 size, engine::Vec2 at) {
        engine::Node& n = parent.AddChild(name);
        n.sizeDelta = size;
        n.anchoredPosition = at;
        n.AddImage().sprite = std::move(sprite);
        return n;
    }

    // The list belongs to the damage renderer, so read it before drawing again.
    const std::vector<render::IntRect>& DrawBoth() {
        whole.Render(scene.Root(), wholeCanvas, viewport);
        return damage.Render(scene.Root(), damageCanvas, viewport);
    }

    // Walks both pixel arrays by the length of the first, so the two canvases must have the same
    // size when this is called.
    int DifferentPixels() const {
        int different = 0;
        const auto& a = wholeCanvas.Pixels().pixels;
        const auto& b = damageCanvas.Pixels().pixels;
        for (std::size_t i = 0; i < a.size(); ++i) different += a[i] != b[i];
        return different;
    }
};

TEST_F(DamageFixture, EveryKindOfChangeRepaintsToTheWholePicture) {
    engine::Node& board = Add(scene.Root(), "Board", "panel", {600, 600}, {0, 0});
    engine::Node& a = Add(board, "A", "minion_3", {120, 120}, {-150, 100});
    // A spans -210 to -90 across and B -150 to -30, so they share a strip 60 units wide in which
    // the drawing order shows.
    engine::Node& b = Add(board, "B", "minion_40", {120, 120}, {-90, 100});  // overlaps A
    engine::Node& c = Add(board, "C", "cell", {120, 120}, {150, -150});
    engine::Node& label = scene.Root().AddChild("Label");
    label.sizeDelta = {400, 80};
    label.anchoredPosition = {0, 500};
    label.AddText("1,234").fontSize = 40;
    engine::Node& clip = Add(scene.Root(), "Clip", "", {200, 100}, {0, -450});
    clip.image->color = {0.2f, 0.6f, 0.3f, 1};

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each starts from the scene the one before it left behind. Showing C
    // again needs it hidden first, and when A moves back to -120 it overlaps B by 90 units, so the
    // swap that follows has something to change.
    const std::vector<Change> changes = {
        {"a text changes", [&] { label.text->text = "12,345"; }},
        {"a node moves", [&] { a.anchoredPosition = {-200, 0}; }},
        {"a node moves back under its sibling", [&] { a.anchoredPosition = {-120, 100}; }},
        {"two overlapping siblings swap places in the drawing order", [&] { b.SetSiblingIndex(0); }},
        {"a node is hidden", [&] { c.SetActive(false); }},
        {"a node is shown again", [&] { c.SetActive(true); }},
        {"a colour fades", [&] { c.image->color.a = 0.5f; }},
        {"a node turns", [&] { a.rotation = 30; }},
        {"a node grows", [&] { b.localScale = {1.3f, 1.3f}; }},
        {"a fill runs down", [&] {
             clip.image->fillMethod = engine::FillMethod::Horizontal;
             clip.image->fillAmount = 0.4f;
         }},
        {"the sprite changes", [&] { a.image->sprite = "minion_4"; }},
        {"a node goes away", [&] { b.SetActive(false); }},
    };
    // The first draw fills both canvases, and the changes are judged against this common start.
    DrawBoth();
    ASSERT_EQ(DifferentPixels(), 0);
    for (const Change& change : changes) {
        change.apply();
        const auto& repainted = DrawBoth();
        // An empty list would mean that the change was not noticed.
        EXPECT_FALSE(repainted.empty()) << change.what;
        EXPECT_EQ(DifferentPixels(), 0) << change.what;
        for (const auto& r : repainted) {
            EXPECT_GE(r.x, 0) << change.what;
            EXPECT_LE(r.Right(), kW) << change.what;
        }
    }
}

// Moving things among layers that have settled: the rectangles are repainted over the kept
// picture of the still layers, and the result is the whole picture every frame.
TEST_F(DamageFixture, MovingThingsOverSettledLayersRepaintToTheWholePicture) {
    struct Case {
        const char* what;
        bool overlays;  // the kept picture of the still layers serves some frame
        // The outer function runs once to add the nodes, and the function it returns runs before
        // each drawn frame. The step outlives the outer call, so it may capture references to
        // nodes in the scene but no local value by reference.
        std::function<std::function<void(int)>(engine::Node&)> build;  // the scene; then each frame's step
    };
    // Adds the text that moves in these cases. At a fifth of the reference size its font comes to
    // 14 pixels.
    auto riser = [](engine::Node& parent, const char* name, engine::Vec2 at) -> engine::Node& {
        engine::Node& t = parent.AddChild(name);
        t.sizeDelta = {300, 90};
        t.anchoredPosition = at;
        engine::Text& text = t.AddText("+1.25 K");
        text.fontSize = 70;  // large enough for the drop shadow
        text.color = {1, 0.95f, 0.6f, 1};
        return t;
    };
    const std::vector<Case> cases = {
        {"a coin text rises and fades over a cell and its minion", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             Add(root, "Cell", "cell", {240, 240}, {0, 0});
             Add(root, "Minion", "minion_12", {170, 170}, {0, 0});
             engine::Node& text = riser(root, "Coins", {0, -40});
             return [&text](int f) {
                 text.anchoredPosition.y += 9;
                 // The alpha falls to about 0 at frame 20 and goes on to -0.15 at frame 23, so
                 // both renderers must also agree on an alpha below zero.
                 text.text->color.a = 1 - 0.05f * static_cast<float>(f);
             };
         }},
        {"a text rises under a badge drawn after it", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             engine::Node& text = riser(root, "Coins", {0, -200});
             Add(root, "Badge", "minion_40", {140, 140}, {0, 0});  // on top of the text's way
             Add(root, "Far", "cell", {160, 160}, {0, 450});
             // In 24 frames the text climbs 552 units, from -200 to 352, and so passes right
             // through the badge, which spans -70 to 70.
             return [&text](int) { text.anchoredPosition.y += 23; };
         }},
        {"a bar shimmers under a still text, with a frame drawn over the text's end", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             engine::Node& bar = Add(root, "Bar", "", {200, 60}, {0, 300});
             bar.image->color = {0.9f, 0.5f, 0.2f, 0.8f};
             engine::Node& label = root.AddChild("Label");
             label.sizeDelta = {500, 90};
             label.anchoredPosition = {0, 300};
             label.AddText("STORM IN 02:56").fontSize = 70;
             // Overlaps the text but not the bar: it stays over the text only if it is left
             // out of the kept picture with the text.
             Add(root, "Frame", "panel", {140, 140}, {230, 300});
             engine::Node& text = riser(root, "Coins", {200, 0});  // rises through the frame's corner
             return [&bar, &text](int f) {
                 // The settled bar has alpha 0.8; frame 0 drops it to 0.5 and it then climbs to
                 // 0.96, so the bar needs repainting in each frame while the label over it stands
                 // still.
                 bar.image->color.a = 0.5f + 0.02f * static_cast<float>(f);
                 text.anchoredPosition.y += 25;
             };
         }},
        {"bars fill from the left and from the bottom under a still text", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             engine::Node& across = Add(root, "Across", "panel", {520, 70}, {10, -200});
             across.image->fillMethod = engine::FillMethod::Horizontal;
             across.image->fillAmount = 0.1f;
             engine::Node& up = Add(root, "Up", "", {90, 400}, {-250, 250});
             up.image->color = {0.3f, 0.9f, 0.5f, 0.9f};
             up.image->fillMethod = engine::FillMethod::Vertical;
             up.image->fillAmount = 0.05f;
             engine::Node& label = root.AddChild("Label");
             label.sizeDelta = {500, 90};
             label.anchoredPosition = {10, -200};
             label.AddText("2 OF 5").fontSize = 70;
             return [&across, &up](int f) {
                 across.image->fillAmount = 0.1f + 0.037f * static_cast<float>(f);  // runs past full
                 // Grows to 0.93 at frame 11 and then drops to 0.3, where it stays. The drop
                 // uncovers what lay under the upper part of the bar, which has to be painted
                 // again.
                 up.image->fillAmount = f < 12 ? 0.05f + 0.08f * static_cast<float>(f) : 0.3f;
             };
         }},
        {"a timer's text changes every few frames beside a rising text", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             Add(root, "Bar", "panel", {600, 120}, {0, -500});
             engine::Node& timer = root.AddChild("Timer");
             timer.sizeDelta = {400, 100};
             timer.anchoredPosition = {0, -500};
             timer.AddText("0:06.1").fontSize = 60;
             engine::Node& text = riser(root, "Coins", {0, 200});
             return [&timer, &text](int f) {
                 // The text changes at frames 0, 4, 8 and so on, from 0:05.9 down to 0:00.9 at
                 // frame 20. With more than 24 frames the digit would turn negative.
                 if (f % 4 == 0) timer.text->text = "0:0" + std::to_string(5 - f / 4) + ".9";
                 text.anchoredPosition.y += 7;
             };
         }},
        {"a text stops and settles, then a still layer under it changes", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             engine::Node& cell = Add(root, "Cell", "cell", {240, 240}, {0, 0});
             engine::Node& text = riser(root, "Coins", {0, -60});
             return [&text, &cell](int f) {
                 // Five steps of 12 bring the text from -60 to 0. It then stands still for frames
                 // 5 to 16 before the cell under it changes colour at 17 and is hidden at 19.
                 if (f < 5) text.anchoredPosition.y += 12;
                 if (f == 17) cell.image->color = {0.6f, 0.8f, 1, 1};
                 if (f == 19) cell.SetActive(false);
             };
         }},
        {"a minion slides over a settled one that is then taken away", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             engine::Node& under = Add(root, "Under", "minion_3", {200, 200}, {60, 0});
             engine::Node& slider = Add(root, "Slider", "minion_8", {200, 200}, {-200, 0});
             return [&under, &slider](int f) {
                 slider.anchoredPosition.x += 20;
                 // By now the slider has reached -20 and spans -120 to 80, so it covers part of
                 // the settled minion, which spans -40 to 160, at the moment that one is hidden.
                 if (f == 8) under.SetActive(false);
             };
         }},
        {"the canvas is resized while a text rises", true,
         [&](engine::Node& root) -> std::function<void(int)> {
             Add(root, "Back", "game_background", {720, 1280}, {0, 0});
             Add(root, "Minion", "minion_20", {200, 200}, {0, 0});
             engine::Node& text = riser(root, "Coins", {0, 0});
             return [this, &text](int f) {
                 text.anchoredPosition.y += 10;
                 if (f == 6) {
                     // Both canvases and the viewport change together, or the pictures could not
                     // be compared. Nothing sets the size back, so a case added after this one
                     // would run at 174 x 296.
                     wholeCanvas.Resize(kW + 30, kH + 40);
                     damageCanvas.Resize(kW + 30, kH + 40);
                     viewport = render::Viewport::Fit(kW + 30, kH + 40);
                 }
             };
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a subtree of its own, so its nodes can be hidden together at the end.
        engine::Node& root = scene.Root().AddChild(c.what);
        auto step = c.build(root);
        // One draw brings in the new nodes and kSettledFrames more leave them unchanged, so the
        // still layers have settled before the first step.
        for (int f = 0; f <= render::DamageRenderer::kSettledFrames; ++f) DrawBoth();
        int overlaid = 0;
        for (int f = 0; f < 24; ++f) {
            step(f);
            DrawBoth();
            // Summed over all frames, because the kept picture need not serve every one of them.
            overlaid += damage.LastOverlaid();
            // Stops the whole test at the first frame that differs, as later frames build on the
            // same canvas.
            ASSERT_EQ(DifferentPixels(), 0) << c.what << ", frame " << f;
        }
        // Equal pixels alone would also come from a renderer that repaints everything; this shows
        // that the kept picture was really used.
        EXPECT_EQ(overlaid > 0, c.overlays) << c.what;
        // The hidden nodes stay in the scene. Their disappearance is repainted during the settling
        // draws of the next case.
        root.SetActive(false);
    }
}

TEST_F(DamageFixture, AnUnchangedPictureRepaintsNothingAndASmallChangeLittle) {
    Add(scene.Root(), "Back", "game_background", {720, 1280}, {0, 0});
    engine::Node& m = Add(scene.Root(), "M", "minion_7", {100, 100}, {0, 0});
    DrawBoth();
    // Asked twice, so that a still scene is seen to stay quiet and not just to skip one frame.
    EXPECT_TRUE(DrawBoth().empty());
    EXPECT_TRUE(DrawBoth().empty());

    m.anchoredPosition = {10, 0};
    long long area = 0;
    for (const auto& r : DrawBoth()) area += r.Area();
    EXPECT_GT(area, 0);
    // The minion is 20 x 20 pixels and moves by 2, so its old and new places together cover about
    // 22 x 20 = 440 pixels. The limit is 144 x 256 / 10 = 3686.
    EXPECT_LT(area, kW * kH / 10);  // about the minion's old and new places
    EXPECT_EQ(DifferentPixels(), 0);
}

TEST_F(DamageFixture, AResizeOrInvalidateRepaintsEverything) {
    Add(scene.Root(), "M", "minion_7", {100, 100}, {0, 0});
    DrawBoth();
    // Nothing in the scene has changed, so the full rectangle below can only come from this call.
    damage.Invalidate();
    const auto& all = DrawBoth();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (render::IntRect{0, 0, kW, kH}));

    damageCanvas.Resize(kW / 2, kH / 2);
    // Renders directly and not through DrawBoth, because only the damage canvas and its viewport
    // have the new size.
    const auto& resized = damage.Render(scene.Root(), damageCanvas, render::Viewport::Fit(kW / 2, kH / 2));
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], (render::IntRect{0, 0, kW / 2, kH / 2}));
}

}  // namespace
