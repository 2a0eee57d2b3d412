// The game's screens drawn as the desktop window draws them (the software canvas, SDL_ttf text,
// the default 450 x 800 window): every sprite the scenes name has a picture, every button of the
// main screen and of the upgrades panel shows in its affordable and unaffordable look, and the
// labels fit their boxes at every value the short number form makes. The pictures are written
// as PNG files beside the test for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "PngFile.hpp"
#include "SdlFont.hpp"
#include "ads/ArrowCollect.hpp"
#include "core/Cell.hpp"
#include "core/CellNumberColor.hpp"
#include "core/Clicker.hpp"
#include "core/CoinsProduce.hpp"
#include "core/CratesManager.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "events/CoinsBox.hpp"
#include "minigames/ThrowingKnifes.hpp"
#include "persistence/Settings.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Display.hpp"
#include "platform/Localisation.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "progression/BuyingFactor.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/SwitcherUI.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"
#include "render/NodeRenderer.hpp"
#include "render/ProceduralArt.hpp"
#include "render/SoftwareCanvas.hpp"
#include "render/TextLayout.hpp"
#include "render/UiArt.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/GameScene.hpp"
#include "ui/Utilities.hpp"

namespace {

constexpr int kWidth = 450, kHeight = 800;  // the desktop game's default window
// Length of one simulated frame in seconds. Time in these tests moves by calls to Tick with this
// step, so 40 ticks make a second of game time however long they really take.
constexpr double kFrame = 1.0 / 40.0;

// Takes the source tree from MW_SOURCE_DIR and falls back to the working directory, so without the
// variable the tests must be started where "assets" can be found.
std::string SourceDir() {
    const char* dir = std::getenv("MW_SOURCE_DIR");
    return dir ? dir : ".";
}

// Visits a node before its children, depth first. Inactive nodes are visited too, so a caller that
// wants what is on show must check ActiveInHierarchy itself.
void Walk(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
    visit(node);
    for (const auto& child : node.Children()) Walk(*child, visit);
}

// A pixel box inside the window.
struct Box {
    // x1 and y1 are exclusive: loops over a box run while x < x1 and y < y1.
    int x0, y0, x1, y1;
    // Each side is clamped on its own, so a box turned inside out has area 0 instead of a positive
    // product of two negative sides.
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// How a button's pixels read: the share that is clearly green, and the share that differs from
// the same place drawn without the button.
struct Look {
    // Both shares are fractions of the whole button box. A part of the box beyond the window adds
    // to the area but can never add to a count, so it lowers both.
    float green = 0;
    float drawn = 0;
};

struct Screens : ::testing::Test {
    // The game scene the fixture builds and the configuration document it starts with.
    inline static std::string sceneName = "Main";
    inline static std::string configDocument;
    inline static bool tablet = false;  // the screen reports a tablet's size

    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::SimulatedAdProvider ads{/*realTime=*/false};  // every video path can be opened
    platform::Localisation texts{SourceDir() + "/assets/localisation", log};
    platform::Display display = tablet ? platform::Display::Tablet() : platform::Display::Phone();
    platform::Services services = [this] {
        platform::Services s;
        s.log = &log;
        s.prefs = &prefs;
        s.audio = &audio;
        s.localisation = &texts;
        s.ads = &ads;
        s.assetsDir = SourceDir() + "/assets";
        s.configDocument = configDocument;
        s.display = &display;
        return s;
    }();
    engine::Scene scene{sceneName, sceneName == "Main" ? 1 : 2, services, 7};
    desktop::SdlFont font{log};
    render::SoftwareCanvas canvas{kWidth, kHeight, &font};
    render::ProceduralArt art;
    render::NodeRenderer renderer{art};
    render::Viewport viewport = render::Viewport::Fit(kWidth, kHeight);
    std::filesystem::path out = std::filesystem::current_path() / "screens";

    GameManager* wallet = nullptr;
    Upgrades::UpgradesManager* upgrades = nullptr;

    Screens() {
        // The language is chosen before the scene is built, since the width checks depend on which
        // texts the labels hold.
        texts.SetLanguage("en");
        art.SetLog(&log);
        scenes::BuildGameScene(scene);
        Seconds(3);  // the start-up refreshes (0.1 s, 2 s) have run
        // Both pointers are borrowed from the scene and are only looked up once BuildGameScene has
        // run.
        wallet = scene.Get<GameManager>();
        upgrades = scene.Get<Upgrades::UpgradesManager>();
        std::filesystem::create_directories(out);
    }

    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a quotient that lands just
        // under a whole number loses no tick. Seconds(1.1) runs 44 ticks, and Seconds(kFrame) runs
        // exactly one.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) scene.Tick(kFrame);
    }
    // Returns a reference to the canvas's own pixels, which the next Draw paints over. To compare
    // two pictures, the first must be copied into a Bitmap, as LookOf does. No time passes here,
    // so animations stand still between draws.
    const render::Bitmap& Draw() {
        renderer.Render(scene.Root(), canvas, viewport);
        return canvas.Pixels();
    }
    // Draws afresh, so the file shows the scene as it is at this call. A failed write is reported
    // without ending the test.
    void Save(const std::string& name) {
        std::string error;
        EXPECT_TRUE(desktop::WritePng((out / (name + ".png")).string(), Draw(), error)) << error;
    }

