#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HeadlessHost.hpp"
#include "Monkey.hpp"
#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"

namespace {

// A test scene with a planted fault: a button in the top corner that takes a coin more than the
// wallet holds on its third tap.
void PlantOverspendingButton(engine::Scene& scene) {
    if (!scene.Get<GameManager>()) return;
    engine::Node& trap = scene.Root().AddChild("TrapButton");
    trap.anchorMin = trap.anchorMax = {1, 1};
    trap.anchoredPosition = {-60, -200};
    trap.sizeDelta = {100, 100};
    trap.AddImage("button");
    auto taps = std::make_shared<int>(0);
    trap.AddButton().AddListener([&scene, taps] {
        if (++*taps == 3) {
            auto* gm = scene.Get<GameManager>();
            gm->AddCoins(-gm->TotalCoins - 1);
        }
    });
}

sim::HostOptions Planted(std::uint64_t seed) {
    sim::HostOptions o;
    o.seed = seed;
    o.date = "2026-01-02T03:04:05Z";
    o.afterBuild = PlantOverspendingButton;
    return o;
}

TEST(Monkey, FindsAPlantedFaultAndItsCutDownReproducerFailsTheSameWay) {
    sim::MonkeyOptions options;
    options.hours = 0.25;
    options.killEvery = 0;
    // The cut-down stops by itself once no shorter script fails the same way; the budget only
    // guards against a runaway, so a slow machine (two cores, the sanitizers) still gets there.
    options.shrinkSeconds = 600;
    // The seeds whose monkey meets the trap before anything else stops it.
    sim::MonkeyResult result;
    std::uint64_t seed = 11;
    for (; seed < 16; ++seed) {
        options.host = Planted(seed);
        result = sim::RunMonkey(options);
        if (result.violation && result.violation->rule == "coins") break;
    }
    ASSERT_TRUE(result.violation.has_value());
    EXPECT_EQ(result.violation->rule, "coins") << result.violation->message;
    // Cut down to about the three taps, the start and the waits between.
    EXPECT_LT(result.script.size(), 20u);
    EXPECT_LT(result.script.size(), result.commands);
    sim::HostOptions replay = Planted(seed);
    replay.simulateAds = true;
    auto again = sim::ReplayChecked(replay, result.script);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->rule, "coins");
    EXPECT_EQ(again->message, result.violation->message);
}

TEST(Monkey, TheRealGamePlaysCleanForAShortSeededRun) {
    // With simulated videos, and with the inert provider of a real first start (no video is ever
    // ready, so the monkey sends no video outcomes).
    for (auto [seed, ads] : {std::pair<std::uint64_t, bool>{1, true}, {4, true}, {2, false}}) {
        sim::MonkeyOptions options;
        options.host.seed = seed;
        options.host.date = "2026-01-02T03:04:05Z";
        options.hours = 0.05;
        options.killEvery = 60;
        options.simulateAds = ads;
        options.stopOnTextFaults = false;  // the texts have a test of their own, below
        sim::MonkeyResult result = sim::RunMonkey(options);
        EXPECT_FALSE(result.violation.has_value())
            << "seed " << seed << ": " << result.violation->rule << ": " << result.violation->message;
        EXPECT_GT(result.commands, 100u);
        bool videoOutcomes = false;
        for (const auto& c : result.script) videoOutcomes |= c.value("action", "") == "ad";
        EXPECT_EQ(videoOutcomes, ads) << "seed " << seed;
    }
}

// Scripts the monkey once cut down from real faults, replayed with its checks on a finished
// tutorial at the date of its runs.
struct FoundFault {
    std::uint64_t seed;
    const char* what;
    const char* script;
};

std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) lines.push_back(nlohmann::json::parse(text.substr(from, end - from)));
        from = end + 1;
    }
    return lines;
}

