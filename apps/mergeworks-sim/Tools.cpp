/*
 * Adds four subcommands to the command line: one bot game, a batch of games, the merging of batch
 * shards, and random play that looks for broken rules. The constructor binds the options to one
 * shared State, the caller then parses, and RunParsed runs the subcommand that was given and
 * answers its exit status. The State methods turn the raw flag values into option structs and hand
 * them to the players, which return runs or violations to be written out. Results and reports go
 * to standard output or files, while the bot and balance notes go to standard error.
 */
#include "Tools.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "Balance.hpp"
#include "Monkey.hpp"
#include "platform/AssetsFolder.hpp"

namespace sim {

namespace {

constexpr const char* kDefaultDate = "2026-01-05T09:00:00Z";

// "key=value" pairs into policy options.
bot::Options ParseOptions(const std::vector<std::string>& pairs) {
    // Splits at the first '='. For "prestige_parts=8" that is index 14 of 16 characters, so one
    // character is left for the number and stod must use exactly one.
    bot::Options options;
    for (const std::string& pair : pairs) {
        auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) throw HostError("--opt wants KEY=NUMBER, not " + pair);
        try {
            std::size_t used = 0;
            double value = std::stod(pair.substr(eq + 1), &used);
            // stod stops quietly at the first character it cannot use, so "8x" would pass as 8
            // without this comparison.
            if (used != pair.size() - eq - 1) throw std::invalid_argument(pair);
            options[pair.substr(0, eq)] = value;
        } catch (const std::logic_error&) {
            // logic_error is the common base of invalid_argument, for text that is no number, and
            // out_of_range, for one too large for a double. An empty value such as "key=" ends
            // here too.
            throw HostError("--opt wants KEY=NUMBER, not " + pair);
        }
    }
    return options;
}

// Builds the --policy help from the policies' own defaults, one line for each policy, so the text
// follows when a default changes.
std::string PolicyHelp() {
    std::string text = "Policy: ";
    for (const auto& name : bot::PolicyNames()) {
        text += "\n  " + name + ":";
        for (const auto& [key, value] : bot::DefaultOptions(name)) {
            std::ostringstream v;
            // A stream prints 8 as "8", where std::to_string would give "8.000000".
            v << value;
            text += " " + key + "=" + v.str();
        }
    }
    return text;
}

}  // namespace

// Holds the values that the parser writes through references, so it must stay at one address from
// the constructor until the run. The subcommands share fields: --hours of bot, balance and monkey
// is the same variable, and so is --config of bot and monkey. A changed field therefore has to be
// checked against each of them.
struct Tools::State {
    CLI::App* bot = nullptr;
    CLI::App* balance = nullptr;
    CLI::App* merge = nullptr;
    CLI::App* monkey = nullptr;

    HostOptions host;
    std::string date = kDefaultDate;
    std::string device = "phone";
    std::string policy = "greedy";
    std::vector<std::string> opts;
    double hours = 1;
    double sample = 60;
    std::string config;
    std::vector<std::string> configs;
    int runs = 100;
    int threads = 0;
    std::string shard;
    std::string out = "balance-out";
    std::vector<std::string> inputs;
    int seeds = 10;
    double killEvery = 600;
    double shrink = 60;
    std::string reproDir = ".";
    std::string replay;
    bool skipTutorial = false;
    bool noLocalService = false;    // bot: off on request
    bool withLocalService = false;  // balance: off unless asked for
    bool noAds = false;             // monkey: the inert video provider on request
    bool listTextFaults = false;    // monkey: list text faults and play on instead of stopping

    void HostFlags(CLI::App* sub, bool ads) {
        sub->add_option("--seed", host.seed, "Seed of the game (balance, monkey: the first seed)")->default_val(1);
        sub->add_option("--date", date, "Wall clock at start, ISO-8601")->default_val(kDefaultDate);
        sub->add_option("--device", device, "phone or tablet")->check(CLI::IsMember({"phone", "tablet"}));
        // The monkey passes false: its videos are on unless its own --no-simulate-ads is given.
        if (ads)
            sub->add_flag("--simulate-ads", host.simulateAds, "Simulated rewarded videos (the bot watches those offered)");
        sub->add_option("--assets-dir", host.assetsDir, "Folder of tuning.json, settings and localisation")
            ->check(CLI::ExistingDirectory);
        sub->add_flag("--skip-tutorial", skipTutorial, "Start as a player who has finished the tutorial");
    }
    void PolicyFlags(CLI::App* sub) {
        sub->add_option("--policy", policy, PolicyHelp())->default_val("greedy");
        sub->add_option("--opt", opts, "A policy option, KEY=NUMBER (repeatable), e.g. --opt prestige_parts=8");
        sub->add_option("--hours", hours, "Hours of play per game")->default_val(1)->check(CLI::Range(0.0, 1000.0));
        sub->add_option("--sample", sample, "Seconds between timeline points")->default_val(60)->check(CLI::Range(1.0, 86400.0));
    }

