/*
 * Turns the command line into DesktopOptions and runs the host with them. Defaults are set first,
 * CLI11 then overwrites and checks them, and the window size and seed are worked out from what was
 * given. The configuration document and the script are read before the host is built, so a mistake
 * in either ends the program before a window opens. Exit status 2 stands for a bad configuration
 * or script, 1 for other exceptions.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "DesktopHost.hpp"
#include "persistence/ConfigFile.hpp"
#include "platform/AssetsFolder.hpp"
#include "scenes/DevTools.hpp"

namespace {

// The player's save lives in the XDG data folder unless --data-dir names another.
std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable the save goes to a
    // folder under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mergeworks";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mergeworks";
    return ".mergeworks";
}

constexpr const char* kSizeRule = "a width, or WIDTHxHEIGHT, each from 180 to 4000";

// "450" (the height follows 9:16) or "768x1024".
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    auto number = [](const std::string& part) -> std::optional<int> {
        // Four digits at most keep stoi from overflowing, and the digit check refuses the signs
        // and leading spaces that stoi would accept.
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        int v = std::stoi(part);
        if (v < 180 || v > 4000) return std::nullopt;
        return v;
    };
    const auto x = text.find('x');
    // Without an "x" the position is npos, and substr then gives the whole text.
    auto w = number(text.substr(0, x));
    if (!w) return std::nullopt;
    // Multiplied before dividing, since 16 / 9 alone would be 1 in integers: 450 gives 800, and
    // 500 gives 888 with the fraction dropped.
    if (x == std::string::npos) return std::pair{*w, *w * 16 / 9};
    // A second "x" is left in this part and refused there, as in "768x1024x2".
    auto h = number(text.substr(x + 1));
    if (!h) return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so option parsing and set-up count towards the time to the first
    // frame.
    const auto launched = std::chrono::steady_clock::now();
    CLI::App app{"Mergeworks: drag two minions of one level together to merge them."};
    std::string footer = "\n";
    footer += desktop::DevScript::Help();
    // Listed by hand because the host handles timescale itself; the loop below adds the actions
    // from the table.
    footer += "\nDeveloper actions:\n      timescale  value: sets the game's time scale\n";
    for (const auto& action : scenes::GameDevActions()) footer += "      " + action.name + "  " + action.help + "\n";
    app.footer(footer);

    desktop::DesktopOptions options;
    // Set before the options are declared, because capture_default_str copies the current value
    // into the help text.
    options.dataDir = DefaultDataDir();
    options.assetsDir = platform::DefaultAssetsFolder();
    // Optional, so that an explicit --seed 0 differs from no seed at all.
    std::optional<std::uint64_t> seed;
    std::string script;
    app.add_option("--data-dir", options.dataDir, "Folder of the save")->capture_default_str();
    app.add_option("--assets-dir", options.assetsDir, "Folder of tuning.json, settings and localisation")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_flag("--simulate-ads", options.simulateAds, "Report rewarded videos as ready and complete them");
    app.add_option("--seed", seed, "Seed of the game's random source (default: a new one each run)");
    app.add_option("--device", options.device, "phone or tablet")
        ->check(CLI::IsMember({"phone", "tablet"}))
        ->capture_default_str();
    std::string size;
    app.add_option("--size", size,
                   "Window width (the height follows the portrait 9:16 shape), or WIDTHxHEIGHT, e.g. 768x1024 "
                   "for a tablet's 3:4: a window wider than 9:16 widens the screen up to 3:4")
        ->check([](const std::string& text) { return ParseSize(text) ? std::string() : std::string(kSizeRule); });
    auto* shot = app.add_option("--screenshot", options.screenshot, "Write a PNG of the window, then quit");
    app.add_option("--after", options.after, "Seconds of play before the screenshot")
        ->needs(shot)
        ->check(CLI::Range(0.0, 86400.0))
        ->capture_default_str();
    app.add_option("--service-url", options.serviceUrl,
                   "NFT service root, e.g. http://127.0.0.1:8470 (default: a local service started in-process)");
    app.add_option("--state-file", options.stateFile, "Write the game's state as JSON on quit (and on dump)");
    app.add_option("--config", options.configFile,
                   "Configuration document ({\"DefaultValues\": {...}}) applied at every game start")
        ->check(CLI::ExistingFile);
    app.add_flag("--skip-tutorial", options.skipTutorial, "A new save starts as a player who has finished the tutorial");
    app.add_option("--config-url", options.configUrl,
                   "Address of the configuration document downloaded at every game start (default: the local "
                   "service's /config.json, or the address in assets/remote-config-settings.json with --service-url)");
    app.add_option("--analytics-url", options.analyticsUrl,
                   "Address of the analytics collector the game posts its events to (default: the local "
                   "service's /analytics/events)");
    app.add_option("--dev-script", script, "Run developer commands while playing (see below)")
        ->check(CLI::ExistingFile);
    // Returns from main here for --help and for arguments that fail a check.
    CLI11_PARSE(app, argc, argv);

    options.launched = launched;
    // A size that was given has already passed the same ParseSize as a check, so the else branch
    // serves the default width: 450 gives a height of 800.
    if (auto parsed = size.empty() ? std::nullopt : ParseSize(size)) {
        options.width = parsed->first;
        options.height = parsed->second;
    } else {
        options.height = options.width * 16 / 9;
    }
    // Mixing in random_device keeps two runs from sharing a seed merely because their clocks read
    // alike.
    options.seed = seed ? *seed
                        : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              std::random_device{}();
    try {
        if (!options.configFile.empty()) options.configDocument = ReadConfigFile(options.configFile);
        if (!script.empty()) {
            std::ifstream in(script);
            if (!in) {
                std::fprintf(stderr, "mergeworks: cannot open %s\n", script.c_str());
                return 2;
            }
            options.script = desktop::DevScript::Parse(in);
        }
        desktop::DesktopHost host(std::move(options));
        return host.Run();
    } catch (const ConfigFileError& e) {
        std::fprintf(stderr, "mergeworks: %s\n", e.what());
        return 2;
    } catch (const desktop::DevScriptError& e) {
        std::fprintf(stderr, "mergeworks: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Such as a window SDL cannot open. This handler must stay last: DevScriptError is a
        // std::exception too and would otherwise end with status 1.
        std::fprintf(stderr, "mergeworks: %s\n", e.what());
        return 1;
    }
}