TEST(Monkey, ReproducersOfFixedFaultsPlayClean) {
    const FoundFault faults[] = {
        // A double-production video fills the free cells a second later; the board's self-check
        // freed a cell reserved for a landing minion and the next fill step dropped a second one.
        {105, "two minions in one cell after a double-production video", R"({"cmd":"frames","n":80}
{"at":[64.0,1000.0],"cmd":"down","finger":0}
{"at":[64.0,1000.0],"cmd":"up","finger":0}
{"cmd":"frames","n":17}
{"cmd":"frames","n":171}
{"cmd":"frames","n":19}
{"at":[360.0,460.0],"cmd":"down","finger":0}
{"at":[360.0,460.0],"cmd":"up","finger":0}
{"cmd":"frames","n":143}
{"cmd":"frames","n":83})"},
    };
    for (const FoundFault& fault : faults) {
        sim::HostOptions host;
        host.seed = fault.seed;
        host.date = "2026-01-05T09:00:00Z";
        host.simulateAds = true;
        host.newPlayerTutorial = false;
        auto violation = sim::ReplayChecked(host, Lines(fault.script));
        EXPECT_FALSE(violation.has_value())
            << "seed " << fault.seed << " (" << fault.what << "): " << violation->rule << ": " << violation->message;
    }
}

// A planted panel over the board whose picture is its first control: `revealAfter` taps on it
// show a next button (as the pinata shows its offer after seven taps), and that one the close
// button; with 0 the picture never answers and the panel cannot be left. With `deadClose` the
// close button shows from the start and does nothing.
sim::HostOptions PlantedPanel(int revealAfter, bool deadClose = false) {
    sim::HostOptions o;
    o.seed = 3;
    o.date = "2026-01-02T03:04:05Z";
    o.simulateAds = true;
    o.newPlayerTutorial = false;
    o.afterBuild = [revealAfter, deadClose](engine::Scene& scene) {
        if (!scene.Get<GameManager>()) return;
        engine::Node& panel = scene.Root().AddChild("TrapPanel");
        panel.anchorMin = {0, 0};
        panel.anchorMax = {1, 1};
        panel.panel = true;
        panel.AddImage("panel_dark");
        auto button = [&panel](const char* name, float y) -> engine::Node& {
            engine::Node& b = panel.AddChild(name);
            b.anchoredPosition = {0, y};
            b.sizeDelta = {120, 120};
            b.AddImage("button");
            return b;
        };
        engine::Node& picture = button("Picture", 0);
        engine::Node& next = button("NextButton", -200);
        engine::Node& close = button("CloseButton", -400);
        next.SetActive(false);
        close.SetActive(deadClose);
        close.AddButton().AddListener([&panel, deadClose] {
            if (!deadClose) panel.SetActive(false);
        });
        next.AddButton().AddListener([&close] { close.SetActive(true); });
        auto taps = std::make_shared<int>(0);
        picture.AddButton().AddListener([&next, taps, revealAfter] {
            if (revealAfter > 0 && ++*taps == revealAfter) next.SetActive(true);
        });
    };
    return o;
}

