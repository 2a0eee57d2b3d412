// The main screen on canvases taller than 720 x 1280, as a host gives them for a taller phone:
// the top bar and the buttons under it keep to the top edge and its
// corners, the board stays whole in the middle, and nothing overlaps or leaves the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Cell.hpp"
#include "core/Map.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Display.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "scenes/GameScene.hpp"

namespace {

struct Shape {
    const char* name;
    float width, height;
    bool tablet;
};

// GoogleTest prints a failing parameter with this operator; without it the report would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Shape& s) { return out << s.name; }

struct ShapedScreen : ::testing::TestWithParam<Shape> {};

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 100 and one starting at 100 give 100 < 100, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(ShapedScreen, ButtonsKeepToTheEdgesAndClearOfEachOtherAndOfTheBoard) {
    const Shape shape = GetParam();
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::SimulatedAdProvider ads{/*realTime=*/false};
    platform::Display display = shape.tablet ? platform::Display::Tablet() : platform::Display::Phone();
    // Services holds plain pointers to the locals above. They are declared before the scene, so
    // they are destroyed after it and stay valid for its whole life.
    platform::Services services;
    services.log = &log;
    services.prefs = &prefs;
    services.audio = &audio;
    services.ads = &ads;
    services.display = &display;
    services.canvasWidth = shape.width;
    services.canvasHeight = shape.height;
    engine::Scene scene("Main", 1, services, 7);
    scenes::BuildGameScene(scene);
    // 120 ticks of 1/40 s make 3 s of game time.
    for (int i = 0; i < 120; ++i) scene.Tick(1.0 / 40);  // the start-up layout has run

    const engine::Rect screen = scene.Root().WorldRect();
    EXPECT_FLOAT_EQ(screen.width, shape.width);
    EXPECT_FLOAT_EQ(screen.height, shape.height);
    // Looking up a rectangle also switches its node on, and the node stays on for the later
    // checks. A missing node records a failure and yields an empty rectangle, so the remaining
    // names are still examined.
    auto rect = [&scene](const std::string& name) {
        engine::Node* node = scene.Find("Canvas/" + name);
        EXPECT_NE(node, nullptr) << name;
        if (node) node->SetActive(true);  // each button shows at its moment
        return node ? node->WorldRect() : engine::Rect{};
    };
    // y grows upwards, so a box's top edge is y + height, and the gap to the screen's top is the
    // difference of the two sums.
    const engine::Rect bar = rect("TopBar");
    // (the tablet's layout lowers it a little)
    EXPECT_LE(screen.y + screen.height - (bar.y + bar.height), 20) << "the top bar keeps to the top edge";
    EXPECT_LT(rect("WalletButton").x - screen.x, 40) << "the Wallet button keeps to the left edge";
    // On a canvas 720 wide the button's right edge must lie beyond 660, measured from the screen's
    // left.
    EXPECT_LT(screen.x + screen.width - (rect("SettingsButton").x + rect("SettingsButton").width), 60)
        << "the settings button keeps to the right edge";

    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (const char* name : {"WalletButton", "LevelBar", "SettingsButton", "TicketsButton", "GemsRainTimer",
                             "DoubleProductionButton", "FreeCoinsButton", "GiftButton", "DropSlider", "UpgradesButton"})
        boxes.push_back({name, rect(name)});
    // The named controls come first in the list and the cells after them, so an index below this
    // count means a control. Keep that order when adding boxes.
    const std::size_t buttons = boxes.size();
    // Cells that are switched off take up no visible room and are left out.
    for (const Cell* cell : scene.Get<Map>()->Cells)
        if (cell->GetNode()->ActiveInHierarchy()) boxes.push_back({cell->GetNode()->Name(), cell->GetNode()->WorldRect()});
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& box = boxes[i].second;
        EXPECT_TRUE(box.x >= screen.x && box.x + box.width <= screen.x + screen.width && box.y >= screen.y &&
                    box.y + box.height <= screen.y + screen.height)
            << boxes[i].first << " leaves the screen";
        // The test on i skips pairs of two cells: a control is compared with each later control
        // and with each shown cell, while a cell is checked just against the screen's edges.
        // Starting at i + 1 visits a pair once and never sets a box against itself.
        for (std::size_t j = i + 1; i < buttons && j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(box, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    }
}

// The width stays at 720 while the height grows, up to 1728 / 720 = 2.4 times the width. The
// lambda turns the shape's name into the test's suffix, so names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapedScreen,
                         ::testing::Values(Shape{"Reference", 720, 1280, false}, Shape{"TallPhone", 720, 1558, false},
                                           Shape{"TallestPhone", 720, 1728, false},
                                           Shape{"Tablet", 720, 1280, true}, Shape{"TallTablet", 720, 1558, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
