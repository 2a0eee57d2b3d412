#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"

// Plays a script on a running host and answers every dump it printed.
inline std::vector<nlohmann::json> PlayScript(sim::HeadlessHost& host, const std::string& script) {
    std::stringstream in(script), out;
    sim::ScriptRunner(host, out).Run(in);
    std::vector<nlohmann::json> dumps;
    std::string line;
    while (std::getline(out, line)) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// A headless game on a data folder of its own (per process and test), started on a fixed date;
// Run plays a script and answers its dumps.
struct ScriptFixture : ::testing::Test {
    std::filesystem::path dir;

    ScriptFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-script-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScriptFixture() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(const std::string& script, bool simulateAds = true) {
        sim::HostOptions options;
        options.simulateAds = simulateAds;
        return Run(script, options);
    }
    // With options of the test's own (a scene, a configuration file); the data folder and the
    // date are the fixture's.
    std::vector<nlohmann::json> Run(const std::string& script, sim::HostOptions options) {
        options.dataDir = dir.string();
        options.date = "2026-01-02T03:04:05Z";
        sim::HeadlessHost host(options);
        return PlayScript(host, script);
    }
    // The shipped game's branch: no video is ever ready.
    std::vector<nlohmann::json> RunWithoutAds(const std::string& script) { return Run(script, false); }
};