// Only taps on what could close a panel count towards "it cannot be closed": taps that play it
// (the pinata's picture, seven before its offer) and the back key, which nothing in the classic
// game answers, do not. A screen where nothing moves on for minutes whatever is tapped has no way
// out.
TEST(Monkey, APanelIsStuckOnlyWhenWhatCouldCloseItDoesNot) {
    struct Script {
        std::vector<nlohmann::json> lines{{{"cmd", "advance"}, {"seconds", 2}}};
        Script& Tap(float x, float y, int times = 1) {
            for (int i = 0; i < times; ++i) {
                lines.push_back({{"cmd", "down"}, {"finger", 0}, {"at", {x, y}}});
                lines.push_back({{"cmd", "up"}, {"finger", 0}, {"at", {x, y}}});
                lines.push_back({{"cmd", "frames"}, {"n", 50}});
            }
            return *this;
        }
        Script& Back() {
            lines.push_back({{"cmd", "key"}, {"key", "back"}});
            lines.push_back({{"cmd", "frames"}, {"n", 50}});
            return *this;
        }
        Script& Line(nlohmann::json line) {
            lines.push_back(std::move(line));
            return *this;
        }
    };
    // The real pinata, its picture and the back key in turn: fourteen taps of any kind over 17 s
    // before the offer shows, then its Take.
    Script pinata;
    pinata.Line({{"cmd", "dev"}, {"action", "pinata_now"}}).Line({{"cmd", "advance"}, {"seconds", 3}});
    for (int i = 0; i < 7; ++i) pinata.Back().Tap(360, 740);
    pinata.Tap(210, 340).Line({{"cmd", "frames"}, {"n", 80}});
    // Nine taps on the picture, then the next button, then the close button.
    Script answered;
    answered.Tap(360, 640, 9).Tap(360, 440).Tap(360, 240).Line({{"cmd", "frames"}, {"n", 40}});
    // A close button that does nothing, tapped nine times.
    Script deadClose;
    deadClose.Tap(360, 240, 9);
    // A picture that never answers, tapped and backed away from for eight minutes (the weapons
    // landing under the panel move the coins per second on until the board is full).
    Script noWayOut;
    for (int i = 0; i < 190; ++i) noWayOut.Tap(360, 640).Back();

    sim::HostOptions real = PlantedPanel(0);
    real.afterBuild = nullptr;
    const struct {
        const char* what;
        sim::HostOptions host;
        const Script& script;
        const char* rule;  // nullptr: plays clean
    } cases[] = {
        {"the pinata", real, pinata, nullptr},
        {"a panel that answers its seventh tap", PlantedPanel(7), answered, nullptr},
        {"a close button that does nothing", PlantedPanel(0, true), deadClose, "panel_stuck"},
        {"a panel with no way out", PlantedPanel(0), noWayOut, "no_progress"},
    };
    for (const auto& c : cases) {
        auto v = sim::ReplayChecked(c.host, c.script.lines);
        if (!c.rule) {
            EXPECT_FALSE(v.has_value()) << c.what << ": " << v->rule << ": " << v->message;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.what;
        EXPECT_EQ(v->rule, c.rule) << c.what << ": " << v->message;
        EXPECT_NE(v->message.find("TrapPanel"), std::string::npos) << c.what << ": " << v->message;
    }
}

// Planted texts over the main screen: two that overlap, one drawn too small, and overlapping pairs
// under an opaque card and under a panel's window drawn after them, which a player cannot see.
sim::HostOptions PlantedTexts() {
    sim::HostOptions o;
    o.seed = 5;
    o.date = "2026-01-02T03:04:05Z";
    o.newPlayerTutorial = false;
    o.afterBuild = [](engine::Scene& scene) {
        if (!scene.Get<GameManager>()) return;
        auto label = [&scene](const char* name, const char* text, engine::Vec2 at, float size) -> engine::Node& {
            engine::Node& n = scene.Root().AddChild(name);
            n.sizeDelta = {300, 60};
            n.anchoredPosition = at;
            n.AddText(text).color = {1, 1, 1, 1};
            n.text->fontSize = size;
            return n;
        };
        label("HiddenA", "UNDER THE CARD", {0, 300}, 32);
        label("HiddenB", "ALSO UNDER IT", {20, 310}, 32);
        engine::Node& card = scene.Root().AddChild("Card");
        card.sizeDelta = {400, 120};
        card.anchoredPosition = {0, 300};
        card.AddImage().color = {0.2f, 0.2f, 0.3f, 1};  // a plain opaque fill
        // And a pair under a panel's window picture (rounded, its body opaque).
        label("HiddenC", "UNDER THE WINDOW", {0, 520}, 32);
        label("HiddenD", "ALSO UNDER IT", {20, 530}, 32);
        engine::Node& window = scene.Root().AddChild("Window");
        window.sizeDelta = {500, 240};
        window.anchoredPosition = {0, 520};
        window.AddImage("panel_window");
        label("TrapA", "FIRST LABEL", {0, -100}, 32);
        label("TrapB", "SECOND LABEL", {30, -110}, 32);
        // Designed at a good size but left scaled down to 60 %: drawn at 18 units.
        label("TrapSmall", "TINY", {0, -300}, 30).localScale = {0.6f, 0.6f};
    };
    return o;
}

TEST(Monkey, FindsTextsOverEachOtherAndTooSmallButNotThoseUnderACard) {
    const std::vector<nlohmann::json> script{{{"cmd", "frames"}, {"n", 200}}};
    std::vector<std::string> planted;
    for (const sim::Violation& v : sim::TextFaultsOf(PlantedTexts(), script))
        if (v.message.find("Trap") != std::string::npos || v.message.find("Hidden") != std::string::npos)
            planted.push_back(v.rule + " " + v.message);
    ASSERT_EQ(planted.size(), 2u) << ::testing::PrintToString(planted);
    EXPECT_NE(planted[0].find("text_overlap"), std::string::npos) << planted[0];
    EXPECT_NE(planted[0].find("Canvas/TrapA and Canvas/TrapB"), std::string::npos) << planted[0];
    EXPECT_NE(planted[1].find("text_undersized"), std::string::npos) << planted[1];
    EXPECT_NE(planted[1].find("Canvas/TrapSmall"), std::string::npos) << planted[1];
    // As a violation the first one stops a checked replay.
    auto v = sim::ReplayChecked(PlantedTexts(), script);
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->rule == "text_overlap" || v->rule == "text_undersized") << v->rule << ": " << v->message;
}

