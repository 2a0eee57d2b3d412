// orlo-emulator: the local blockchain service, price API and time server for the NFT layer.

#include "Emulator.hpp"
#include "EmulatorImpl.hpp"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace {

// Set by the signal handler and polled by the loop at the end of main; atomic because the handler
// can interrupt that loop at any point.
std::atomic<bool> stopRequested{false};

// Does no more than set the flag, since stream output and a server shutdown are not permitted
// inside a signal handler; main does both once its loop ends.
void OnSignal(int) { stopRequested = true; }

// Fallbacks for options missing from the command line. The port stays 0 when baseUrl names none,
// which then asks for any free port.
struct ServiceSettings {
    std::string tenantId;
    std::string apiKey;
    int port = 0;
};

// The client's settings file: assets/nft-service.json of the source tree.
std::filesystem::path FindSettings(const char* argv0) {
    // Order is priority: the environment variable, the working directory, then the executable's
    // directory and its parents. The first regular file wins.
    std::vector<std::filesystem::path> candidates;
    if (const char* source = std::getenv("MW_SOURCE_DIR")) {
        candidates.emplace_back(std::filesystem::path(source) / "assets/nft-service.json");
    }
    candidates.emplace_back("assets/nft-service.json");
    std::error_code ec;
    // Sets ec instead of throwing when argv0 names no existing path, as after a start by bare name
    // through PATH; the walk up the parents is then skipped.
    auto exe = std::filesystem::canonical(argv0, ec);
    if (!ec) {
        // For /src/build/bin/orlo-emulator this tries /src/build/bin, /src/build and /src, and
        // ends before the root directory.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            candidates.emplace_back(dir / "assets/nft-service.json");
        }
    }
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    // An empty path is not an error: main goes on and needs the tenant id and key from the
    // options.
    return {};
}

bool ReadSettings(const std::filesystem::path& path, ServiceSettings& settings, std::string& error) {
    std::ifstream in(path);
    // With exceptions off, malformed text gives a discarded value. A file that cannot be opened
    // reads as empty input and ends in the same error.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = path.string() + " is not a JSON object";
        return false;
    }
    settings.tenantId = document.value("tenantId", "");
    settings.apiKey = document.value("apiKey", "");
    std::smatch match;
    const std::string baseUrl = document.value("baseUrl", "");
    // The port must be written out: a baseUrl with localhost:8080/api gives 8080, one with
    // localhost/api leaves 0. At most five digits are taken, which keeps std::stoi within int.
    if (std::regex_search(baseUrl, match, std::regex(R"(^https?://[^/]+:(\d{1,5})(/|$))"))) {
        settings.port = std::stoi(match[1].str());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"orlo-emulator: a local stand-in for the Orlo blockchain service, the crypto price API and the "
                 "time server used by the Mergeworks NFT layer."};
    std::string settingsPath;
    std::string host = "127.0.0.1";
    // Negative stands for "not given", because 0 is a valid request for any free port.
    int port = -1;
    std::string db = ":memory:";
    bool seed = true;
    int seedTraders = 0;
    std::int64_t newPlayerBalanceWei = 0;
    std::string tenantId;
    std::string apiKey;
    int threads = orlo::kServiceThreads;
    bool quiet = false;
    std::vector<std::string> allowOrigins;
    std::string configFile;
    app.add_option("--settings", settingsPath,
                   "the client's settings file (default: assets/nft-service.json of the source tree); "
                   "gives the tenant id, the API key and the port of baseUrl");
    app.add_option("--host", host, "address to bind (default 127.0.0.1; anything else exposes the emulator)");
    app.add_option("--port", port, "port to bind (default: the port of baseUrl in the settings, 0 = any free port)");
    app.add_option("--db", db, "SQLite file of the emulator's state (default :memory:, lost on exit)");
    app.add_flag("--seed-projects,!--no-seed-projects", seed,
                 "add three demo collections when the store has none (default on)");
    app.add_option("--tenant-id", tenantId, "tenant id to accept (default: tenantId of the settings)");
    // The option beats the environment variable, and both beat the settings file.
    app.add_option("--api-key", apiKey, "tenant API key to accept (default: apiKey of the settings)")
        ->envname("ORLO_API_KEY");
    app.add_option("--threads", threads,
                   "request worker threads; each open connection holds one until it has been idle for 1 s (default " +
                       std::to_string(orlo::kServiceThreads) + ")")
        ->check(CLI::Range(1, 512));
    app.add_option("--allow-origin", allowOrigins,
                   "a web page's origin (scheme://host:port) whose scripts may call the emulator; answered "
                   "with CORS headers for that origin (repeatable)");
    app.add_option("--seed-traders", seedTraders, "players with open sell orders, added once to an empty market")
        ->check(CLI::Range(0, 100));
    app.add_option("--new-wallet-wei", newPlayerBalanceWei, "test balance of every new wallet, in wei")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{1'000'000'000'000'000'000}));
    app.add_option("--config-file", configFile,
                   "a JSON file served at /config.json: the game's remote configuration document "
                   "(e.g. assets/remote-config.json)")
        ->check(CLI::ExistingFile);
    app.add_flag("--quiet", quiet, "do not print a line per request");
    app.footer(std::string("\nEndpoints:\n") + orlo::EndpointHelp());
    // Returns from main itself on a bad argument or --help, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    ServiceSettings settings;
    const std::filesystem::path found = settingsPath.empty() ? FindSettings(argv[0]) : std::filesystem::path(settingsPath);
    if (!found.empty()) {
        std::string error;
        if (!ReadSettings(found, settings, error)) {
            std::cerr << "orlo-emulator: " << error << "\n";
            return 2;
        }
    } else if (!settingsPath.empty()) {
        std::cerr << "orlo-emulator: cannot read " << settingsPath << "\n";
        return 2;
    }

    orlo::EmulatorOptions options;
    options.host = host;
    // An explicit --port 0 stays 0 even if the settings say 8080; without --port, 8080 is used.
    options.port = port >= 0 ? port : settings.port;
    options.dbPath = db;
    options.seedProjects = seed;
    options.seedTraders = seedTraders;
    options.newPlayerBalanceWei = newPlayerBalanceWei;
    options.tenantId = tenantId.empty() ? settings.tenantId : tenantId;
    options.apiKey = apiKey.empty() ? settings.apiKey : apiKey;
    options.threads = threads;
    options.allowOrigins = allowOrigins;
    options.configFile = configFile;
    if (!quiet) {
        options.log = [](const std::string& line) { std::cout << line << std::endl; };
    }
    // Checked after merging, so the id may come from one source and the key from another. Exit
    // status 2 marks bad configuration, 1 a failed start.
    if (options.tenantId.empty() || options.apiKey.empty()) {
        std::cerr << "orlo-emulator: no tenant id or API key: pass --tenant-id and --api-key, or a settings file "
                     "with tenantId and apiKey (assets/nft-service.json)\n";
        return 2;
    }

    orlo::Emulator emulator(options);
    std::string error;
    if (!emulator.Start(&error)) {
        std::cerr << "orlo-emulator: " << error << "\n";
        return 1;
    }
    // Installed once Start has succeeded, so an interrupt during startup is not turned into a flag
    // that nothing polls yet.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "orlo-emulator listening on " << emulator.BaseUrl() << " (service at " << emulator.ApiUrl()
              << ", tenant " << options.tenantId << ")" << std::endl;
    // The flag is read every 100 ms, so shutdown begins at most about that long after a signal.
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    emulator.Stop();
    std::cout << "orlo-emulator stopped" << std::endl;
    return 0;
}
