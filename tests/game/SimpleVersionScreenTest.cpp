#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsFixture.hpp"
#include "core/Cell.hpp"
#include "core/GameManager.hpp"
#include "core/Minion.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/boosters/UnlockCellForVideo.hpp"
#include "persistence/SimpleVersion.hpp"
#include "platform/Display.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradePrestige.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

// The simple version's screen of a player past the tutorial, on a phone or a tablet.
struct SimpleScreen : EventsFixture {
    explicit SimpleScreen(bool tablet = false) : EventsFixture("Main_SimpleVersion") {
        if (tablet) {
            display = platform::Display::Tablet();
            scene.reset();
            Boot();
        }
        Seconds(2);  // the simple-version grid is applied 1 s after the start
    }
    engine::Node& Node(const std::string& path) {
        engine::Node* node = scene->Find(path);
        if (!node) throw std::logic_error("no node " + path);
        return *node;
    }
    void CloseDiscovery() {
        if (!Node("Canvas/NewMinionScreen").ActiveInHierarchy()) return;
        Seconds(2);
        Get<MinionsManager>().OnClick_NewMinionDiscovered();
        Seconds(0.5);
    }
    // A finger's tap where the node is drawn.
    void TapAt(const std::string& path) {
        engine::Vec2 at = Node(path).WorldRect().Center();
        scene->Events().PointerDown(0, at);
        Frames(1);
        scene->Events().PointerUp(0, at);
        Frames(1);
    }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The offered upgrade prestige is taken where its button stands: a tap there opens its panel and
// buys no profit level.
TEST(SimpleVersionScreen, TheIncomeOfferIsTappedWhereItStands) {
    for (bool tablet : {false, true}) {
        SimpleScreen f(tablet);
        auto& prestige = f.Get<Prestige::UpgradePrestige>();
        prestige.Enabled = true;
        f.Get<GameManager>().AddCoins(1e15);
        for (const char* button : {"SpeedButton", "WeaponsButton", "ProfitButton"})
            for (int i = 0; i < 4; ++i) {
                f.TapAt(std::string("Canvas/SimpleUpgrades/") + button);
                f.CloseDiscovery();  // better boxes show the weapon they bring
            }
        ASSERT_TRUE(prestige.IsOffered());
        auto* upgrades = f.scene->Get<Upgrades::UpgradesManager>();
        const int profitBefore = upgrades->At(Upgrades::kMoreGemsPosition)->CurrentLevel;

        f.TapAt("Canvas/UpgradePrestigeButton");
        EXPECT_TRUE(prestige.panel->ActiveInHierarchy());
        EXPECT_EQ(upgrades->At(Upgrades::kMoreGemsPosition)->CurrentLevel, profitBefore);
        // Nor does it lie over any other button of the main screen.
        const engine::Rect offer = f.Node("Canvas/UpgradePrestigeButton").WorldRect();
        for (const char* other : {"Canvas/SimpleUpgrades/SpeedButton", "Canvas/SimpleUpgrades/WeaponsButton",
                                  "Canvas/SimpleUpgrades/ProfitButton", "Canvas/SettingsButton",
                                  "Canvas/TicketsButton", "Canvas/LevelBar",
                                  "Canvas/Board", "Canvas/DropSlider"})
            EXPECT_FALSE(Overlap(offer, f.Node(other).WorldRect())) << other << " tablet " << tablet;
    }
}

// The cells keep apart with the weapons inside them, the board sits in the middle of the
// screen, and the upgrade buttons' markers leave their titles readable.
TEST(SimpleVersionScreen, TheBoardAndTheButtonsKeepTheirPartsApart) {
    for (bool tablet : {false, true}) {
        SimpleScreen f(tablet);
        // Ten watched videos open the locked cells, so the last cell can hold a weapon.
        if (auto* locks = f.scene->Get<RoundBooster::UnlockCellForVideo>())
            for (int n = 0; n < 10; ++n) locks->OnAnyVideoWatched();
        for (int i : {0, 5, 15}) f.Spawn(i, 6);
        const auto& cells = f.map().Cells;
        std::vector<engine::Rect> shown;
        for (Cell* cell : cells)
            if (cell->GetNode()->ActiveInHierarchy()) shown.push_back(cell->GetNode()->WorldRect());
        EXPECT_EQ(shown.size(), 16u) << "tablet " << tablet;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i], shown[j])) << "tablet " << tablet << " cells " << i << ", " << j;
        f.Seconds(1);  // the weapons have grown to their size
        for (int i : {0, 5, 15}) {
            auto* minion = dynamic_cast<Minion*>(cells[static_cast<std::size_t>(i)]->Item());
            ASSERT_TRUE(minion) << i;
            const engine::Rect weapon = minion->GetNode()->WorldRect();
            const engine::Rect cell = cells[static_cast<std::size_t>(i)]->GetNode()->WorldRect();
            EXPECT_TRUE(cell.Contains(weapon.Center())) << "tablet " << tablet << " cell " << i;
            EXPECT_LE(weapon.width, cell.width) << "tablet " << tablet << " cell " << i;
        }
        float left = 1e9f, right = -1e9f;
        for (const engine::Rect& r : shown) {
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
        }
        const engine::Rect screen = f.scene->Root().WorldRect();
        EXPECT_NEAR(left - screen.x, screen.x + screen.width - right, 1.f) << "tablet " << tablet;

        for (const char* button : {"SpeedButton", "WeaponsButton", "ProfitButton"}) {
            const std::string path = std::string("Canvas/SimpleUpgrades/") + button;
            EXPECT_FALSE(Overlap(f.Node(path + "/Notification").WorldRect(), f.Node(path + "/Title").WorldRect()))
                << button;
        }
        // Gems fall in the storm and come with the pinata here too: the counter shows them.
        EXPECT_TRUE(f.Node("Canvas/TopBar/GemsCounter").ActiveInHierarchy());
        EXPECT_TRUE(f.Node("Canvas/TopBar/GemsText").ActiveInHierarchy());
    }
}

// The simple version has no offer to extend a bonus for a video: it goes off a few seconds after
// the simple version is activated, and stays on in the full game.
TEST(SimpleVersionScreen, TheBonusExtensionOfferGoesOffSoonAfterTheStart) {
    SimpleScreen simple;
    auto& extend = simple.Get<Tickets::ExtendBonusForVideo>();
    ASSERT_TRUE(simple.Get<SimpleVersion>().activated);
    simple.Seconds(SimpleVersion::kExtendOffDelay);
    EXPECT_FALSE(extend.FeatureEnabled);

    EventsFixture full;
    full.Seconds(SimpleVersion::kExtendOffDelay + 2);
    EXPECT_TRUE(full.Get<Tickets::ExtendBonusForVideo>().FeatureEnabled);
}

}  // namespace