// Long seeded runs over every screen the monkey reaches (a new player's tutorial first, as the
// monkey tool plays by default, with the configuration download): each text a player sees stays
// clear of the others and at or above the least size, on a phone and a tablet, and in the simple
// version. Every fault found is listed with its game, seed, screen and nodes.
TEST(Monkey, TheTextsOfLongSeededRunsNeitherOverlapNorShrinkTooFar) {
    const std::filesystem::path simple =
        std::filesystem::temp_directory_path() / ("mw-monkey-simple-" + std::to_string(::getpid()) + ".json");
    std::ofstream(simple) << R"({"DefaultValues": {"simple_version_enabled": "true"}})";
    struct Game {
        const char* name;
        const char* device;
        std::string config;
        std::uint64_t firstSeed, lastSeed;
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers look for memory faults, not layouts: one seed of each game is enough
    // there, and the optimised build plays them all.
    constexpr std::uint64_t kSeeds = 1;
#else
    constexpr std::uint64_t kSeeds = 6;
#endif
    const Game games[] = {{"phone", "phone", "", 207, 207 + kSeeds - 1},
                          {"tablet", "tablet", "", 207, 207 + kSeeds - 1},
                          {"simple version", "phone", simple.string(), 401, 401}};
    std::vector<std::string> found;
    for (const Game& game : games) {
        for (std::uint64_t seed = game.firstSeed; seed <= game.lastSeed; ++seed) {
            sim::MonkeyOptions options;
            options.host.seed = seed;
            options.host.device = game.device;
            options.host.configFile = game.config;
            options.host.date = "2026-01-05T09:00:00Z";
            options.host.newPlayerTutorial = true;
            options.host.downloadConfig = true;  // the shipped configuration, as a player's game starts
            options.hours = 0.5;
            options.stopOnTextFaults = false;
            sim::MonkeyResult result = sim::RunMonkey(options);
            for (const sim::Violation& v : result.textFaults)
                found.push_back(std::string(game.name) + " seed " + std::to_string(seed) + ", command " +
                                std::to_string(v.command + 1) + ": " + v.rule + " " + v.message);
        }
    }
    std::filesystem::remove(simple);
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " text faults:" << list;
}

}  // namespace