    // Builds a fresh copy on each call, so a caller may change its own without touching the parsed
    // flags. Date and device are kept apart from `host` while parsing and join it here.
    HostOptions Host() const {
        HostOptions h = host;
        h.date = date;
        h.device = device;
        if (h.assetsDir.empty()) h.assetsDir = platform::DefaultAssetsFolder();
        // As the game starts for a player: the tutorial for a new save, the configuration download.
        h.newPlayerTutorial = !skipTutorial;
        h.downloadConfig = true;
        return h;
    }

    // Never answers an empty list, which is what lets callers take front(). The order given is
    // kept, and balance uses the first as the baseline.
    std::vector<ConfigChoice> Configs(const std::vector<std::string>& given) const {
        // Read once from the same assets folder the games will use, then shared by the specs,
        // since one like @COHORT refers to the shipped document.
        std::string shipped = ShippedConfigDocument(Host().assetsDir);
        std::vector<ConfigChoice> specs;
        for (const auto& c : given) specs.push_back(ParseConfigSpec(c, shipped));
        if (specs.empty()) specs.push_back(ConfigChoice{"default", "", ""});
        return specs;
    }

    // A game without the local NFT service and with its preferences in memory: the classic game
    // the bots play needs neither, and each game then costs no sockets, threads or files of its own.
    static void Lean(HostOptions& h) {
        h.localService = false;
        h.memoryPrefs = true;
    }

    // Samples go to standard output and notes to standard error, so the output stays pure JSON
    // lines.
    int RunBot() {
        GameSetup setup;
        setup.host = Host();
        if (noLocalService) Lean(setup.host);
        setup.config = Configs(config.empty() ? std::vector<std::string>{} : std::vector<std::string>{config}).front();
        setup.policy = policy;
        setup.options = ParseOptions(opts);
        setup.play = {hours, sample};
        setup.notes = [](const std::string& note) { std::fprintf(stderr, "mergeworks-sim: %s\n", note.c_str()); };
        // Flushed after each sample, so a reader at the other end of a pipe can follow the game
        // while it runs.
        PlayGame(setup, [](const bot::Sample& s) { std::cout << s.ToJson().dump() << '\n' << std::flush; });
        return 0;
    }

    // Turns the flags into a batch. The configurations go into `configs`, one set of games for
    // each, and not into the single game's setup.
    BatchOptions Batch() const {
        BatchOptions b;
        b.game.host = Host();
        if (!withLocalService) Lean(b.game.host);
        b.game.policy = policy;
        b.game.options = ParseOptions(opts);
        b.game.play = {hours, sample};
        b.configs = Configs(configs);
        b.runs = runs;
        b.threads = threads;
        b.progress = true;
        if (!shard.empty()) {
            auto slash = shard.find('/');
            int i = 0, n = 0;
            try {
                // Without a slash both calls read the whole text, because npos + 1 is 0. "3" would
                // then give 3 of 3 and pass the range test, which is why the missing slash is
                // tested separately below.
                i = std::stoi(shard.substr(0, slash));
                n = std::stoi(shard.substr(slash + 1));
            } catch (const std::logic_error&) {
                // An n of 0 fails the test below, so text that is no number gets the same message
                // as a part out of range.
                n = 0;
            }
            if (slash == std::string::npos || n < 1 || i < 1 || i > n)
                throw HostError("--shard wants I/N with 1 <= I <= N, not " + shard);
            // Parts count from 1 on the command line and from 0 inside: "2/4" becomes index 1 of
            // 4.
            b.shardIndex = i - 1;
            b.shardCount = n;
        }
        return b;
    }