    render::PixelRect Pixels(const engine::Node& node) const {
        engine::Rect r = node.WorldRect();
        // World y grows upwards and pixel y downwards, so the top left pixel comes from y +
        // height. A node at y 100 with height 40 gets its pixel top from 140 and its bottom from
        // 100.
        engine::Vec2 a = viewport.ToPixel({r.x, r.y + r.height}), b = viewport.ToPixel({r.x + r.width, r.y});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Shrinks the pixel rectangle to whole pixels well inside it, keeping blended edge pixels out
    // of the counts. Edges at 10.4 and 50.6 give x0 = 11 and x1 = 49, so columns 11 to 48 are
    // looked at.
    Box BoxOf(const engine::Node& node) const {
        render::PixelRect p = Pixels(node);
        return {static_cast<int>(p.x) + 1, static_cast<int>(p.y) + 1, static_cast<int>(p.Right()) - 1,
                static_cast<int>(p.Bottom()) - 1};
    }

    // The wallet: coins and gems enough for every first level, or none.
    void Afford(bool rich) {
        // The sums are written straight into the fields, so the calls after them give the wallet
        // and the upgrade buttons a chance to catch up. The 1.1 seconds at the end are 44 frames,
        // four more than the one-second refresh needs.
        wallet->TotalCoins = rich ? 1e30 : 0;
        wallet->TotalGems = rich ? 1e6 : 0;
        wallet->AddCoins(0);
        upgrades->UpdateUpgradesUI();
        Seconds(1.1);  // the open panel refreshes its buttons every second
    }

    // Measures a button by drawing the scene with it and without it and comparing the two inside
    // its box. Its label and other children vanish with it, so they count as part of its look. The
    // button is left active, whatever it was before.
    Look LookOf(engine::Node& button) {
        const Box box = BoxOf(button);
        // This has to be a copy, because the second Draw reuses the canvas's pixels.
        const render::Bitmap with = Draw();
        button.SetActive(false);
        const render::Bitmap& without = Draw();
        button.SetActive(true);
        int green = 0, changed = 0;
        // The box is cut to the window so that At is never asked for a pixel outside the picture.
        for (int y = std::max(0, box.y0); y < std::min(kHeight, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(kWidth, box.x1); ++x) {
                std::uint32_t p = with.At(x, y), q = without.At(x, y);
                const int r = static_cast<int>(render::PixelR(p)), g = static_cast<int>(render::PixelG(p)),
                          b = static_cast<int>(render::PixelB(p));
                auto channel = [](std::uint32_t v) { return static_cast<int>(v); };
                // Green must lead red by more than 40 and blue by more than 20. (60, 180, 80)
                // counts; a grey such as (150, 150, 150) does not, nor does a golden (250, 200,
                // 0), where red is the larger.
                green += g > r + 40 && g > b + 20;
                // The three channel differences are added up and compared with 30, so a shift of
                // 10 in each channel is still taken as unchanged and 31 in total is not.
                changed += std::abs(r - channel(render::PixelR(q))) + std::abs(g - channel(render::PixelG(q))) +
                               std::abs(b - channel(render::PixelB(q))) > 30;
            }
        // At least 1, so an empty box gives shares of 0 instead of a division by zero.
        const float area = static_cast<float>(std::max(1, box.Area()));
        return {static_cast<float>(green) / area, static_cast<float>(changed) / area};
    }

    // The buttons around the board stay clear of each other, of the cells and of the window's edges.
    void ExpectButtonsClear(const char* picture);

    // A developer action as the hosts run it.
    void Dev(const nlohmann::json& command) {
        // The action is found by its name, and the whole command is passed on so that the action
        // can read its own parameters from it. An unknown name throws, which GoogleTest reports as
        // a failure of the running test rather than letting a step be skipped unnoticed.
        const std::string name = command.at("action");
        for (const auto& action : scenes::GameDevActions())
            if (action.name == name) {
                action.run(scene, command);
                return;
            }
        throw std::runtime_error("no developer action " + name);
    }

    // Throws with the path in the message when the node is missing, so callers can use the
    // reference without a null check.
    engine::Node& Find(const std::string& path) {
        engine::Node* node = scene.Find(path);
        if (!node) throw std::runtime_error("no node " + path);
        return *node;
    }
    // The buy buttons of one tab of the upgrades panel.
    std::vector<engine::Node*> BuyButtons(const char* view) {
        // Looks at the direct children of the view and passes over those without a "BuyButton".
        // The pointers belong to the scene. An empty result is possible, which is why a caller
        // that loops over it may need to check the size first.
        std::vector<engine::Node*> buttons;
        for (const auto& row : Find(std::string("Canvas/UpgradesPanel/Window/") + view).Children())
            if (engine::Node* buy = row->Child("BuyButton")) buttons.push_back(buy);
        return buttons;
    }
};

TEST_F(Screens, EverySpriteTheScenesNameHasItsOwnPicture) {
    // A set, so a sprite used by many nodes is painted and checked once.
    std::set<std::string> names;
    Walk(scene.Root(), [&names](const engine::Node& node) {
        if (node.image && !node.image->sprite.empty()) names.insert(node.image->sprite);
    });
    // The sprites components switch to later.
    auto* manager = scene.Get<Upgrades::UpgradesManager>();
    for (const std::string* name :
         {&manager->CoinsGreenBuyBtn, &manager->CoinsGrayBuyBtn, &manager->GemsGreenBuyBtn, &manager->GemGrayBuyBtn,
          &manager->CoinsGreenDarkBuyBtn, &manager->GemsGreenDarkBuyBtn, &manager->CoinsGrayPressedBtn,
          &manager->GemsGrayPressedBtn, &manager->PlusOnePrefab})
        names.insert(*name);
    auto* factor = scene.Get<Upgrades::BuyingFactor>();
    names.insert({factor->x1NormalSpr, factor->x1PressedSpr, factor->maxNormalSpr, factor->maxPressedSpr});
    // The tab sprites join the set only if the window carries a SwitcherUI.
    if (auto* switcher = Find("Canvas/UpgradesPanel/Window").GetComponent<Upgrades::SwitcherUI>())
        names.insert({switcher->gunsActiveSpr, switcher->gunsInactiveSpr, switcher->starsActiveSpr,
                      switcher->starsInactiveSpr, switcher->comingSoonActiveSpr, switcher->comingSoonInactiveSpr});
    auto* clicker = scene.Get<Clicker>();
    names.insert({clicker->orangeSliderSpr, clicker->greenSliderSpr, clicker->openEffectSprite});
    auto* crates = scene.Get<CratesManager>();
    names.insert({crates->crateSprite, crates->shopCrateSprite, crates->shadowSprite, crates->openEffectSprite});
    auto* map = scene.Get<Map>();
    names.insert({map->NormalCellSprite, map->GlowingCellSprite});
    for (const std::string& badge : scene.Get<CellNumberColor>()->sprites) names.insert(badge);
    auto* settings = scene.Get<Settings>();
    for (const Settings::Switch* s : {&settings->musicSwitch, &settings->soundSwitch, &settings->notificationsSwitch})
        names.insert({s->onSprite, s->offSprite});
    // The minion pictures are sampled at a low, a middle and a high number instead of being
    // painted for each level.
    names.insert({"minion_0", "minion_255", "minion_504"});

    // Guards the loop below, which would pass without testing much if the walk and the components
    // had given few names.
    ASSERT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(render::ProceduralArt::Declared(name));
        render::Bitmap b = render::ProceduralArt::Paint(name, 96, 64);
        int covered = 0;
        for (std::uint32_t p : b.pixels) covered += render::PixelA(p) > 32;
        // A picture must cover more than about a twentieth of its canvas: 96 * 64 / 20 is 307, so
        // at least 308 pixels need an alpha above 32. A blank or nearly blank picture fails.
        EXPECT_GT(covered, 96 * 64 / 20);
    }
    // The checks above paint by name; this one draws the whole scene through the renderer and then
    // searches the log for the complaint about a missing picture.
    Draw();
    EXPECT_FALSE(log.Contains("no picture is declared"));
}

TEST_F(Screens, AnUndeclaredNameIsAPlaceholderLoggedOnce) {
    // Paint returns a bitmap for an unknown name too, so a missing picture shows up as a glaring
    // patch and not as a hole. More than a quarter of the pixels, over 400 of 1600, must be strong
    // in red and blue and weak in green.
    const render::Bitmap placeholder = render::ProceduralArt::Paint("btn_buy_coins_grey", 40, 40);
    EXPECT_FALSE(render::ProceduralArt::Declared("btn_buy_coins_grey"));
    int magenta = 0;
    for (std::uint32_t p : placeholder.pixels)
        magenta += render::PixelR(p) > 200 && render::PixelB(p) > 180 && render::PixelG(p) < 60;
    EXPECT_GT(magenta, 40 * 40 / 4);
    // The undeclared name is put on a node that is on show, then drawn twice at one size and once
    // at another. A warning tied to each draw or to each new size would give a count above 1.
    Find("Canvas/SettingsButton").image->sprite = "btn_buy_coins_grey";
    Draw();
    Draw();
    Find("Canvas/SettingsButton").sizeDelta = {90, 90};  // another size paints again
    Draw();
    int warnings = 0;
    for (const auto& entry : log.Pending()) warnings += entry.text.find("btn_buy_coins_grey") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Screens, MainScreenAndUpgradesPanelButtonsShowBothStates) {
    engine::Node& open = Find("Canvas/UpgradesButton");
    engine::Node& settings = Find("Canvas/SettingsButton");
    for (bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "affordable" : "unaffordable");
        // The main screen is measured before the panel is opened, because LookOf sees only what is
        // visible in the finished picture and anything drawn over a button would hide the
        // difference.
        Afford(rich);
        Save(rich ? "main-affordable" : "main-unaffordable");
        Look look = LookOf(open);
        // More than half the box has to change when the button goes. The green limits, above 0.3
        // when affordable and below 0.03 when not, lie far apart, so a half-green look fails in
        // both states.
        EXPECT_GT(look.drawn, 0.5f);
        if (rich)
            EXPECT_GT(look.green, 0.3f);
        else
            EXPECT_LT(look.green, 0.03f);
        // The settings button costs nothing, so it is only required to be visible with either
        // wallet.
        EXPECT_GT(LookOf(settings).drawn, 0.3f);
    }

