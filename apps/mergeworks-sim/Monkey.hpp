#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessHost.hpp"

namespace sim {

// What the monkey found wrong: which rule broke, how, and after which command of its script.
struct Violation {
    std::string rule;     // "coins", "gems", "coins_per_second", "cell", "error_logged", "exception",
                          // "panel_stuck", "no_progress", "save_after_kill", "text_overlap",
                          // "text_undersized"
    std::string message;
    std::size_t command = 0;  // index in the script of the command after which it was seen
};

struct MonkeyOptions {
    HostOptions host;          // seed, date, device, config (its simulateAds is not read)
    bool simulateAds = true;   // videos end every way; off: the inert provider, no video ever ready
    std::vector<nlohmann::json> start;  // commands played first and kept in the script (a cohort)
    double hours = 0.1;        // of play per seed
    double killEvery = 600;    // seconds of play between kill checks of the save (0: only at the end)
    double shrinkSeconds = 60; // wall-clock budget to cut a failing script down
    // Two visible texts drawn over each other, or a text below the least size, for 1.5 s on end:
    // a violation that stops the run like the others, or (false) listed in the result's
    // textFaults while play goes on, so that one run finds them all.
    bool stopOnTextFaults = true;
};

// Plays one seed with random fingers and host events, checking the game after every frame.
// Answers the first violation and the script that led to it (every command since the start).
struct MonkeyResult {
    std::optional<Violation> violation;
    std::vector<nlohmann::json> script;
    double seconds = 0;  // of play
    std::size_t commands = 0;
    std::vector<Violation> textFaults;  // with stopOnTextFaults off: each fault once, as first seen
};
MonkeyResult RunMonkey(const MonkeyOptions& options);

// Runs a script with the monkey's checks after every frame; the first violation, if any.
std::optional<Violation> ReplayChecked(const HostOptions& host, const std::vector<nlohmann::json>& script,
                                       double killEvery = 0);
// The text faults a script meets (each once, as first seen), its other rules not checked.
std::vector<Violation> TextFaultsOf(const HostOptions& host, const std::vector<nlohmann::json>& script);

// The fewest commands (found by cutting chunks away while the same rule still breaks) within the
// time budget; the cut script still ends in the same kind of violation.
std::vector<nlohmann::json> ShrinkScript(const HostOptions& host, std::vector<nlohmann::json> script,
                                         const std::string& rule, double budgetSeconds);

// Reads and writes scripts of JSON lines.
std::vector<nlohmann::json> ReadScript(const std::string& path);
void WriteScript(const std::string& path, const std::vector<nlohmann::json>& script);

}  // namespace sim