    // Which games went a minute or more without progress: a line on standard error, so a designer
    // can play one again with `bot` and read what its policy saw.
    static void ReportStalls(const std::vector<bot::Run>& runs) {
        std::string which;
        int stalled = 0;
        for (const bot::Run& r : runs) {
            // Only the last point of a timeline is looked at. The empty test must come first, as
            // back() on an empty vector is undefined.
            if (r.timeline.empty() || !(r.timeline.back().values[bot::kStalls] > 0)) continue;
            // Names the first eight games and counts the rest: with 11 stalled the line says 11,
            // lists eight and ends in ", ...".
            if (++stalled <= 8) which += (which.empty() ? "" : ", ") + r.config + " seed " + std::to_string(r.seed);
        }
        if (stalled == 0) return;
        std::fprintf(stderr, "mergeworks-sim: %d of %zu games stalled (%s%s); `bot --seed S` shows what the policy saw\n",
                     stalled, runs.size(), which.c_str(), stalled > 8 ? ", ..." : "");
    }

    // Plays the batch and then takes one of two ways out. One part of several writes just its raw
    // runs for balance-merge; a whole batch, which includes "1/1", writes the runs and the
    // summary.
    int RunBalance() {
        BatchOptions b = Batch();
        auto settings = SettingsOf(b);
        auto runsPlayed = PlayBatch(b);
        ReportStalls(runsPlayed);
        if (b.shardCount > 1) {
            std::filesystem::create_directories(out);
            // The part's number is in the name, so shards can share a folder without overwriting
            // each other: index 1 of 4 writes runs-2-of-4.json.
            auto path = std::filesystem::path(out) / ("runs-" + std::to_string(b.shardIndex + 1) + "-of-" +
                                                      std::to_string(b.shardCount) + ".json");
            std::ofstream file(path);
            file << bot::RunsToJson(settings, runsPlayed).dump() << '\n';
            if (!file) throw HostError("cannot write " + path.string());
            std::fprintf(stderr, "mergeworks-sim: shard %d of %d: %zu games in %s (combine with balance-merge)\n",
                         b.shardIndex + 1, b.shardCount, runsPlayed.size(), path.string().c_str());
            return 0;
        }
        std::filesystem::create_directories(out);
        {
            // The inner block closes runs.json before the summary is made.
            std::ofstream file(std::filesystem::path(out) / "runs.json");
            file << bot::RunsToJson(settings, runsPlayed).dump() << '\n';
        }
        // The runs are moved away here, so whatever still needs them, such as the stall report and
        // runs.json, has to come before.
        WriteSummary(out, bot::Summarise(settings, std::move(runsPlayed)));
        std::fprintf(stderr, "mergeworks-sim: balance.json, timeline.csv, milestones.csv, comparison.csv in %s\n",
                     out.c_str());
        return 0;
    }

    // Reads all the files before writing anything, so a refused input leaves the output folder as
    // it was.
    int RunMerge() {
        std::vector<bot::Run> all;
        std::optional<bot::BatchSettings> settings;
        for (const auto& input : inputs) {
            std::ifstream in(input);
            if (!in) throw HostError("cannot open " + input);
            nlohmann::json j;
            try {
                j = nlohmann::json::parse(in);
            } catch (const nlohmann::json::exception& e) {
                // Rethrown as a HostError with the file's name in front, which also makes
                // RunParsed answer 2, as for other bad input.
                throw HostError(input + " is not JSON: " + e.what());
            }
            bot::BatchSettings s;
            std::vector<bot::Run> runsRead;
            try {
                runsRead = bot::RunsFromJson(j, s);
            } catch (const std::exception& e) {
                throw HostError(input + ": " + e.what());
            }
            // Comparing with the file before is enough: that one already matched its predecessor,
            // so all agree with the first.
            if (settings && !settings->SameAs(s))
                throw HostError(input + " was played with other settings (policy, options, hours or configurations)");
            settings = s;
            for (auto& r : runsRead) {
                // Configuration and seed together identify a game. One counted twice would skew
                // the percentiles, so the same file given twice is refused at its first game. The
                // search covers the games gathered so far, including those of the current file,
                // and so grows with the square of their number.
                for (const auto& have : all)
                    if (have.config == r.config && have.seed == r.seed)
                        throw HostError(input + " repeats the game of \"" + r.config + "\" with seed " +
                                        std::to_string(r.seed));
                all.push_back(std::move(r));
            }
        }
        // Dereferencing is sound because RUNS is a required option: the loop has run at least once
        // and set the settings.
        WriteSummary(out, bot::Summarise(*settings, std::move(all)));
        std::fprintf(stderr, "mergeworks-sim: balance.json, timeline.csv, milestones.csv, comparison.csv in %s\n",
                     out.c_str());
        return 0;
    }