    upgrades->OnClick_OpenUpgradesPanel();
    auto* switcher = Find("Canvas/UpgradesPanel/Window").GetComponent<Upgrades::SwitcherUI>();
    ASSERT_TRUE(switcher);
    for (const char* view : {"CoinsView", "GemsView"}) {
        // The tab is switched before measuring: a button in a hidden view draws nothing, and
        // LookOf would report a drawn share of 0.
        switcher->Show(std::string(view) == "CoinsView" ? Upgrades::UpgradeSwithState::Coins
                                                         : Upgrades::UpgradeSwithState::Gems);
        const auto buttons = BuyButtons(view);
        // Without a minimum, a view with no buttons would pass the loops below with nothing
        // checked.
        ASSERT_GE(buttons.size(), 5u);
        for (bool rich : {false, true}) {
            SCOPED_TRACE(std::string(view) + (rich ? " affordable" : " unaffordable"));
            Afford(rich);
            Save(std::string("upgrades-") + view + (rich ? "-affordable" : "-unaffordable"));
            for (engine::Node* buy : buttons) {
                SCOPED_TRACE(buy->Parent()->Name());
                Look look = LookOf(*buy);
                EXPECT_GT(look.drawn, 0.5f);
                if (rich)
                    EXPECT_GT(look.green, 0.3f);
                else
                    EXPECT_LT(look.green, 0.03f);
            }
            // These controls depend on what is chosen and not on the wallet, so only their
            // visibility is checked here. Their colours are the subject of
            // TheChosenTabAndBuyFactorStandOut.
            for (const char* path : {"Tabs/CoinsTab", "Tabs/GemsTab", "BuyFactor/X1", "BuyFactor/Max", "CloseButton"}) {
                SCOPED_TRACE(path);
                EXPECT_GT(LookOf(Find(std::string("Canvas/UpgradesPanel/Window/") + path)).drawn, 0.4f);
            }
        }
    }
}

TEST_F(Screens, ABoardOfMinionsShowsItsBadgesAndPayoutsInsideTheCells) {
    // A board with low, middle and top levels, shown while their payouts rise.
    auto* minions = scene.Get<MinionsManager>();
    auto* map = scene.Get<Map>();
    // Pairs of a cell's index and the level to put there. Cells 0 and 1 are neighbours, which the
    // gap check below relies on, and cell 6 gets the crowned minion.
    const std::pair<int, int> placed[] = {{0, 0}, {1, 11}, {5, 98}, {6, 504}, {10, 300}};
    for (auto [cell, level] : placed) minions->SpawnMinionExecute(*map->Cells[static_cast<std::size_t>(cell)], level, 0);
    // 24 frames, enough for the payouts to be on their way up when the picture is taken.
    Seconds(0.6);
    Save("main-board");
    // Each payout is drawn inside its own cell: the ones between the cells stay as they were.
    const render::Bitmap with = Draw();
    // Only the payout labels are switched off and no frame runs in between, so a pixel that
    // differs between the two pictures was painted by a payout.
    for (auto [cell, level] : placed) Find("Canvas/Board/Cell" + std::to_string(cell) + "/CoinsProduce").SetActive(false);
    const render::Bitmap& without = Draw();
    const render::PixelRect first = Pixels(*map->Cells[0]->GetNode()), second = Pixels(*map->Cells[1]->GetNode());
    int changed = 0;
    // Scans the strip between cell 0 and cell 1, from 20 pixels above the cells because payouts
    // rise. A single changed pixel there means that a payout has spilled over its cell's side.
    for (int y = static_cast<int>(first.y) - 20; y < static_cast<int>(first.Bottom()); ++y)
        for (int x = static_cast<int>(first.Right()) + 1; x < static_cast<int>(second.x); ++x)
            changed += with.At(x, y) != without.At(x, y);
    EXPECT_EQ(changed, 0);
    // Over a crowned minion (level index 504) the yellow payout still stands out from the gold.
    engine::Node& payout = Find("Canvas/Board/Cell6/CoinsProduce");
    payout.SetActive(true);
    // The running animation is dropped, and place and opacity are set by hand, so the label is
    // examined at the start of its rise at full strength and not wherever 0.6 seconds happened to
    // leave it.
    scene.Tweens().KillTarget(payout.Id());
    payout.anchoredPosition = {CoinsProduce::kStartX, CoinsProduce::kStartY};
    payout.text->color.a = 1;
    const render::Bitmap shown = Draw();
    payout.SetActive(false);
    const render::Bitmap& hidden = Draw();
    const Box box = BoxOf(payout);
    // Where the label crosses the crown's gold, its letters are set off by a dark rim.
    int gold = 0, setOff = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint32_t a = shown.At(x, y), b = hidden.At(x, y);
            const int r = static_cast<int>(render::PixelR(b)), g = static_cast<int>(render::PixelG(b)),
                      bl = static_cast<int>(render::PixelB(b));
            // Chooses gold by the picture without the label: plenty of red and green, little blue.
            // (230, 180, 60) is kept, while white is skipped for its blue.
            if (r < 200 || g < 140 || bl > 120) continue;
            ++gold;
            const int diff = std::abs(static_cast<int>(render::PixelR(a)) - r) +
                             std::abs(static_cast<int>(render::PixelG(a)) - g) +
                             std::abs(static_cast<int>(render::PixelB(a)) - bl);
            // The limit of 200 tells the dark rim from the yellow fill. Over gold (230, 180, 60),
            // a yellow (255, 230, 60) differs by only 75, whereas a near black (20, 20, 20)
            // differs by 410 and counts.
            setOff += diff > 200;
        }
    ASSERT_GT(gold, 20);  // the label does cross the crown
    // More than a tenth of the gold pixels must be set off; with 200 of them, at least 21.
    EXPECT_GT(setOff, gold / 10);
    payout.SetActive(true);
    // The expected text is built from the live production through the same formatter, so the check
    // holds for whatever these five minions earn.
    EXPECT_EQ(Find("Canvas/TopBar/CoinsPerSecondText").text->text,
              "+" + Utilities::NiceCurrencyFormat(minions->CoinsPerSecond(), 2) + "/s");
    EXPECT_GT(minions->CoinsPerSecond(), 0);
}

TEST_F(Screens, TheChosenTabAndBuyFactorStandOut) {
    upgrades->OnClick_OpenUpgradesPanel();
    auto* factor = scene.Get<Upgrades::BuyingFactor>();
    engine::Node& x1 = Find("Canvas/UpgradesPanel/Window/BuyFactor/X1");
    engine::Node& max = Find("Canvas/UpgradesPanel/Window/BuyFactor/Max");
    // 1 chooses Max and 0 chooses X1. No frame runs between the switch and the measurement, so the
    // buttons must change their look within the call itself.
    factor->OnClick_Switch(1);
    EXPECT_GT(LookOf(max).green, 0.3f);
    EXPECT_LT(LookOf(x1).green, 0.03f);
    Save("upgrades-max-chosen");
    factor->OnClick_Switch(0);
    EXPECT_GT(LookOf(x1).green, 0.3f);
    EXPECT_LT(LookOf(max).green, 0.03f);
    // No tab has been chosen in this test, so this also pins down that the panel opens on the
    // coins tab.
    EXPECT_GT(LookOf(Find("Canvas/UpgradesPanel/Window/Tabs/CoinsTab")).green, 0.3f);
    EXPECT_LT(LookOf(Find("Canvas/UpgradesPanel/Window/Tabs/GemsTab")).green, 0.03f);
}

// Every label that shows a short-form number, with the text it makes of a value.
struct NumberLabel {
    const char* path;  // under Canvas
    std::function<std::string(double)> text;
    const char* container;  // a node the label must stay inside (empty: its parent)
};

TEST_F(Screens, NumberLabelsFitTheirBoxesAtEveryShortFormValue) {
    // Two of the labels below wrap this form in a sign or a unit. The lambdas hold it by
    // reference, which works because it outlives the list.
    const auto shortForm = [](double v) { return Utilities::NiceCurrencyFormat(v, 2); };
    const std::vector<NumberLabel> labels{
        {"TopBar/CoinsText", shortForm, "TopBar/CoinsCounter"},
        {"TopBar/CoinsPerSecondText", [&](double v) { return "+" + shortForm(v) + "/s"; }, "TopBar/CoinsCounter"},
        {"TopBar/GemsText", shortForm, "TopBar/GemsCounter"},
        {"Board/Cell5/StaticCoinsProduceText", shortForm, "Board/Cell5"},
        {"Board/Cell5/CoinsProduce", [&](double v) { return "+" + shortForm(v); }, "Board/Cell5"},
        {"UpgradesPanel/Window/CoinsView/OfflineProductionCoins/BuyButton/Price", shortForm, ""},
        {"UpgradesPanel/Window/GemsView/MoreStorms/BuyButton/Price", shortForm, ""},
    };
    // The small values sit on and around the thousands steps, where the short form changes its
    // suffix or its number of digits.
    std::vector<double> values{0, 1, 9, 99, 999.5, 1000, 1000.5, 12'345.67, 999'999.99, 1'500'000, 987'654'321};
    // The factor 987.65 puts three digits before the point, where 1.5 would put one, so wide texts
    // are tried. Power 12, for instance, gives 987.65 trillion.
    for (int power = 12; power <= 306; power += 3) values.push_back(987.65 * std::pow(10.0, power));
    values.push_back(std::numeric_limits<double>::max());

    upgrades->OnClick_OpenUpgradesPanel();
    for (const NumberLabel& label : labels) {
        SCOPED_TRACE(label.path);
        engine::Node& node = Find(std::string("Canvas/") + label.path);
        // Reading the first character tells an empty container name, which stands for the label's
        // parent, from a path.
        engine::Node& container = *label.container ? Find(std::string("Canvas/") + label.container) : *node.Parent();
        // The payout label is checked over its whole rise.
        render::PixelRect box = Pixels(node), inside = Pixels(container);
        if (node.Name() == "CoinsProduce") {
            // Builds one box covering the label from its start to the top of its rise. If the
            // start is at pixel 300 with height 20 and the top at 280, the height becomes 20 +
            // (300 - 280) = 40 and y becomes 280. The height must be changed first because it
            // needs the old y. The node ends up at its start position.
            node.anchoredPosition = {CoinsProduce::kStartX, CoinsProduce::kStartY + CoinsProduce::kRise};
            render::PixelRect top = Pixels(node);
            node.anchoredPosition = {CoinsProduce::kStartX, CoinsProduce::kStartY};
            box = Pixels(node);
            box.h += box.y - top.y;
            box.y = top.y;
        }
        // Half a pixel of slack absorbs rounding in the conversion from scene units.
        EXPECT_GE(box.x, inside.x - 0.5f);
        EXPECT_LE(box.Right(), inside.Right() + 0.5f);
        EXPECT_GE(box.y, inside.y - 0.5f);
        EXPECT_LE(box.Bottom(), inside.Bottom() + 0.5f);
        // The font size is kept in scene units; Fit works in window pixels.
        const float size = node.text->fontSize * viewport.scale;
        for (double value : values) {
            const std::string text = label.text(value);
            SCOPED_TRACE(text);
            // Fit is given the width available and the size wanted, and returns the rendered line
            // with the size it settled on. Both are checked: the line must not be wider than the
            // box, and the size must not have dropped too far to read.
            auto fitted = canvas.Fit(text, Pixels(node).w, size, node.text->bold);
            EXPECT_LE(fitted.line->mask.width, Pixels(node).w);
            // Readable: at least 9 pixels (about 6-pixel digits) at the default window size.
            EXPECT_GE(fitted.size, 9);
            // The ink stays within the box's height.
            int top = fitted.line->mask.height, bottom = 0;
            for (int y = 0; y < fitted.line->mask.height; ++y)
                for (int x = 0; x < fitted.line->mask.width; ++x)
                    if (fitted.line->mask.alpha[static_cast<std::size_t>(y) * fitted.line->mask.width + x] > 64) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y + 1);
                    }
            EXPECT_LE(bottom - top, Pixels(node).h + 0.5f);
        }
    }
}

