#include <gtest/gtest.h>

#include <string>

#include "EventsFixture.hpp"
#include "core/Cell.hpp"
#include "platform/Display.hpp"

namespace {

struct Screen : EventsFixture {
    explicit Screen(bool tablet) {
        if (!tablet) return;
        display = platform::Display::Tablet();
        scene.reset();
        Boot();
    }
    const engine::Node& Node(const std::string& path) {
        const engine::Node* node = scene->Find(path);
        if (!node) throw std::logic_error("no node " + path);
        return *node;
    }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float margin) {
    return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
           inner.x + inner.width <= outer.x + outer.width - margin &&
           inner.y + inner.height <= outer.y + outer.height - margin;
}

// The buttons of the reward panels stand inside their window, clear of its frame.
TEST(TabletLayout, RewardButtonsStayInsideTheirWindowsFrame) {
    constexpr float kFrame = 30;  // the window picture's rim and the buttons' lower lip
    for (bool tablet : {false, true}) {
        Screen f(tablet);
        const struct {
            const char* window;
            const char* button;
        } cases[] = {{"PickABoxPanel", "WatchButton"},       {"PickABoxPanel", "TakeButton"},
                     {"WelcomeBackPanel", "WatchButton"},    {"WelcomeBackPanel", "CollectButton"},
                     {"WelcomeBackDoubledPanel", "CollectButton"}};
        for (const auto& c : cases) {
            const std::string window = std::string("Canvas/") + c.window + "/Window";
            EXPECT_TRUE(Inside(f.Node(window + "/" + c.button).WorldRect(), f.Node(window).WorldRect(), kFrame))
                << c.window << " " << c.button << (tablet ? " tablet" : " phone");
        }
    }
}

// How far a reaches into b from b's right side.
float DepthFromRight(const engine::Rect& a, const engine::Rect& b) {
    return Overlap(a, b) ? b.x + b.width - a.x : 0.f;
}

// A weapon's floating payout keeps inside its cell over its whole rise, and no deeper towards the
// level badge on a tablet's smaller cells than on a phone's, where its box meets the badge's rim
// only.
TEST(TabletLayout, FloatingPayoutsKeepOffTheLevelBadges) {
    for (bool tablet : {false, true}) {
        Screen f(tablet);
        f.Seconds(1.5);
        f.Spawn(5, 30);
        Cell& cell = *f.map().CellAt(5);
        cell.DisplayCoinsProduce(66.11e6);
        for (double after : {0.0, 0.75, 1.5}) {
            f.Seconds(after > 0 ? 0.75 : 0);
            const engine::Rect payout = f.Node("Canvas/Board/Cell5/CoinsProduce").WorldRect();
            EXPECT_LE(DepthFromRight(payout, f.Node("Canvas/Board/Cell5/Number").WorldRect()), 5.01f)
                << (tablet ? "tablet" : "phone") << " at " << after << " s";
            EXPECT_TRUE(Inside(payout, cell.GetNode()->WorldRect(), -0.01f)) << (tablet ? "tablet" : "phone");
        }
    }
}

}  // namespace