    // Either replays one script or plays a range of seeds. The status is 0 when nothing broke and
    // 1 otherwise, in both modes.
    int RunMonkeyTool() {
        HostOptions h = Host();
        h.simulateAds = !noAds;
        std::vector<nlohmann::json> start;
        if (!config.empty()) {
            // A configuration reaches the game in two ways: its file through the host options, and
            // its cohort as commands played at the start.
            ConfigChoice choice = Configs({config}).front();
            h.configFile = choice.file;
            start = CohortCommands(choice);
        }
        if (!replay.empty()) {
            h.dataDir.clear();
            // The start commands are part of a recorded script, so `start` is not handed over
            // here; the configuration file, which no command carries, still comes from --config.
            auto script = ReadScript(replay);
            auto v = ReplayChecked(h, script);
            if (!v) {
                std::printf("monkey: %s plays clean with seed %llu\n", replay.c_str(),
                            static_cast<unsigned long long>(h.seed));
                return 0;
            }
            // The violation holds an index from 0 and the message counts from 1, so index 4 is
            // printed as command 5.
            std::printf("monkey: %s with seed %llu breaks %s after command %zu: %s\n", replay.c_str(),
                        static_cast<unsigned long long>(h.seed), v->rule.c_str(), v->command + 1, v->message.c_str());
            return 1;
        }
        int failures = 0;
        for (int i = 0; i < seeds; ++i) {
            MonkeyOptions m;
            m.host = h;
            m.simulateAds = !noAds;
            m.start = start;
            // Seeds are consecutive: --seed 5 with --seeds 3 plays 5, 6 and 7. Each one starts
            // from a fresh copy of the host options.
            m.host.seed = host.seed + static_cast<std::uint64_t>(i);
            m.hours = hours;
            m.killEvery = killEvery;
            m.shrinkSeconds = shrink;
            m.stopOnTextFaults = !listTextFaults;
            MonkeyResult r = RunMonkey(m);
            // Empty unless --list-text-faults is on; otherwise a text fault stops the seed and
            // arrives as its violation.
            for (const Violation& v : r.textFaults)
                std::printf("monkey: seed %llu %s after command %zu: %s\n", static_cast<unsigned long long>(m.host.seed),
                            v.rule.c_str(), v.command + 1, v.message.c_str());
            if (!r.violation) {
                // A seed with text faults alone still counts as failed, but has no reproducer
                // written. A seed that also broke a rule is counted once, further down.
                if (r.textFaults.empty())
                    std::printf("monkey: seed %llu clean: %.0f s of play, %zu commands\n",
                                static_cast<unsigned long long>(m.host.seed), r.seconds, r.commands);
                else
                    ++failures;
                std::fflush(stdout);
                continue;
            }
            ++failures;
            // Made only once there is something to write, so a run without violations leaves no
            // folder behind.
            std::filesystem::create_directories(reproDir);
            auto path = std::filesystem::path(reproDir) / ("monkey-seed-" + std::to_string(m.host.seed) + ".jsonl");
            WriteScript(path.string(), r.script);
            // The replay needs the same start: configuration, videos, tutorial and screen.
            std::string same = config.empty() ? "" : " --config " + config;
            if (noAds) same += " --no-simulate-ads";
            if (skipTutorial) same += " --skip-tutorial";
            if (device != "phone") same += " --device " + device;
            // The seed and the date are not in the script, so the printed command has to repeat
            // them for the replay to meet the same game.
            std::printf("monkey: seed %llu breaks %s after %.0f s of play: %s\n"
                        "  reproducer (%zu commands): %s\n"
                        "  replay: mergeworks-sim monkey --replay %s --seed %llu --date %s%s\n",
                        static_cast<unsigned long long>(m.host.seed), r.violation->rule.c_str(), r.seconds,
                        r.violation->message.c_str(), r.script.size(), path.string().c_str(), path.string().c_str(),
                        static_cast<unsigned long long>(m.host.seed), date.c_str(), same.c_str());
            std::fflush(stdout);
        }
        return failures ? 1 : 0;
    }
};