TEST_F(Screens, UpgradeRowsShowEachRoleAtOneSize) {
    upgrades->OnClick_OpenUpgradesPanel();
    for (const char* role : {"Title", "Description", "Level"}) {
        // Collects the fitted sizes of one role over both tabs. If one long description had to
        // shrink to 11 while the others stayed at 12, the set would hold two sizes and the test
        // would fail.
        std::set<int> sizes;
        for (const char* view : {"CoinsView", "GemsView"})
            for (engine::Node* buy : BuyButtons(view)) {
                engine::Node& label = *buy->Parent()->Child(role);
                // The text is only measured, not drawn, so the labels of the hidden tab can be
                // checked without switching to it.
                const int size = canvas.Fit(label.text->text, Pixels(label).w, label.text->fontSize * viewport.scale,
                                            label.text->bold)
                                     .size;
                sizes.insert(size);
            }
        EXPECT_EQ(sizes.size(), 1u) << role;
    }
    Save("upgrades-rows");
}

TEST_F(Screens, LevelBadgesHoldEveryLevelAndCellNumbersAreReadable) {
    engine::Node& text = Find("Canvas/Board/Cell0/Number/Text");
    engine::Node& badge = Find("Canvas/Board/Cell0/Number");
    const render::PixelRect face = Pixels(badge);
    // The badge is treated as a circle as wide as its box, centred half a width from its left and
    // top edges.
    const float r = face.w / 2;
    const render::PixelRect box = Pixels(text);
    // The text box lies within the round face (its corners inside the circle).
    const float cx = face.x + r, cy = face.y + r;
    // A circle is convex, so when all four corners lie inside it the whole text box does. The
    // factor 0.92 leaves a margin at the rim: with a radius of 20 pixels the corners must be
    // within 18.4 of the centre.
    for (float x : {box.x, box.Right()})
        for (float y : {box.y, box.Bottom()}) EXPECT_LE(std::hypot(x - cx, y - cy), r * 0.92f);
    for (const char* level : {"1", "9", "99", "505", "max"}) {
        SCOPED_TRACE(level);
        auto fitted = canvas.Fit(level, box.w, text.text->fontSize * viewport.scale, true);
        EXPECT_LE(fitted.line->mask.width, box.w);
        EXPECT_GE(fitted.size, 9);
    }
    // The production under a minion reads at the default window size.
    engine::Node& produce = Find("Canvas/Board/Cell0/StaticCoinsProduceText");
    // This checks the size asked for, before any shrinking to fit;
    // NumberLabelsFitTheirBoxesAtEveryShortFormValue covers the fitted size of the same kind of
    // label.
    EXPECT_GE(produce.text->fontSize * viewport.scale, 16);
}

TEST_F(Screens, TheDiscoveryTitleKeepsClearOfItsCloseButton) {
    engine::Node& panel = Find("Canvas/NewMinionScreen");
    // The panel and its close button are switched on directly, without a discovery taking place,
    // since only their layout is tested.
    panel.SetActive(true);
    engine::Node& close = Find("Canvas/NewMinionScreen/CloseButton");
    close.SetActive(true);
    const render::PixelRect title = Pixels(Find("Canvas/NewMinionScreen/Title"));
    const render::PixelRect button = Pixels(close);
    // Two boxes are apart as soon as one lies fully to one side of the other on either axis. Boxes
    // that share an edge count as apart.
    const bool apart = title.Right() <= button.x || button.Right() <= title.x || title.Bottom() <= button.y ||
                       button.Bottom() <= title.y;
    EXPECT_TRUE(apart);
    Save("discovery");
}

TEST_F(Screens, TheUpgradesLabelKeepsClearOfTheCoinOnItsButton) {
    engine::Node& open = Find("Canvas/UpgradesButton");
    const render::PixelRect button = Pixels(open), label = Pixels(*open.Child("Text"));
    // ButtonMarkRight works out, from a button's size, how far the coin reaches from the left
    // edge. Adding the button's x turns that into a window position, and the label may start there
    // at the earliest.
    const float markRight = button.x + render::UiArt::ButtonMarkRight(button.w, button.h);
    EXPECT_GE(label.x, markRight);
    EXPECT_LE(label.Right(), button.Right());
    // The panel stays closed here. Pixels takes its boxes from the layout, so the prices can be
    // checked without being shown.
    for (engine::Node* buy : BuyButtons("CoinsView")) {
        const render::PixelRect face = Pixels(*buy), price = Pixels(*buy->Child("Price"));
        EXPECT_GE(price.x, face.x + render::UiArt::ButtonMarkRight(face.w, face.h));
        EXPECT_LE(price.Right(), face.Right());
    }
}

}  // namespace

namespace {

// A screen of a feature and the developer actions that open it (run one frame apart).
struct PanelScreen {
    const char* name;                    // the PNG's name
    std::vector<nlohmann::json> open;    // developer actions
    const char* panel;                   // under Canvas
    // Entries that leave this out must show at least one visible button apart from the panel
    // itself.
    bool needsButton = true;             // it offers a button to go on (false: taps on the picture)
};

std::vector<PanelScreen> FeatureScreens() {
    using J = nlohmann::json;
    return {
        {"level-up", {J{{"action", "level_points"}, {"amount", 1e9}}, J{{"action", "open_level_up"}}}, "LevelUpPanel"},
        {"video-watched",
         {J{{"action", "level_points"}, {"amount", 1e9}}, J{{"action", "open_level_up"}}, J{{"action", "watch_level_up"}}},
         "VideoWatchedEffect"},
        {"ad-video",
         {J{{"action", "ad"}, {"next", "watched"}, {"realtime", true}}, J{{"action", "level_points"}, {"amount", 1e9}},
          J{{"action", "open_level_up"}}, J{{"action", "watch_level_up"}}},
         "AdVideoScreen"},
        {"prestige-guns", {J{{"action", "set_gold"}, {"value", 1234}}, J{{"action", "open_prestige"}}}, "PrestigePanel"},
        {"prestige-tanks",
         {J{{"action", "set_gold"}, {"value", 1234}}, J{{"action", "open_prestige"}}, J{{"action", "prestige_tab"}, {"tab", 1}}},
         "PrestigePanel"},
        {"tickets", {J{{"action", "add_tickets"}, {"amount", 57}}, J{{"action", "open_tickets"}}}, "TicketsPanel"},
        {"pinata", {J{{"action", "pinata_now"}}}, "PinataScreen", false},
        {"pinata-cards", {J{{"action", "pinata_now"}}, J{{"action", "pinata_tap"}, {"taps", 7}}}, "PinataScreen"},
        {"knives", {J{{"action", "knives_fight"}}}, "KnivesPanel"},
        {"knives-lost", {J{{"action", "knives_fight"}}, J{{"action", "knives_throw"}}, J{{"action", "knives_throw"}}},
         "KnivesPanel"},
        {"pick-a-box", {J{{"action", "pick_a_box_open"}}}, "PickABoxPanel", false},
        {"pick-a-box-picked", {J{{"action", "pick_a_box_open"}}, J{{"action", "pick_a_box_pick"}, {"box", 1}}},
         "PickABoxPanel"},
        {"welcome-back", {J{{"action", "welcome_back"}, {"seconds", 3600}, {"double_seconds", 600}}}, "WelcomeBackPanel"},
        {"free-weapons-box",
         {J{{"action", "drop_special_box"}, {"kind", "free_weapons"}}, J{{"action", "tap_special_box"}, {"kind", "WeaponBox"}}},
         "GameEventsPanel"},
        {"golden-box", {J{{"action", "drop_special_box"}, {"kind", "golden"}}, J{{"action", "open_golden_panel"}}},
         "GoldenBoxPanel"},
        {"disco-reward",
         {J{{"action", "ad"}, {"next", "watched"}, {"realtime", false}}, J{{"action", "drop_special_box"}, {"kind", "disco_bomb"}},
          J{{"action", "tap_special_box"}, {"kind", "BoogieBomb"}}},
         "VideoWatchedEffect"},
    };
}

// Half a pixel of slack on each side keeps rounding from failing a box that shares an edge with
// its container.
bool Inside(const render::PixelRect& inner, const render::PixelRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.Right() <= outer.Right() + 0.5f && inner.y >= outer.y - 0.5f &&
           inner.Bottom() <= outer.Bottom() + 0.5f;
}
// Boxes must share more than half a pixel on both axes to overlap. One ending at 100 and one
// starting at 100 or 99.7 are taken as neighbours; a start at 99 is an overlap if they also share
// height.
bool Overlap(const render::PixelRect& a, const render::PixelRect& b) {
    return a.x < b.Right() - 0.5f && b.x < a.Right() - 0.5f && a.y < b.Bottom() - 0.5f && b.y < a.Bottom() - 0.5f;
}

}  // namespace

