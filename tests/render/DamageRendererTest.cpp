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
    engine::Log log;
    platform::Services services = [this] {
        platform::Services s;
        s.log = &log;
        return s;
    }();
    engine::Scene scene{"damage", 1, services, 1};
    render::ProceduralArt wholeArt, damageArt;
    render::NodeRenderer whole{wholeArt};
    render::DamageRenderer damage{damageArt};
    render::SoftwareCanvas wholeCanvas{kW, kH}, damageCanvas{kW, kH};
    render::Viewport viewport = render::Viewport::Fit(kW, kH);

    engine::Node& Add(engine::Node& parent, const char* name, std::string sprite, engine::Vec2 size, engine::Vec2 at) {
        engine::Node& n = parent.AddChild(name);
        n.sizeDelta = size;
        n.anchoredPosition = at;
        n.AddImage().sprite = std::move(sprite);
        return n;
    }

    const std::vector<render::IntRect>& DrawBoth() {
        whole.Render(scene.Root(), wholeCanvas, viewport);
        return damage.Render(scene.Root(), damageCanvas, viewport);
    }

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
    DrawBoth();
    ASSERT_EQ(DifferentPixels(), 0);
    for (const Change& change : changes) {
        change.apply();
        const auto& repainted = DrawBoth();
        EXPECT_FALSE(repainted.empty()) << change.what;
        EXPECT_EQ(DifferentPixels(), 0) << change.what;
        for (const auto& r : repainted) {
            EXPECT_GE(r.x, 0) << change.what;
            EXPECT_LE(r.Right(), kW) << change.what;
        }
    }
}

TEST_F(DamageFixture, AnUnchangedPictureRepaintsNothingAndASmallChangeLittle) {
    Add(scene.Root(), "Back", "game_background", {720, 1280}, {0, 0});
    engine::Node& m = Add(scene.Root(), "M", "minion_7", {100, 100}, {0, 0});
    DrawBoth();
    EXPECT_TRUE(DrawBoth().empty());
    EXPECT_TRUE(DrawBoth().empty());

    m.anchoredPosition = {10, 0};
    long long area = 0;
    for (const auto& r : DrawBoth()) area += r.Area();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, kW * kH / 10);  // about the minion's old and new places
    EXPECT_EQ(DifferentPixels(), 0);
}

TEST_F(DamageFixture, AResizeOrInvalidateRepaintsEverything) {
    Add(scene.Root(), "M", "minion_7", {100, 100}, {0, 0});
    DrawBoth();
    damage.Invalidate();
    const auto& all = DrawBoth();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (render::IntRect{0, 0, kW, kH}));

    damageCanvas.Resize(kW / 2, kH / 2);
    const auto& resized = damage.Render(scene.Root(), damageCanvas, render::Viewport::Fit(kW / 2, kH / 2));
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], (render::IntRect{0, 0, kW / 2, kH / 2}));
}

}  // namespace