// Must run before the application parses its arguments, since it registers the options. The State
// lives on the heap, so the addresses bound here do not depend on where the Tools object itself
// lies.
Tools::Tools(CLI::App& app) : _s(std::make_unique<State>()) {
    State& s = *_s;
    s.bot = app.add_subcommand("bot", "Play one game with a policy at full speed; print its timeline as JSON lines");
    s.HostFlags(s.bot, true);
    s.PolicyFlags(s.bot);
    s.bot->add_option("--config", s.config,
                      "Configuration: FILE, FILE@COHORT, FILE@reference or @COHORT of the shipped document");
    s.bot->add_flag("--no-local-service", s.noLocalService,
                    "Play without the local NFT service: the configuration document is served in-process, the "
                    "preferences stay in memory (as balance plays)");

    s.balance = app.add_subcommand(
        "balance", "Play N seeded games per configuration over every core; write percentiles, milestones, comparisons");
    s.HostFlags(s.balance, true);
    s.PolicyFlags(s.balance);
    s.balance->add_option("--runs", s.runs, "Games per configuration (seeds SEED .. SEED+N-1)")
        ->default_val(100)
        ->check(CLI::Range(1, 1000000));
    // Bound to a list, unlike the --config of bot and monkey, so repeating it adds a configuration
    // to compare.
    s.balance->add_option("--config", s.configs,
                          "Configuration to compare (repeatable; the first is the baseline): FILE, FILE@COHORT, "
                          "FILE@reference or @COHORT of the shipped document; none: the game's own values");
    s.balance->add_option("--threads", s.threads, "Games played at once (default: every core)")->check(CLI::Range(0, 1024));
    s.balance->add_option("--shard", s.shard, "Play only the I-th of N equal parts (I/N) and write its runs for balance-merge");
    s.balance->add_option("--out", s.out, "Folder of the results")->default_val("balance-out");
    s.balance->add_flag("--local-service", s.withLocalService,
                        "Start the local NFT service for every game and keep its preferences in SQLite, as bot "
                        "and run do (by default the configuration document is served in-process)");

    s.merge = app.add_subcommand("balance-merge", "Combine the runs of balance --shard parts into one set of results");
    // The parser itself insists on at least one file and on each being there, and RunMerge relies
    // on the first of these.
    s.merge->add_option("RUNS", s.inputs, "runs-I-of-N.json files of every shard")->required()->check(CLI::ExistingFile);
    s.merge->add_option("--out", s.out, "Folder of the results")->default_val("balance-out");

    s.monkey = app.add_subcommand(
        "monkey", "Random taps, drags, videos, pauses and restarts, checking the game after every frame");
    s.HostFlags(s.monkey, false);
    s.monkey->add_option("--hours", s.hours, "Hours of play per seed")->default_val(0.1)->check(CLI::Range(0.0, 1000.0));
    s.monkey->add_option("--seeds", s.seeds, "Seeds to play (SEED .. SEED+N-1)")->default_val(10)->check(CLI::Range(1, 1000000));
    s.monkey->add_option("--kill-every", s.killEvery, "Seconds of play between checks that the save survives a kill")
        ->default_val(600);
    s.monkey->add_option("--shrink-seconds", s.shrink, "Time allowed to cut a reproducer down")->default_val(60);
    s.monkey->add_option("--out", s.reproDir, "Folder for the reproducers")->default_val(".");
    s.monkey->add_option("--config", s.config,
                         "Configuration: FILE, FILE@COHORT, FILE@reference or @COHORT of the shipped document");
    s.monkey->add_flag("--no-simulate-ads", s.noAds,
                       "Play with the inert video provider (no video is ever ready; no ad commands)");
    s.monkey->add_flag("--list-text-faults", s.listTextFaults,
                       "Texts over each other or below the least size do not stop a seed: each is listed once");
    s.monkey->add_option("--replay", s.replay, "Replay a reproducer with the checks instead of playing")
        ->check(CLI::ExistingFile);
}

// Defined here because State is complete only in this source, and unique_ptr needs the complete
// type to delete it.
Tools::~Tools() = default;

// Call after parsing. It answers an exit status, or nothing when none of these subcommands was
// given, so the caller can go on with its own.
std::optional<int> Tools::RunParsed() {
    State& s = *_s;
    try {
        if (s.bot->parsed()) return s.RunBot();
        if (s.balance->parsed()) return s.RunBalance();
        if (s.merge->parsed()) return s.RunMerge();
        if (s.monkey->parsed()) return s.RunMonkeyTool();
    } catch (const bot::BotError& e) {
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        return 2;
    } catch (const HostError& e) {
        // Status 2 stands for input or settings that were refused, as it does for a bad script
        // line.
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Anything else, such as a folder that cannot be created, answers 1. A monkey run that
        // found a violation answers 1 as well, so the message on standard error tells the two
        // apart.
        std::fprintf(stderr, "mergeworks-sim: %s\n", e.what());
        return 1;
    }
    return std::nullopt;
}

}  // namespace sim