// Every feature's panel as a player opens it: each picture is a declared one, each text shows
// without markup at a readable size inside the window, and there is a button to go on.
struct FeaturePanels : Screens, ::testing::WithParamInterface<PanelScreen> {};

TEST_P(FeaturePanels, ShowDeclaredPicturesReadableTextsAndAWayOn) {
    const PanelScreen& screen = GetParam();
    // The panels open over a game in progress, with a balance and a producing minion on cell 0, so
    // their texts are made from real amounts and not from zeros.
    wallet->TotalCoins = 123'456'789;
    wallet->AddCoins(0);
    scene.Get<MinionsManager>()->SpawnMinionExecute(*scene.Get<Map>()->Cells[0], 3, 0);
    Seconds(0.5);
    // Each action gets 12 frames to take effect before the next one relies on it.
    for (const nlohmann::json& action : screen.open) {
        Dev(action);
        Seconds(0.3);
    }
    Seconds(2.5);  // entrance animations and delayed buttons
    engine::Node& panel = Find(std::string("Canvas/") + screen.panel);
    ASSERT_TRUE(panel.ActiveInHierarchy());
    Save("panel-" + std::string(screen.name));
    // Texts are held to the panel's "Window" child when it has one, and otherwise to the panel's
    // own box.
    const render::PixelRect window = Pixels(panel.Child("Window") ? *panel.Child("Window") : panel);
    int buttons = 0;
    Walk(panel, [&](const engine::Node& node) {
        // Walk also reaches hidden nodes, and those may hold texts or buttons for another state of
        // the panel.
        if (!node.ActiveInHierarchy()) return;
        SCOPED_TRACE(node.Path());
        if (node.image && !node.image->sprite.empty()) {
            EXPECT_TRUE(render::ProceduralArt::Declared(node.image->sprite));
        }
        // The panel itself is left out, so a full-screen tap area on it does not pass for a
        // button. Nor does a button whose own image is fully transparent.
        if (node.button && &node != &panel && node.image && node.image->color.a > 0) ++buttons;
        if (!node.text || node.text->text.empty() || node.text->color.a <= 0) return;
        // Markup is taken out before measuring, because the tags would add width that is never
        // drawn. The check after it makes sure no colour tag is left for the player to read.
        const std::string shown = render::VisibleText(node.text->text);
        SCOPED_TRACE(shown);
        EXPECT_EQ(shown.find("<color"), std::string::npos);
        const render::PixelRect box = Pixels(node);
        auto fitted = canvas.Fit(shown, box.w, node.text->fontSize * viewport.scale, node.text->bold);
        EXPECT_GE(fitted.size, 9);
        EXPECT_TRUE(Inside(box, window));
    });
    if (screen.needsButton) {
        EXPECT_GT(buttons, 0);
    }
}

// The list is made when the tests are registered, before any fixture exists, so FeatureScreens
// must not depend on a scene.
INSTANTIATE_TEST_SUITE_P(Screens, FeaturePanels, ::testing::ValuesIn(FeatureScreens()),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest does not accept hyphens in test names, so "level-up"
                             // becomes "levelup". Names must stay distinct after this: "a-b" and
                             // "ab" would collide. The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The swinging arrow as drawn, on the level-up panel and on the knives loss: wherever the needle
// points, the zone drawn under it has the colour of the multiplier the panel shows (x4 orange,
// x3 green, x2 blue).
TEST_F(Screens, TheArrowPointsAtTheZoneItPays) {
    auto& levels = *scene.Get<Levels::LevelsManager>();
    // The meter is switched on by hand for the level-up panel, both the flag and the node, so the
    // test does not depend on the configuration.
    levels.arrowMultiplierEnabled = true;
    Find("Canvas/LevelUpPanel/Window/ArrowScale").SetActive(true);
    scene.Get<MinionsManager>()->SpawnMinionExecute(*scene.Get<Map>()->Cells[0], 3, 0);
    Seconds(0.5);
    // Names a zone by the multiplier its colour stands for, so the result can be compared with the
    // component's value directly. (240, 150, 40) gives 4, (60, 190, 80) gives 3 and (50, 120, 220)
    // gives 2. A dark pixel gives 0, which matches no multiplier.
    auto colourOf = [](std::uint32_t p) {
        const int r = static_cast<int>(render::PixelR(p)), g = static_cast<int>(render::PixelG(p)),
                  b = static_cast<int>(render::PixelB(p));
        if (std::max({r, g, b}) < 150) return 0;  // no zone: the fan's back or the window
        return r > g && r > b ? 4 : g > b ? 3 : 2;
    };
    struct Gauge {
        const char* name;
        std::vector<const char*> open;  // developer actions
        const char* path;               // the ArrowScale node
        std::function<void()> close;
    };
    // The two screens are run one after the other in the same scene, so each entry also carries
    // the call that closes it again.
    for (const Gauge& gauge :
         {Gauge{"knives-lost", {"knives_fight", "knives_throw", "knives_throw"},
                "Canvas/KnivesPanel/Window/LosePanel/ArrowScale",
                [this] { scene.Get<ThrowingKnifesManager>()->OnClick_Close(); }},
          Gauge{"level-up", {"open_level_up"}, "Canvas/LevelUpPanel/Window/ArrowScale",
                [&levels] { levels.OnClick_Collect(); }}}) {
        SCOPED_TRACE(gauge.name);
        Dev({{"action", "level_points"}, {"amount", 1e9}});
        for (const char* action : gauge.open) {
            Dev({{"action", action}});
            Seconds(0.3);
        }
        Seconds(2.5);
        engine::Node& meter = Find(gauge.path);
        ASSERT_TRUE(meter.ActiveInHierarchy());
        auto* collect = meter.GetComponent<ArrowCollect>();
        ASSERT_NE(collect, nullptr);
        // The swing is stopped so that the angles set below are not overwritten while frames run.
        collect->Stop();
        engine::Node& pivot = Find(std::string(gauge.path) + "/Pivot");
        engine::Node& needle = Find(std::string(gauge.path) + "/Pivot/Arrow");
        // Pixels per scene unit, taken from the meter as laid out, so any scaling above it in the
        // tree is included.
        const float perUnit = Pixels(meter).w / meter.sizeDelta.x;
        const engine::Vec2 pin = viewport.ToPixel(pivot.WorldPosition());
        const float band = (meter.sizeDelta.y - 20) * perUnit;  // the fan's radius
        const float reach = 1.2f * band;
        std::set<int> seen;
        // The angles lie on both sides of 90 and are spread so that each of the three multipliers
        // comes up, which the check on seen confirms at the end.
        for (float degrees : {63.f, 66.f, 78.f, 87.f, 90.f, 102.f, 114.f, 117.f}) {
            SCOPED_TRACE(degrees);
            pivot.rotation = degrees;
            // One frame, so that the multiplier and its text can follow the new angle.
            Seconds(kFrame);
            needle.SetActive(false);
            // Copied, since it is needed beside the second picture and again for the colour check.
            const render::Bitmap bare = Draw();
            needle.SetActive(true);
            const render::Bitmap& drawn = Draw();
            // Where the needle points: the middle of its drawn pixels away from the pin.
            float sx = 0, sy = 0;
            int count = 0;
            const int x0 = std::max(0, static_cast<int>(pin.x - reach)), x1 = std::min(kWidth, static_cast<int>(pin.x + reach));
            // Rows end just below the pin because the needle points into the upper half, and pixel
            // y grows downwards.
            const int y0 = std::max(0, static_cast<int>(pin.y - reach)), y1 = std::min(kHeight, static_cast<int>(pin.y + 2));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (drawn.At(x, y) == bare.At(x, y)) continue;
                    const float dx = static_cast<float>(x) + 0.5f - pin.x, dy = static_cast<float>(y) + 0.5f - pin.y;
                    // Pixels near the pin surround it and say little about the direction, so those
                    // closer than 0.3 of the radius are left out.
                    if (std::hypot(dx, dy) < 0.3f * band) continue;
                    // Only the direction of the sum is used. Dividing by the count for a true mean
                    // would change nothing, as the length is normalised below.
                    sx += dx;
                    sy += dy;
                    ++count;
                }
            ASSERT_GT(count, 10) << "the needle is drawn";
            // Halfway across the band of zones, along the needle.
            const float along = 0.76f * band / std::hypot(sx, sy);
            const int x = static_cast<int>(pin.x + sx * along), y = static_cast<int>(pin.y + sy * along);
            // The colour is read from the picture without the needle, which would otherwise cover
            // the very spot it points at.
            EXPECT_EQ(colourOf(bare.At(x, y)), collect->multiplier);
            EXPECT_EQ(Find(std::string(gauge.path) + "/Multiplier").text->text,
                      "X" + std::to_string(collect->multiplier));
            seen.insert(collect->multiplier);
        }
        EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
        pivot.rotation = 100;
        Seconds(kFrame);
        Save(std::string("arrow-") + gauge.name);
        // The screen is closed and given half a second before the next one is opened on the same
        // scene.
        gauge.close();
        Seconds(0.5);
    }
}

