#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessHost.hpp"
#include "bot/Stats.hpp"

namespace sim {

// A configuration to play: a document ("A.json"), one cohort of a document ("A.json@B", the
// player stored in cohort B as the remote configuration does; "A.json@reference" for the
// reference group), or a cohort of the shipped document ("@B"). Nothing: the game's own values.
struct ConfigChoice {
    std::string name;    // as given on the command line
    std::string file;    // "" for the game's own values
    std::string cohort;  // "" for a new player assigned as the game assigns one
};
// Refuses a file that does not exist or a cohort the document does not list.
ConfigChoice ParseConfigSpec(const std::string& text, const std::string& shippedDocument);
// The commands that store the player in the choice's cohort and start the game again with it
// (none without a cohort), as the remote configuration stores an assigned player.
std::vector<nlohmann::json> CohortCommands(const ConfigChoice& choice);
// The configuration document that ships with the game, in the assets folder ("" when none).
std::string ShippedConfigDocument(const std::string& assetsDir);

// One game: a fresh temporary save, the policy playing through the screen, its timeline.
struct GameSetup {
    HostOptions host;  // seed, date, device, ads; the data folder is made and removed here
    ConfigChoice config;
    std::string policy = "greedy";
    bot::Options options;
    bot::PlayOptions play;
    std::function<void(const std::string&)> notes;  // what the policy notes when it is stuck
};
bot::Run PlayGame(const GameSetup& setup, const std::function<void(const bot::Sample&)>& onSample = {});

struct BatchOptions {
    GameSetup game;                   // host.seed is the first seed; run r plays seed + r
    std::vector<ConfigChoice> configs;  // at least one
    int runs = 100;
    int threads = 0;                  // 0: every core
    int shardIndex = 0, shardCount = 1;  // this process plays the jobs j with j % count == index
    bool progress = false;            // a progress bar on standard error
};
bot::BatchSettings SettingsOf(const BatchOptions& options);
// Plays the batch's games (this shard's) over the threads, one host per game, and answers the
// runs in job order. A game that fails stops the batch with its configuration and seed.
std::vector<bot::Run> PlayBatch(const BatchOptions& options);

// Writes balance.json, timeline.csv, milestones.csv and comparison.csv into `folder`.
void WriteSummary(const std::string& folder, const nlohmann::json& summary);

}  // namespace sim
