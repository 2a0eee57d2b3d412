/*
 * Plays whole games with a bot, one headless host per game, and writes the statistics of a batch.
 * ParseConfigSpec turns a command line text into a checked configuration choice; PlayBatch lists
 * this shard's jobs and lets worker threads claim them; each job runs PlayGame, which creates a
 * temporary save folder, stores the player in the chosen cohort, plays and removes the folder.
 * Workers share only atomic counters, the progress bar and result vectors in which each job has
 * its own slot. WriteSummary then puts a finished summary on disk as JSON and CSV.
 */
#include "Balance.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "HostHands.hpp"

namespace sim {

namespace {

// The process id separates processes running at the same time, the counter separates threads of
// one process, and the random number avoids a folder left by an earlier process with the same id.
std::filesystem::path NewDataDir() {
    static std::atomic<unsigned> counter{0};  // folders of one process never meet
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("mergeworks-bot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Both failures become a HostError that names the file, so callers need not know the JSON
// library's exceptions.
nlohmann::json ReadDocument(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw HostError("cannot open configuration document " + file);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw HostError("configuration document " + file + " is not JSON: " + e.what());
    }
}

// Position of a cohort in the document's test list; nullopt when it lists no such cohort.
std::optional<int> CohortPosition(const nlohmann::json& doc, const std::string& cohort) {
    auto tests = doc.find("ABTests");
    if (tests == doc.end() || !tests->is_array()) return std::nullopt;
    for (std::size_t i = 0; i < tests->size(); ++i) {
        // An entry without an "id" yields null and is passed over; it still counts in the
        // position. If an id appears twice, the first one wins.
        const auto& id = (*tests)[i].value("id", nlohmann::json());
        if (id.is_string() && id.get<std::string>() == cohort) return static_cast<int>(i);
    }
    return std::nullopt;
}

class ProgressBar {
public:
    // Descriptor 2 is standard error; when it goes to a file or a pipe the bar stays off, so logs
    // are not filled with redraws.
    ProgressBar(bool on, int total) : _on(on && ::isatty(2)), _total(total), _start(Clock::now()) {}
    // With 25 of 100 games done after 50 s, the bar shows 25 * 30 / 100 = 7 marks, and the time
    // left is 50 / 25 * 75 = 150 s. The lock is needed because workers report from their own
    // threads.
    void Done(int done) {
        if (!_on) return;
        std::lock_guard<std::mutex> lock(_mutex);
        double elapsed = std::chrono::duration<double>(Clock::now() - _start).count();
        constexpr int kWidth = 30;
        int filled = _total ? done * kWidth / _total : kWidth;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kWidth - filled), '-');
        double left = done ? elapsed / done * (_total - done) : 0;
        std::fprintf(stderr, "\rbalance [%s] %d/%d games, %.0f s, about %.0f s left ", bar.c_str(), done, _total,
                     elapsed, left);
        if (done == _total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    bool _on;
    int _total;
    Clock::time_point _start;
    std::mutex _mutex;
};

}  // namespace

// The order of the names is the priority: the first one that exists is taken.
std::string ShippedConfigDocument(const std::string& assetsDir) {
    for (const char* name : {"config.json", "remote-config.json", "configuration.json"}) {
        auto path = std::filesystem::path(assetsDir) / name;
        if (std::filesystem::exists(path)) return path.string();
    }
    return {};
}

ConfigChoice ParseConfigSpec(const std::string& text, const std::string& shippedDocument) {
    ConfigChoice choice;
    choice.name = text;
    // The last @ divides the text, so a path may hold one itself: "a@b/c.json@X" gives the file
    // "a@b/c.json" and the cohort "X".
    auto at = text.rfind('@');
    choice.file = at == std::string::npos ? text : text.substr(0, at);
    if (at != std::string::npos) choice.cohort = text.substr(at + 1);
    // "@B" names no file, so the shipped document is used.
    if (choice.file.empty() && at != std::string::npos) {
        if (shippedDocument.empty()) throw HostError("\"" + text + "\": the game ships no configuration document");
        choice.file = shippedDocument;
    }
    if (at != std::string::npos && choice.cohort.empty())
        throw HostError("\"" + text + "\": name a cohort after the @ (or \"reference\")");
    // An empty text is valid and means the game's own values; there is nothing to check.
    if (choice.file.empty()) return choice;
    if (!std::filesystem::is_regular_file(choice.file)) throw HostError("no configuration document " + choice.file);
    // The document is parsed even when no cohort is named, so a broken file is refused before a
    // game starts.
    nlohmann::json doc = ReadDocument(choice.file);
    if (!doc.is_object()) throw HostError("configuration document " + choice.file + " is not a JSON object");
    // "reference" is a word of this command line and not an id in the document, so it is not
    // looked up.
    if (!choice.cohort.empty() && choice.cohort != "reference" && !CohortPosition(doc, choice.cohort))
        throw HostError("configuration document " + choice.file + " has no cohort \"" + choice.cohort + "\"");
    return choice;
}

std::vector<nlohmann::json> CohortCommands(const ConfigChoice& choice) {
    if (choice.cohort.empty()) return {};
    // The player is stored in the cohort before the game scene first starts; the restart starts
    // the game with it.
    std::vector<nlohmann::json> commands;
    if (choice.cohort == "reference") {
        commands.push_back({{"cmd", "dev"}, {"action", "set_pref"}, {"key", "ABTEST"}, {"string", "NONE_REFERENCE_GROUP"}});
    } else {
        // ParseConfigSpec has already refused a cohort the document does not list, so the fallback
        // to 0 matters only for a choice built another way or a document changed since.
        int position = CohortPosition(ReadDocument(choice.file), choice.cohort).value_or(0);
        commands.push_back({{"cmd", "dev"}, {"action", "set_pref"}, {"key", "ABTEST"}, {"string", choice.cohort}});
        commands.push_back({{"cmd", "dev"}, {"action", "set_pref"}, {"key", "ABTestCurrentCohort"}, {"int", position}});
    }
    commands.push_back({{"cmd", "restart"}});
    return commands;
}

bot::Run PlayGame(const GameSetup& setup, const std::function<void(const bot::Sample&)>& onSample) {
    // Made before the folder, so a policy that cannot be made leaves nothing on disk.
    auto policy = bot::MakePolicy(setup.policy, setup.options);
    if (setup.notes) policy->SetNotes(setup.notes);
    HostOptions options = setup.host;
    std::filesystem::path dir = NewDataDir();
    // Replaces whatever folder the caller set: the folder is deleted at the end, so it must be one
    // created here.
    options.dataDir = dir.string();
    options.configFile = setup.config.file;
    bot::Run run;
    run.config = setup.config.name;
    run.seed = options.seed;
    try {
        // The host lives inside the try block so that it is destroyed, with its last save written
        // and its stores closed, before the folder is removed on either path.
        HeadlessHost host(options);
        HostHands hands(host);
        for (const auto& c : CohortCommands(setup.config)) hands.Run(c);
        run.timeline = bot::Play(hands, *policy, setup.play, onSample);
    } catch (...) {
        // The error_code form does not throw, so trouble with the removal cannot take the place of
        // the game's own exception.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        throw;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

bot::BatchSettings SettingsOf(const BatchOptions& options) {
    bot::BatchSettings s;
    s.policy = options.game.policy;
    // A policy is made just to ask for its settings, so the batch records what the policy reports
    // and not merely the options passed in.
    s.options = bot::MakePolicy(options.game.policy, options.game.options)->Settings();
    s.hours = options.game.play.hours;
    s.sampleEvery = options.game.play.sampleEvery;
    for (const auto& c : options.configs) s.configs.push_back(c.name);
    return s;
}

std::vector<bot::Run> PlayBatch(const BatchOptions& options) {
    struct Job {
        std::size_t config;
        std::uint64_t seed;
    };
    std::vector<Job> jobs;
    // j numbers the jobs of the whole batch, not of this shard, so the shards share them out
    // without overlap. With 2 configurations, 3 runs and shard 1 of 2, jobs 1, 3 and 5 are kept:
    // configuration 0 with run 1, then configuration 1 with runs 0 and 2. Run r has the same seed
    // in each configuration.
    int j = 0;
    for (std::size_t c = 0; c < options.configs.size(); ++c)
        for (int r = 0; r < options.runs; ++r, ++j)
            if (j % options.shardCount == options.shardIndex)
                jobs.push_back({c, options.game.host.seed + static_cast<std::uint64_t>(r)});

    // Sized up front: a worker writes only the slot of the job it claimed, so no lock is needed
    // and the results keep job order whichever thread finishes first.
    std::vector<bot::Run> runs(jobs.size());
    std::vector<std::exception_ptr> failures(jobs.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    ProgressBar bar(options.progress, static_cast<int>(jobs.size()));
    auto worker = [&] {
        // next++ hands each index to one worker. After a failure no new job begins, but games
        // already running on other threads play to their end.
        for (std::size_t i = next++; i < jobs.size() && !failed; i = next++) {
            // A copy per job, so threads do not share settings. The copied `notes` function may
            // still reach shared data, and is then called from several threads.
            GameSetup setup = options.game;
            setup.config = options.configs[jobs[i].config];
            setup.host.seed = jobs[i].seed;
            try {
                runs[i] = PlayGame(setup);
            } catch (...) {
                // An exception leaving a thread's function would end the process, so it is kept
                // here and rethrown after the join.
                failures[i] = std::current_exception();
                failed = true;
            }
            bar.Done(++done);
        }
    };
    // hardware_concurrency() may answer 0 when the count is unknown; the max turns that into one
    // thread.
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than jobs: 16 cores and 5 jobs give 5 threads. An empty shard still starts
    // one, which finds nothing to do.
    threads = std::min<int>(threads, static_cast<int>(std::max<std::size_t>(jobs.size(), 1)));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // The failure with the lowest job index is reported, even if another happened earlier in time.
    // Something thrown that is not a std::exception passes on unchanged.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!failures[i]) continue;
        try {
            std::rethrow_exception(failures[i]);
        } catch (const std::exception& e) {
            throw HostError("the game of configuration \"" + options.configs[jobs[i].config].name + "\" with seed " +
                            std::to_string(jobs[i].seed) + " failed: " + e.what());
        }
    }
    return runs;
}

// Files of the same names in the folder are replaced. If one write throws, those before it stay.
void WriteSummary(const std::string& folder, const nlohmann::json& summary) {
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream out(std::filesystem::path(folder) / name);
        out << text;
        if (!out) throw HostError("cannot write " + (std::filesystem::path(folder) / name).string());
    };
    write("balance.json", summary.dump(1) + "\n");
    write("timeline.csv", bot::TimelineCsv(summary));
    write("milestones.csv", bot::MilestonesCsv(summary));
    write("comparison.csv", bot::ComparisonCsv(summary));
}

}  // namespace sim