// The icons of different things are different pictures, not one stand-in.
TEST_F(Screens, FeatureIconsAreTheirOwnPictures) {
    const std::vector<std::string> icons{"icon_guns",     "icon_tank",        "icon_fast_forward", "icon_faster_boxes",
                                         "icon_magnet",   "icon_weapon_box",  "icon_x3_coins",     "icon_x2_coins",
                                         "icon_speed",    "bonus_box_coins",  "bonus_box_magnet",  "bonus_box_speed",
                                         "arrow",         "arrow_scale",      "icon_star",         "icon_ticket"};
    std::vector<render::Bitmap> pictures;
    for (const std::string& name : icons) pictures.push_back(render::ProceduralArt::Paint(name, 64, 64));
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            // Two pictures differ in a real share of their pixels, beyond a change of colour.
            int differ = 0;
            for (std::size_t k = 0; k < pictures[i].pixels.size(); ++k) {
                const std::uint32_t a = pictures[i].pixels[k], b = pictures[j].pixels[k];
                // The sum of the three channels, from 0 to 765. A mere change of colour can leave
                // it equal: (200, 80, 40) and (40, 80, 200) both give 320.
                const auto luma = [](std::uint32_t p) {
                    return static_cast<int>(render::PixelR(p) + render::PixelG(p) + render::PixelB(p));
                };
                // A pixel differs if its brightness changes by more than 150 or if it is mostly
                // opaque in one picture and mostly clear in the other, which catches different
                // outlines.
                differ += std::abs(luma(a) - luma(b)) > 150 || (render::PixelA(a) > 128) != (render::PixelA(b) > 128);
            }
            // 64 * 64 / 40 is 102, so at least 103 pixels have to differ, about one in forty.
            EXPECT_GT(differ, 64 * 64 / 40) << icons[i] << " and " << icons[j];
        }
}

// Every kind of box on the board is a picture of its own: the drop's crate, the shop's box, the
// coins box, the mystery box, the gift, the knives box and pick-a-box's gift differ in a good
// share of their pixels, in colour and not only in shade.
TEST_F(Screens, EachKindOfBoxOnTheBoardIsItsOwnPicture) {
    const std::vector<std::string> boxes{"crate",      "crate_shop", "crate_coins", "crate_mystery",
                                         "crate_gift", "knives_box", "gift_box"};
    std::vector<render::Bitmap> pictures;
    for (const std::string& name : boxes) {
        EXPECT_TRUE(render::ProceduralArt::Declared(name)) << name;
        pictures.push_back(render::ProceduralArt::Paint(name, 64, 64));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            int differ = 0;
            for (std::size_t k = 0; k < pictures[i].pixels.size(); ++k) {
                const std::uint32_t a = pictures[i].pixels[k], b = pictures[j].pixels[k];
                const int distance = std::abs(static_cast<int>(render::PixelR(a)) - static_cast<int>(render::PixelR(b))) +
                                     std::abs(static_cast<int>(render::PixelG(a)) - static_cast<int>(render::PixelG(b))) +
                                     std::abs(static_cast<int>(render::PixelB(a)) - static_cast<int>(render::PixelB(b)));
                differ += distance > 150;
            }
            EXPECT_GT(differ, 64 * 64 / 8) << boxes[i] << " and " << boxes[j];
        }
    // And as the board shows them, side by side.
    Map& map = *scene.Get<Map>();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        engine::Node& box = map.Cells[i]->GetNode()->AddChild("Box");
        box.sizeDelta = {120, 120};
        box.AddImage(boxes[i]).raycastTarget = false;
    }
    Save("board-boxes");
}

// The full board's word on the drop bar reads at the bar's text size, not shrunk to a thread.
TEST_F(Screens, TheFullBoardWordFitsTheDropBar) {
    engine::Node& label = Find("Canvas/DropSlider/TimeLeftText");
    const std::string word = scene.Get<Clicker>()->boardFullText;
    ASSERT_FALSE(word.empty());
    const float size = label.text->fontSize * viewport.scale;
    const auto fitted = canvas.Fit(word, Pixels(label).w, size, label.text->bold);
    EXPECT_GE(fitted.size, static_cast<int>(size) - 1);
    EXPECT_TRUE(Inside(Pixels(label), Pixels(Find("Canvas/DropSlider"))));
}

// A gem is one picture wherever it shows: the pinata's gems card and the gems upgrade carry the
// top bar's gem, and the x2 boost's running icon keeps its coins inside the glow.
TEST_F(Screens, AGemIsOneGemEverywhereAndTheRunningBoostKeepsItsCoins) {
    auto share = [](const std::string& sprite, auto&& like) {
        const render::Bitmap b = render::ProceduralArt::Paint(sprite, 64, 64);
        int n = 0;
        for (std::uint32_t p : b.pixels) n += render::PixelA(p) > 200 && like(p);
        return static_cast<float>(n) / static_cast<float>(b.pixels.size());
    };
    // The gem's pink and its light facet, and not the cyan of another stone.
    auto pink = [](std::uint32_t p) {
        return render::PixelR(p) > 180 && render::PixelG(p) < 120 && render::PixelB(p) > 130;
    };
    auto cyan = [](std::uint32_t p) {
        return render::PixelR(p) < 100 && render::PixelG(p) > 170 && render::PixelB(p) > 200;
    };
    const float topBar = share("icon_gem", pink);
    ASSERT_GT(topBar, 0.15f);
    for (const char* sprite : {"card_coins", "icon_upgrade_gems"}) {
        SCOPED_TRACE(sprite);
        EXPECT_GT(share(sprite, pink), topBar * 0.2f);
        EXPECT_LT(share(sprite, cyan), 0.01f);
    }
    auto coin = [](std::uint32_t p) {
        return render::PixelR(p) > 200 && render::PixelG(p) > 150 && render::PixelB(p) < 120;
    };
    EXPECT_GT(share("icon_x2_coins_glow", coin), share("icon_x2_coins", coin) * 0.5f);
    EXPECT_LT(share("glow", coin), 0.02f);
    // The storm's gems are the top bar's.
    Dev({{"action", "timer_now"}, {"name", "gem_storm"}});
    Seconds(1);
    int gems = 0;
    Walk(Find("Canvas/GemsRain"), [&gems](const engine::Node& node) {
        if (node.image && node.Name().rfind("Gem", 0) == 0) {
            EXPECT_EQ(node.image->sprite, "icon_gem");
            ++gems;
        }
    });
    EXPECT_GT(gems, 0);
}

// The buttons around the board stay clear of each other, of the cells and of the window's edges.
void Screens::ExpectButtonsClear(const char* picture) {
    // Tickets and expired timers bring out the buttons that depend on them, so the layout is
    // tested at its most crowded.
    Dev({{"action", "add_tickets"}, {"amount", 3}});
    Dev({{"action", "timer_now"}, {"name", "gift"}});
    Dev({{"action", "timer_now"}, {"name", "free_coins"}});
    Seconds(1);
    const std::vector<std::string> buttons{"WalletButton",  "LevelBar",      "SettingsButton",
                                           "TicketsButton", "GemsRainTimer", "DoubleProductionButton",
                                           "FreeCoinsButton", "GiftButton"};
    for (const char* name : {"DoubleProductionButton", "FreeCoinsButton", "GiftButton", "TicketsButton"})
        Find(std::string("Canvas/") + name).SetActive(true);  // each shows at its moment
    Save(picture);
    std::vector<std::pair<std::string, render::PixelRect>> boxes;
    // The buttons go in first, in the order of the list, so boxes[i] belongs to buttons[i]. The
    // cells follow, and hidden ones are left out.
    for (const std::string& name : buttons) boxes.push_back({name, Pixels(Find("Canvas/" + name))});
    for (const Cell* cell : scene.Get<Map>()->Cells)
        if (cell->GetNode()->ActiveInHierarchy()) boxes.push_back({cell->GetNode()->Name(), Pixels(*cell->GetNode())});
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const render::PixelRect& box = boxes[i].second;
        EXPECT_TRUE(box.x >= 0 && box.Right() <= kWidth && box.y >= 0 && box.Bottom() <= kHeight) << boxes[i].first;
        // Starting at i + 1 and running on into the cells compares each button with the later
        // buttons and with each visible cell, once. Cells are not compared with each other.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(box, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    }
}

// The simple version's screen, started as a configuration that asks for it does.
struct SimpleVersionScreens : Screens {
    // GoogleTest calls this before it builds the suite's first fixture, in time for the scene and
    // the services to be made from these values.
    static void SetUpTestSuite() {
        sceneName = "Main_SimpleVersion";
        configDocument = R"({"DefaultValues": {"simple_version_enabled": "true"}})";
    }
    // The values are shared with the other suites built on Screens, so they are put back for
    // whichever runs next.
    static void TearDownTestSuite() {
        sceneName = "Main";
        configDocument.clear();
    }

};

