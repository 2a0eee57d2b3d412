/*
 * Parses the command line, then either returns the status of a tool registered on the same parser
 * or plays a script on a headless host, with standard output handed to the runner. The parser
 * writes the options into local variables, which are completed by hand before the host is built
 * from them. Bad input of any kind ends with status 2, other exceptions from the run with 1.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"
#include "Tools.hpp"
#include "platform/AssetsFolder.hpp"

namespace {

// A run without --data-dir plays on a throw-away folder, never on the player's own save.
std::filesystem::path MakeTemporaryDataDir() {
    // Two random draws joined in the name make it unlikely that runs side by side share a folder.
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("mergeworks-sim-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Mergeworks without a window: scripted play, bots and state dumps."};
    // Naming no subcommand passes the parser, so that case is caught after the parse, with its own
    // message.
    app.require_subcommand(0, 1);
    app.footer(sim::ScriptHelp());

    // The options added below hold references to these variables: they must outlive the parse, and
    // hold the user's values only after it.
    sim::HostOptions options;
    std::string script;
    std::string device = "phone";
    std::string date;
    auto* run = app.add_subcommand("run", "Execute a script of JSON lines (- for standard input)");
    run->add_option("--seed", options.seed, "Seed of the game's random source")->default_val(1);
    run->add_option("--data-dir", options.dataDir, "Folder of the save (default: a new temporary one)");
    run->add_option("--date", date, "Wall clock at start, ISO-8601 (default: now)");
    run->add_option("--device", device, "phone or tablet")
        ->check(CLI::IsMember({"phone", "tablet"}));
    run->add_flag("--simulate-ads", options.simulateAds,
                  "Simulated rewarded videos: always ready, each ends on the next frame (see the ad action)");
    run->add_option("--service-url", options.serviceUrl,
                    "NFT service root to use, e.g. http://127.0.0.1:8470 (default: a local service started "
                    "in-process, its store in the data folder)");
    run->add_option("--scene", options.scene, "Scene to start in: First, Main, Main_SimpleVersion or nft");
    run->add_option("--assets-dir", options.assetsDir,
                    "Folder of tuning.json, settings and localisation (default: " +
                        platform::DefaultAssetsFolder() + ")")
        ->check(CLI::ExistingDirectory);
    run->add_option("--config", options.configFile,
                    "Configuration document ({\"DefaultValues\": {...}, \"ABTests\": [...]}) applied at every game start")
        ->check(CLI::ExistingFile);
    bool skipTutorial = false;
    run->add_flag("--skip-tutorial", skipTutorial,
                  "A new save starts as a player who has finished the tutorial (QA scripts of later features)");
    run->add_option("--config-url", options.configUrl,
                    "Address of the configuration document downloaded at every game start (default: the local "
                    "service's /config.json, or the address in assets/remote-config-settings.json with --service-url)");
    run->add_option("SCRIPT", script, "Script file, or - for standard input")->required();

    // Built before the parse, so that its subcommands are known when the arguments are read.
    sim::Tools tools(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help answers 0; a bad command line is bad input like a bad script line.
        int code = app.exit(e);
        // CLI11 has a different nonzero code for each kind of error; they all become 2 here.
        return code == 0 ? 0 : 2;
    }
    // The test is on the optional, not the number, so a tool that returns 0 also ends the program
    // here.
    if (auto status = tools.RunParsed()) return *status;
    if (!run->parsed()) {
        std::fprintf(stderr, "mergeworks-sim: name a subcommand, e.g. mergeworks-sim run script.jsonl\n\n%s",
                     app.help().c_str());
        return 2;
    }

    options.device = device;
    if (!date.empty()) options.date = date;
    options.newPlayerTutorial = !skipTutorial;
    options.downloadConfig = true;
    // Noted before the next line fills dataDir; afterwards a temporary folder would look like one
    // the user named.
    bool temporary = options.dataDir.empty();
    if (temporary) options.dataDir = MakeTemporaryDataDir().string();

    int status = 0;
    try {
        // Declared outside the branch because the stream pointer refers to it until Run returns.
        std::ifstream file;
        std::istream* in = &std::cin;
        if (script != "-") {
            file.open(script);
            if (!file) {
                std::fprintf(stderr, "mergeworks-sim: cannot open script %s\n", script.c_str());
                return 2;
            }
            in = &file;
        }
        // Host and runner are local to this block, so both are destroyed before the temporary
        // folder is removed.
        sim::HeadlessHost host(options);
        sim::ScriptRunner runner(host, std::cout);
        runner.Run(*in);
    } catch (const sim::ScriptError& e) {
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        status = 2;
    } catch (const sim::HostInputError& e) {
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        status = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        status = 1;
    }
    if (temporary) {
        // With an error code, a failed removal neither throws nor changes the exit status.
        std::error_code ec;
        std::filesystem::remove_all(options.dataDir, ec);
    }
    return status;
}