TEST_F(SimpleVersionScreens, MainScreenButtonsKeepClearOfEachOtherAndOfTheBoard) {
    // Shows that the configuration was taken up. Without this panel the rest would be testing the
    // wrong screen.
    ASSERT_TRUE(Find("Canvas/SimpleUpgrades").ActiveInHierarchy());
    ExpectButtonsClear("main-simple-buttons");
    // The upgrade buttons' labels fit right of the coin on their faces.
    for (const char* name : {"SpeedButton", "WeaponsButton", "ProfitButton"}) {
        SCOPED_TRACE(name);
        engine::Node& button = Find(std::string("Canvas/SimpleUpgrades/") + name);
        const render::PixelRect face = Pixels(button);
        const float markRight = face.x + render::UiArt::ButtonMarkRight(face.w, face.h);
        // These paths are looked up from the button. The left side is given one pixel of slack
        // against the coin's edge and the right side half a pixel.
        for (const char* part : {"Icon", "Title", "Details/Level", "Details/Price"}) {
            const render::PixelRect box = Pixels(*button.Find(part));
            EXPECT_GE(box.x, markRight - 1) << part;
            EXPECT_LE(box.Right(), face.Right() + 0.5f) << part;
        }
    }
}

// The same layout check on the ordinary main screen; only the scene built by the fixture differs
// from the simple version's test.
TEST_F(Screens, MainScreenButtonsKeepClearOfEachOtherAndOfTheBoard) {
    ExpectButtonsClear("main-buttons");
}

namespace {

// How one text reads on a drawn screen: the contrast of its colour with the pixels behind its
// letters (the 10th percentile of its letter pixels, so a few stray ones do not decide).
struct TextReading {
    std::string path, text;
    float ratio = 0;
    bool large = false;  // 24 px and over, or bold from 19 px (18 and 14 points)
    int size = 0;        // drawn, pixels
};

// A screen whose texts are read, opened as a player gets there; it answers the layer the player
// reads (the top panel, or the whole canvas for the main screen).
struct ContrastScreen {
    const char* name;
    std::function<engine::Node&(Screens&)> open;
};
void PrintTo(const ContrastScreen& screen, std::ostream* out) { *out << screen.name; }

}  // namespace

struct TextContrast : Screens, ::testing::WithParamInterface<ContrastScreen> {
    std::vector<TextReading> Read(engine::Node& layer) {
        std::vector<engine::Node*> texts;
        Walk(layer, [&texts](const engine::Node& node) {
            if (node.ActiveInHierarchy() && node.text && !node.text->text.empty() && node.text->color.a >= 0.99f)
                texts.push_back(const_cast<engine::Node*>(&node));
        });
        // Each text alone over the screen without texts, drawn once in a probe colour (magenta,
        // which gets no rim): its letters are the probe's pixels that show (none where a picture
        // drawn later covers it); each is read against the same pixel without texts.
        const engine::Color probe{1, 0, 1, 1};
        for (engine::Node* t : texts) t->text->color.a = 0;
        const render::Bitmap without = Draw();
        std::vector<TextReading> out;
        for (engine::Node* node : texts) {
            const engine::Text t = *node->text;
            node->text->color = probe;
            const render::Bitmap letters = Draw();
            node->text->color.a = 0;
            const std::string shown = render::VisibleText(t.text);
            const float scale = viewport.scale * std::abs(node->LossyScale().y);
            const render::PixelRect box = Pixels(*node);
            const float least = render::kMinTextSize * scale;
            const render::PixelRect area = canvas.TextBounds(shown, box, t.fontSize * scale, least, probe, t.align, t.bold);
            const int size = canvas.Texts().Layout(shown, box.w, box.h, t.fontSize * scale, least, t.bold).size;
            const render::Rgba colour = render::Rgba::From(t.color).WithAlpha(1);
            std::vector<float> ratios;
            for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(kHeight, static_cast<int>(area.Bottom())); ++y)
                for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(kWidth, static_cast<int>(area.Right())); ++x) {
                    const std::uint32_t p = letters.At(x, y), q = without.At(x, y);
                    const bool magenta = render::PixelR(p) > 215 && render::PixelB(p) > 215 && render::PixelG(p) < 40;
                    const bool wasMagenta = render::PixelR(q) > 215 && render::PixelB(q) > 215 && render::PixelG(q) < 40;
                    if (!magenta || wasMagenta) continue;
                    const render::Rgba behind{static_cast<float>(render::PixelR(q)) / 255.f,
                                              static_cast<float>(render::PixelG(q)) / 255.f,
                                              static_cast<float>(render::PixelB(q)) / 255.f, 1};
                    ratios.push_back(render::Rgba::Contrast(colour, behind));
                }
            node->text->color = t.color;
            node->text->color.a = 0;
            if (ratios.size() < 6) continue;  // off the screen, or hidden under a later picture
            std::sort(ratios.begin(), ratios.end());
            out.push_back({node->Path(), shown, ratios[ratios.size() / 10], size >= 24 || (t.bold && size >= 19), size});
        }
        for (engine::Node* t : texts) t->text->color.a = 1;
        return out;
    }
};

TEST_P(TextContrast, EveryTextIsReadableAndStandsOutFromWhatIsBehindIt) {
    auto expectReadable = [](const std::vector<TextReading>& readings) {
        EXPECT_GT(readings.size(), 0u);
        for (const TextReading& r : readings) {
            // No text drawn below the least size: 12 px in this 450 x 800 window.
            EXPECT_GE(r.size, 12) << r.path << " \"" << r.text << "\"";
            EXPECT_GE(r.ratio, r.large ? 3.0f : 4.5f)
                << r.path << " \"" << r.text << "\" at " << r.size << " px" << (r.large ? " (large)" : "") << ": "
                << r.ratio << ":1";
        }
    };
    if (std::string(GetParam().name) != "feature-panels") {
        engine::Node& layer = GetParam().open(*this);
        Save(std::string("contrast-") + GetParam().name);
        expectReadable(Read(layer));
        return;
    }
    wallet->TotalCoins = 123'456'789;
    wallet->AddCoins(0);
    scene.Get<MinionsManager>()->SpawnMinionExecute(*scene.Get<Map>()->Cells[0], 3, 0);
    Seconds(0.5);
    for (const PanelScreen& screen : FeatureScreens()) {
        SCOPED_TRACE(screen.name);
        for (const nlohmann::json& action : screen.open) {
            Dev(action);
            Seconds(0.3);
        }
        Seconds(2.5);
        engine::Node& panel = Find(std::string("Canvas/") + screen.panel);
        if (!panel.ActiveInHierarchy()) continue;
        Save(std::string("contrast-") + screen.name);
        expectReadable(Read(panel));
        panel.SetActive(false);
        Seconds(0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TextContrast,
    ::testing::Values(
        ContrastScreen{"main-poor", [](Screens& s) -> engine::Node& {
                           s.Afford(false);
                           return s.scene.Root();
                       }},
        ContrastScreen{"main-rich", [](Screens& s) -> engine::Node& {
                           s.Afford(true);
                           return s.scene.Root();
                       }},
        // The drop timer over its track as the fill grows, and the full level bar's "LEVEL UP!".
        ContrastScreen{"main-drop-timer", [](Screens& s) -> engine::Node& {
                           s.Seconds(2.5);
                           return s.Find("Canvas/DropSlider");
                       }},
        ContrastScreen{"main-drop-timer-late", [](Screens& s) -> engine::Node& {
                           s.Seconds(4.6);
                           return s.Find("Canvas/DropSlider");
                       }},
        ContrastScreen{"main-level-up", [](Screens& s) -> engine::Node& {
                           s.Dev({{"action", "level_points"}, {"amount", 1e9}});
                           s.Seconds(1);
                           return s.Find("Canvas/LevelBar");
                       }},
        ContrastScreen{"upgrades-poor", [](Screens& s) -> engine::Node& {
                           s.upgrades->OnClick_OpenUpgradesPanel();
                           s.Afford(false);
                           return s.Find("Canvas/UpgradesPanel");
                       }},
        ContrastScreen{"upgrades-rich", [](Screens& s) -> engine::Node& {
                           s.upgrades->OnClick_OpenUpgradesPanel();
                           s.Afford(true);
                           return s.Find("Canvas/UpgradesPanel");
                       }},
        ContrastScreen{"prestige", [](Screens& s) -> engine::Node& {
                           s.Dev({{"action", "set_gold"}, {"value", 1234}});
                           s.Dev({{"action", "open_prestige"}});
                           s.Seconds(1.5);
                           return s.Find("Canvas/PrestigePanel");
                       }},
        ContrastScreen{"prestige-warning", [](Screens& s) -> engine::Node& {
                           engine::Node& sure = s.Find("Canvas/AreYouSurePanel");
                           sure.SetActive(true);
                           sure.SetAsLastSibling();
                           s.Seconds(1.5);
                           return sure;
                       }},
        ContrastScreen{"coins-box", [](Screens& s) -> engine::Node& {
                           s.wallet->CoinsSec = 1234;
                           s.scene.Get<CoinsBox>()->OnUnbox();
                           s.Seconds(1.5);
                           return s.Find("Canvas/CoinsBoxPanel");
                       }},
        // The feature panels, opened as their screens test opens them.
        ContrastScreen{"feature-panels", [](Screens& s) -> engine::Node& { return s.scene.Root(); }}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// An affordable and an unaffordable buy button differ in brightness, not in hue alone: the
// median luminance of their faces is at least 2:1 apart (a player who tells no green from gray
// still sees which prices are within reach).
TEST_F(Screens, AffordableAndUnaffordableButtonsDifferInBrightness) {
    auto faceLuminance = [this](engine::Node& button) {
        const Box box = BoxOf(button);
        const render::Bitmap& drawn = Draw();
        std::vector<float> lum;
        for (int y = std::max(0, box.y0); y < std::min(kHeight, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(kWidth, box.x1); ++x) {
                const std::uint32_t p = drawn.At(x, y);
                lum.push_back(render::Rgba{static_cast<float>(render::PixelR(p)) / 255.f,
                                           static_cast<float>(render::PixelG(p)) / 255.f,
                                           static_cast<float>(render::PixelB(p)) / 255.f, 1}
                                  .RelativeLuminance());
            }
        std::nth_element(lum.begin(), lum.begin() + static_cast<long>(lum.size() / 2), lum.end());
        return lum[lum.size() / 2];
    };
    engine::Node& open = Find("Canvas/UpgradesButton");
    Afford(true);
    const float richOpen = faceLuminance(open);
    Afford(false);
    EXPECT_GE((richOpen + 0.05f) / (faceLuminance(open) + 0.05f), 2.0f) << "the upgrades button";
    upgrades->OnClick_OpenUpgradesPanel();
    for (engine::Node* button : BuyButtons("CoinsView")) {
        SCOPED_TRACE(button->Path());
        Afford(true);
        const float rich = faceLuminance(*button);
        Afford(false);
        const float poor = faceLuminance(*button);
        EXPECT_GE((rich + 0.05f) / (poor + 0.05f), 2.0f) << rich << " against " << poor;
    }
}

namespace {

// The rows between the top bar and the board with every feature unlocked at once: the claim
// timer, the pinata's speed-up, the level-up hint, the gem storm's bar and the side buttons'
// timers each have a place of their own, and every text stays inside what it belongs to.
void ExpectTopRowsClear(Screens& t, const char* picture) {
    t.Dev({{"action", "add_tickets"}, {"amount", 3}});
    t.Dev({{"action", "timer_now"}, {"name", "gift"}});
    t.Dev({{"action", "timer_now"}, {"name", "free_coins"}});
    t.Seconds(1);
    for (const char* name : {"DoubleProductionButton", "FreeCoinsButton", "GiftButton", "TicketsButton",
                             "PinataSpeedUpBadge", "LevelBar/Finger"})
        t.Find(std::string("Canvas/") + name).SetActive(true);
    // The widest texts each label shows.
    const std::pair<const char*, const char*> texts[] = {
        {"TicketsButton/NextTicketIn", "11h:59m"}, {"TicketsButton/Count", "999"},
        {"PinataTimer", "40"},                     {"FreeCoinsButton/Timer", "1h:58m"},
        {"GiftButton/Timer", "2:59"},              {"DoubleProductionButton/BoostText", "1h:59m"},
        {"GemsRainTimer/Text", "X-COINS STORM IN 59:59"}, {"LevelBar/Label", "LEVEL UP!"}};
    for (const auto& [path, text] : texts) t.Find(std::string("Canvas/") + path).text->text = text;
    t.Save(picture);

    auto textPixels = [&t](const engine::Node& node) {
        const float size = node.text->fontSize * t.viewport.scale;
        return t.canvas.TextBounds(render::VisibleText(node.text->text), t.Pixels(node), size,
                                   render::kMinTextSize * t.viewport.scale, node.text->color, node.text->align,
                                   node.text->bold);
    };
    // Each text inside the thing it belongs to.
    const std::pair<const char*, const char*> owners[] = {
        {"TicketsButton/Count", "TicketsButton"},         {"PinataTimer", "PinataSpeedUpBadge"},
        {"PinataSpeedUpBadge/Title", "PinataSpeedUpBadge"}, {"FreeCoinsButton/Timer", "FreeCoinsButton"},
        {"GiftButton/Timer", "GiftButton"},               {"DoubleProductionButton/BoostText", "DoubleProductionButton"},
        {"GemsRainTimer/Text", "GemsRainTimer"},          {"LevelBar/Label", "LevelBar"}};
    for (const auto& [text, owner] : owners) {
        SCOPED_TRACE(text);
        const render::PixelRect inner = textPixels(t.Find(std::string("Canvas/") + text));
        const render::PixelRect outer = t.Pixels(t.Find(std::string("Canvas/") + owner));
        EXPECT_TRUE(Inside(inner, outer)) << inner.x << "," << inner.y << " " << inner.w << "x" << inner.h << " in "
                                          << outer.x << "," << outer.y << " " << outer.w << "x" << outer.h;
    }
    // What is drawn, pairwise apart: the buttons, bars and badges, the free-standing texts and the cells.
    std::vector<std::pair<std::string, render::PixelRect>> boxes;
    for (const char* name : {"WalletButton", "LevelBar", "TicketsButton", "SettingsButton", "DoubleProductionButton",
                             "FreeCoinsButton", "GiftButton", "GemsRainTimer", "PinataSpeedUpBadge"})
        boxes.push_back({name, t.Pixels(t.Find(std::string("Canvas/") + name))});
    boxes.push_back({"NextTicketIn", textPixels(t.Find("Canvas/TicketsButton/NextTicketIn"))});
    for (const Cell* cell : t.scene.Get<Map>()->Cells)
        if (cell->GetNode()->ActiveInHierarchy()) boxes.push_back({cell->GetNode()->Name(), t.Pixels(*cell->GetNode())});
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    // The hint hand points at the bar: it covers none of its label and nothing else.
    const render::PixelRect finger = t.Pixels(t.Find("Canvas/LevelBar/Finger"));
    EXPECT_FALSE(Overlap(finger, textPixels(t.Find("Canvas/LevelBar/Label"))));
    for (const auto& [name, box] : boxes)
        if (name != "LevelBar") {
            EXPECT_FALSE(Overlap(finger, box)) << "the finger and " << name;
        }
}

}  // namespace

TEST_F(Screens, TheRowsUnderTheTopBarGiveEveryLabelItsPlace) { ExpectTopRowsClear(*this, "top-rows"); }

struct TabletScreens : Screens {
    static void SetUpTestSuite() { tablet = true; }
    static void TearDownTestSuite() { tablet = false; }
};

TEST_F(TabletScreens, TheRowsUnderTheTopBarGiveEveryLabelItsPlace) {
    ASSERT_FALSE(scene.Get<Map>()->Cells[15]->GetNode()->ActiveSelf());  // the tablet's board
    ExpectTopRowsClear(*this, "top-rows-tablet");
}

namespace {

// The prestige's confirmation and its guns tab: the captions that tell the two destroy buttons
// apart and say what the tickets buy read at their size, inside their window, clear of the buttons.
void ExpectPrestigeCaptionsClear(Screens& t, const char* picture) {
    auto& gold = *t.scene.Get<Prestige::GoldPrestige>();
    gold.OnClick_OpenPrestigePanel();
    t.Seconds(1);
    gold.OnClick_OpenAreYouSure();
    t.Seconds(1.5);
    t.Save(picture);
    const std::pair<const char*, std::vector<const char*>> checks[] = {
        {"Canvas/AreYouSurePanel/Window",
         {"DestroyCaption", "DestroyWithBoostCaption", "DestroyButton", "DestroyWithBoostButton", "CancelButton"}},
        {"Canvas/PrestigePanel/Window/GunsView", {"PremiumCaption", "PremiumButton", "DestroyButton"}}};
    for (const auto& [window, parts] : checks) {
        std::vector<render::PixelRect> boxes;
        for (const char* part : parts) {
            SCOPED_TRACE(part);
            engine::Node& node = t.Find(std::string(window) + "/" + part);
            ASSERT_TRUE(node.ActiveInHierarchy());
            boxes.push_back(t.Pixels(node));
            if (node.text) {
                const float size = node.text->fontSize * t.viewport.scale;
                EXPECT_GE(t.canvas.Fit(node.text->text, boxes.back().w, size, node.text->bold).size,
                          static_cast<int>(size) - 1);
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << parts[i] << " and " << parts[j];
    }
}

}  // namespace

TEST_F(Screens, ThePrestigeCaptionsReadClearOfTheirButtons) { ExpectPrestigeCaptionsClear(*this, "prestige-confirm"); }
TEST_F(TabletScreens, ThePrestigeCaptionsReadClearOfTheirButtons) {
    ExpectPrestigeCaptionsClear(*this, "prestige-confirm-tablet");
}
