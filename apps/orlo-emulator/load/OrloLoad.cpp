// orlo-load: many players minting and merging at once against the emulator on loopback, then a
// check that no token was lost or duplicated and that the supply counters add up.

#include "Emulator.hpp"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// What a run needs to reach the emulator. main completes it before any player thread starts; the
// threads then read it without a lock, and connections keep a reference to it, so it has to
// outlive them.
struct Settings {
    std::string url;
    std::string tenantId;
    std::string apiKey;
    std::string projectId;
    std::int64_t projectNo = 0;
    int rounds = 0;
    int mintsPerRound = 4;
};

// Shared by all player threads: the figures are atomic, the failure texts sit behind their mutex.
// mints and burns count what the server confirmed, and the final check of the project's counters
// relies on them. A raced burn is in both burns and racesWon.
struct Counters {
    std::atomic<std::int64_t> requests{0};
    std::atomic<std::int64_t> mints{0};
    std::atomic<std::int64_t> burns{0};
    std::atomic<std::int64_t> refusedForeign{0};
    std::atomic<std::int64_t> racesWon{0};
    std::mutex failureMutex;
    std::vector<std::string> failures;

    void Fail(const std::string& text) {
        std::lock_guard lock(failureMutex);
        // Keeps the first 50 texts. One is enough to fail the run, so dropping the rest does not
        // change the result.
        if (failures.size() < 50) {
            failures.push_back(text);
        }
    }
};

// One keep-alive connection speaking the service's credential forms.
class Connection {
public:
    Connection(const Settings& settings, Counters& counters) : _settings(settings), _counters(counters), _client(settings.url) {
        _client.set_keep_alive(true);
        _client.set_tcp_nodelay(true);
        _client.set_connection_timeout(10);
        _client.set_read_timeout(30);
    }

    // Answers the HTTP status with the parsed body. Status 0 means no answer arrived; the error
    // text and the elapsed time then take the body's place. A GET ignores body.
    std::pair<int, Json> Send(const std::string& method, const std::string& path, const std::string& authorization,
                              const Json* body = nullptr) {
        httplib::Headers headers;
        if (!authorization.empty()) {
            headers.emplace("Authorization", "Bearer " + authorization);
        }
        const std::string target = "/api/v0.4" + path;
        _counters.requests.fetch_add(1);
        const auto sent = Clock::now();
        httplib::Result result = method == "GET" ? _client.Get(target.c_str(), headers)
                                                 : _client.Post(target.c_str(), headers, body ? body->dump() : "",
                                                                "application/json");
        if (!result) {
            return {0, Json{{"error", httplib::to_string(result.error())},
                            {"after_ms", std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()}}};
        }
        // With exceptions off, a body that is not JSON becomes a discarded value instead of making
        // the parser throw.
        return {result->status, Json::parse(result->body, nullptr, false)};
    }

    std::string Tenant() const { return _settings.apiKey; }
    std::string TenantAndPlayer(const std::string& token) const { return _settings.apiKey + ":" + token; }

private:
    const Settings& _settings;
    Counters& _counters;
    httplib::Client _client;
};

// A token the player should own, recorded from the answers and compared with the server's list at
// the end.
struct Held {
    std::string tokenId;
    int level = 1;
};

// One player's ledger. Its own thread writes it and Run reads it after the join, so it needs no
// lock. An empty address marks a player whose creation failed.
struct PlayerRun {
    std::string token;
    std::string address;
    std::vector<Held> held;
};

// Burn answers name the tokens by the last twelve characters of their ids; a shorter id stays
// whole.
std::string LastTwelve(const std::string& id) { return id.size() <= 12 ? id : id.substr(id.size() - 12); }

// A shared pool of other players' tokens, to check that burning them is refused.
struct ForeignPool {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> tokens; // owner address, token id

    // Entries are never taken out, so a token offered here may have been merged away by its owner
    // by the time another player picks it.
    void Offer(const std::string& owner, const std::string& tokenId) {
        std::lock_guard lock(mutex);
        tokens.emplace_back(owner, tokenId);
    }
    // Searches from a position set by salt and wraps round, so players try different tokens: with
    // 5 entries, salt 7 begins at index 2. Nothing comes back when the pool is empty or holds the
    // caller's own tokens alone.
    std::optional<std::string> PickNotOf(const std::string& address, size_t salt) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const auto& candidate = tokens[(i + salt) % tokens.size()];
            if (candidate.first != address) {
                return candidate.second;
            }
        }
        return std::nullopt;
    }
};

// Merges two held tokens of equal level and brings the ledger in line. a and b must be different
// valid indices. Any status but 200 leaves the ledger alone and answers false; after a 200 the
// burn counts even if the answer's details are wrong, because the server reported it done.
bool Burn(Connection& connection, const Settings& settings, Counters& counters, PlayerRun& run, size_t a, size_t b) {
    const Json body{{"project_id", settings.projectId},
                    {"first_token_id", run.held[a].tokenId},
                    {"second_token_id", run.held[b].tokenId}};
    const std::string path = "/tenants/" + settings.tenantId + "/tokens/burn";
    auto [status, answer] = connection.Send("POST", path, connection.TenantAndPlayer(run.token), &body);
    if (status != 200) {
        counters.Fail("burn answered " + std::to_string(status));
        return false;
    }
    const Json ids = answer.value("burned_token_ids", Json::array());
    const Json made = answer.value("new_token_data", Json::object());
    if (ids.size() != 2 || ids[0] != LastTwelve(run.held[a].tokenId) || ids[1] != LastTwelve(run.held[b].tokenId)) {
        counters.Fail("burn answer names other tokens than the two sent");
    }
    // Missing members read as level 0, which cannot equal the expected level of at least 2, so an
    // incomplete answer is reported too.
    const int level = made.value("metadata", Json::object()).value("level", 0);
    if (level != run.held[a].level + 1 || made.value("user", "") != run.address) {
        counters.Fail("burn made a token of the wrong level or owner");
    }
    counters.burns.fetch_add(1);
    const Held next{made.value("token_id", ""), level};
    // The higher index goes first, as an erase shifts what follows it: with 1 and 3, removing 1
    // first would move the other token to 2.
    run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(std::max(a, b)));
    run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(std::min(a, b)));
    run.held.push_back(next);
    return true;
}

// Two connections burn the same pair at the same moment: exactly one may win.
void Race(const Settings& settings, Counters& counters, PlayerRun& run, size_t a, size_t b) {
    const Json body{{"project_id", settings.projectId},
                    {"first_token_id", run.held[a].tokenId},
                    {"second_token_id", run.held[b].tokenId}};
    const std::string path = "/tenants/" + settings.tenantId + "/tokens/burn";
    std::pair<int, Json> answers[2];
    std::thread racers[2];
    for (int i = 0; i < 2; ++i) {
        // Each racer has its own connection and its own answer slot, so the two share nothing they
        // write except the counters.
        racers[i] = std::thread([&, i] {
            Connection connection(settings, counters);
            answers[i] = connection.Send("POST", path, connection.TenantAndPlayer(run.token), &body);
        });
    }
    for (auto& racer : racers) {
        racer.join();
    }
    const int wins = (answers[0].first == 200) + (answers[1].first == 200);
    const int refusals = (answers[0].first == 409) + (answers[1].first == 409);
    // The loser must get 409, as the winner has burned its tokens. Any other outcome is reported
    // and leaves the ledger unchanged.
    if (wins != 1 || refusals != 1) {
        counters.Fail("a doubled burn answered " + std::to_string(answers[0].first) + " and " +
                      std::to_string(answers[1].first));
        return;
    }
    const Json& made = answers[0].first == 200 ? answers[0].second : answers[1].second;
    counters.burns.fetch_add(1);
    counters.racesWon.fetch_add(1);
    // Read before the erases, after which index a no longer means this token.
    const int level = run.held[a].level + 1;
    run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(std::max(a, b)));
    run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(std::min(a, b)));
    run.held.push_back({made["new_token_data"].value("token_id", ""), level});
}

// One player's whole run: create the account, then in each round mint, try a foreign burn and
// merge. A failed creation ends it with the address still empty; later failures are recorded and
// the run goes on.
void PlayOne(const Settings& settings, Counters& counters, ForeignPool& pool, PlayerRun& run, size_t index) {
    Connection connection(settings, counters);
    const Json creation{{"project_id", ""}, {"username", "load-" + std::to_string(index)}};
    auto [status, user] =
        connection.Send("POST", "/tenants/" + settings.tenantId + "/players", connection.Tenant(), &creation);
    if (status != 200) {
        counters.Fail("player creation answered " + std::to_string(status) + " " + user.dump());
        return;
    }
    run.token = user.value("user_token", "");
    run.address = user.value("address", "");
    const std::string mintPath = "/tenants/" + settings.tenantId + "/tokens/mint";
    const Json mint{{"project_id", settings.projectId}};
    for (int round = 0; round < settings.rounds; ++round) {
        for (int i = 0; i < settings.mintsPerRound; ++i) {
            auto [mintStatus, asset] = connection.Send("POST", mintPath, connection.TenantAndPlayer(run.token), &mint);
            if (mintStatus != 200) {
                counters.Fail("mint answered " + std::to_string(mintStatus));
                continue;
            }
            if (asset.value("user", "") != run.address || asset["metadata"].value("level", 0) != 1) {
                counters.Fail("mint made a token of the wrong owner or level");
            }
            // Counted even after a wrong owner or level: the server answered that it minted, and
            // the supply check at the end compares with this figure.
            counters.mints.fetch_add(1);
            run.held.push_back({asset.value("token_id", ""), 1});
            if (i == 0) {
                pool.Offer(run.address, run.held.back().tokenId);
            }
        }
        // A foreign token in a burn must be refused and change nothing.
        if (auto foreign = pool.PickNotOf(run.address, index + static_cast<size_t>(round)); foreign && !run.held.empty()) {
            // Pairs a token the player holds with the foreign one. The ledger stays as it is, so
            // if a refused burn had consumed the first token after all, the final wallet
            // comparison would show it.
            const Json body{{"project_id", settings.projectId},
                            {"first_token_id", run.held.front().tokenId},
                            {"second_token_id", *foreign}};
            auto [refused, ignored] = connection.Send("POST", "/tenants/" + settings.tenantId + "/tokens/burn",
                                                      connection.TenantAndPlayer(run.token), &body);
            // 409 when the foreign token was burned meanwhile by its owner; never a success.
            if (refused == 403 || refused == 409) {
                counters.refusedForeign.fetch_add(1);
            } else {
                counters.Fail("burning another wallet's token answered " + std::to_string(refused));
            }
        }
        // Merge every pair of equal levels; the first merge of every other round is raced.
        bool merged = true;
        // Rounds count from 0, so the second, fourth and so on are raced, and a run of one round
        // has no race.
        bool raced = round % 2 == 1;
        // Scans again from the start after each merge, because indices have shifted and the new
        // token may match another. Four fresh tokens go from levels 1 1 1 1 to 1 1 2, then 2 2,
        // then 3. Each merge shrinks the list by one, so the passes come to an end.
        while (merged) {
            merged = false;
            for (size_t a = 0; a < run.held.size() && !merged; ++a) {
                for (size_t b = a + 1; b < run.held.size() && !merged; ++b) {
                    if (run.held[a].level == run.held[b].level) {
                        if (raced) {
                            Race(settings, counters, run, a, b);
                            // Cleared whatever the race gave. After a failed race the ledger is
                            // unchanged, and the next pass sends the same pair through the plain
                            // burn instead of racing it again.
                            raced = false;
                            merged = true;
                        } else {
                            merged = Burn(connection, settings, counters, run, a, b);
                        }
                    }
                }
            }
        }
    }
}

// Runs the players, compares the server's state with their ledgers and answers the process exit
// code: 0 when all agrees, 1 otherwise. inProcess is null when the emulator runs elsewhere, and
// the store audit is then skipped.
int Run(Settings settings, int players, bool quiet, orlo::Emulator* inProcess) {
    Counters counters;
    ForeignPool pool;
    // Sized once before the threads start, since each thread keeps a reference to its element.
    std::vector<PlayerRun> runs(static_cast<size_t>(players));

    Connection setup(settings, counters);
    // The counters from before the run let the later check work on differences, so a project
    // already in use will do, as long as nobody else mints or burns in it meanwhile.
    auto [projectStatus, before] = setup.Send("GET", "/projects/" + std::to_string(settings.projectNo), setup.Tenant());
    if (projectStatus != 200) {
        std::cerr << "orlo-load: cannot read project " << settings.projectNo << " (" << projectStatus << ")\n";
        return 1;
    }

    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] { PlayOne(settings, counters, pool, runs[i], i); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Taken before the checks below add requests of their own, so those do not inflate the rate.
    const std::int64_t loadRequests = counters.requests.load();

    // Every wallet must list exactly the tokens its player holds, and no token twice anywhere.
    std::set<std::string> everyToken;
    std::int64_t held = 0;
    for (const PlayerRun& run : runs) {
        if (run.address.empty()) {
            continue;
        }
        auto [status, listed] = setup.Send("GET",
                                           "/tenants/" + settings.tenantId + "/tokens?user=" + run.address +
                                               "&collection=" + before.value("collection_address", ""),
                                           setup.Tenant());
        // Multisets ignore order yet keep duplicates, so a token the server lists twice does not
        // pass for one.
        std::multiset<std::string> expected;
        for (const Held& token : run.held) {
            expected.insert(token.tokenId);
        }
        std::multiset<std::string> got;
        for (const Json& asset : listed) {
            got.insert(asset.value("token_id", ""));
        }
        if (status != 200 || got != expected) {
            counters.Fail("wallet " + run.address + " lists " + std::to_string(got.size()) + " tokens, its player holds " +
                          std::to_string(expected.size()));
        }
        // The set spans all players, so an id in two ledgers, or twice in one, shows up here.
        for (const std::string& id : expected) {
            if (!everyToken.insert(id).second) {
                counters.Fail("token " + id + " is held twice");
            }
        }
        held += static_cast<std::int64_t>(run.held.size());
    }

    auto [afterStatus, after] = setup.Send("GET", "/projects/" + std::to_string(settings.projectNo), setup.Tenant());
    // A merge burns two tokens and mints one. A player with one round of four mints makes three
    // merges: minted rises by 4 + 3 = 7, burned by 2 * 3 = 6, and the difference of 1 is the token
    // still held.
    const std::int64_t minted = after.value("minted_count", 0LL) - before.value("minted_count", 0LL);
    const std::int64_t burned = after.value("burned_count", 0LL) - before.value("burned_count", 0LL);
    if (afterStatus != 200 || minted != counters.mints + counters.burns || burned != 2 * counters.burns ||
        after.value("remaining_count", 0LL) != after.value("total_supply", 0LL) - after.value("minted_count", 0LL) ||
        minted - burned != held) {
        counters.Fail("project counters: minted +" + std::to_string(minted) + ", burned +" + std::to_string(burned) +
                      " for " + std::to_string(counters.mints.load()) + " mints, " +
                      std::to_string(counters.burns.load()) + " burns and " + std::to_string(held) + " tokens held");
    }
    if (inProcess) {
        for (const std::string& problem : inProcess->Audit().problems) {
            counters.Fail("store audit: " + problem);
        }
    }

    std::cout << "orlo-load: " << players << " players, " << settings.rounds << " rounds: " << counters.mints
              << " mints, " << counters.burns << " burns (" << counters.racesWon << " raced), "
              << counters.refusedForeign << " foreign burns refused\n"
              << "orlo-load: " << loadRequests << " requests in " << seconds << " s = "
              << static_cast<std::int64_t>(loadRequests / std::max(seconds, 1e-9)) << " requests/s\n";
    if (!counters.failures.empty()) {
        for (const std::string& failure : counters.failures) {
            std::cerr << "orlo-load: FAILED: " << failure << "\n";
        }
        return 1;
    }
    if (!quiet) {
        std::cout << "orlo-load: " << everyToken.size() << " live tokens, none lost or duplicated; counters consistent\n";
    }
    return 0;
}

} // namespace

// Prepares the settings, either by starting an emulator in this process or by asking a running
// one, then hands over to Run. Exit code 2 means missing credentials with --url, 1 a failed start,
// lookup or check.
int main(int argc, char** argv) {
    CLI::App app{"orlo-load: concurrent mints and merges against the Orlo emulator, then a consistency check"};
    int players = 32;
    int rounds = 10;
    bool quiet = false;
    Settings settings;
    app.add_option("--players", players, "concurrent players, one connection each (default 32)")
        ->check(CLI::Range(1, orlo::kLoadPlayersMax));
    app.add_option("--rounds", rounds, "rounds of four mints and every possible merge (default 10)")
        ->check(CLI::Range(1, 10000));
    app.add_option("--url", settings.url, "an emulator already running (default: start one in this process)");
    app.add_option("--tenant-id", settings.tenantId, "tenant id of the running emulator (with --url)");
    app.add_option("--api-key", settings.apiKey, "API key of the running emulator (with --url)")->envname("ORLO_API_KEY");
    app.add_option("--project-no", settings.projectNo, "project to mint into (with --url; default 1)");
    app.add_flag("--quiet", quiet, "print only the figures");
    CLI11_PARSE(app, argc, argv);
    settings.rounds = rounds;

    std::unique_ptr<orlo::Emulator> emulator;
    if (settings.url.empty()) {
        settings.tenantId = "0b7e6a52-3c4d-4e8f-9a1b-2c3d4e5f6a7b";
        settings.apiKey = "load-test-key";
        emulator = std::make_unique<orlo::Emulator>(orlo::EmulatorOptions{
            .seedProjects = false, .tenantId = settings.tenantId, .apiKey = settings.apiKey, .threads = players + 8});
        std::string error;
        if (!emulator->Start(&error)) {
            std::cerr << "orlo-load: " << error << "\n";
            return 1;
        }
        // Merged tokens draw on the supply too. The default 32 players with 10 rounds mint 1280
        // tokens and merge fewer than 1280 times, far below this limit.
        const orlo::Project project = emulator->AddProject("Load Run", "Tokens of the load run.", 10'000'000);
        settings.projectNo = project.projectNo;
        settings.projectId = project.projectId;
        settings.url = emulator->BaseUrl();
    } else {
        if (settings.tenantId.empty() || settings.apiKey.empty()) {
            std::cerr << "orlo-load: --url needs --tenant-id and --api-key\n";
            return 2;
        }
        if (settings.projectNo == 0) {
            settings.projectNo = 1;
        }
        // A throwaway set of counters: Run makes its own, so this lookup stays out of the figures.
        Counters counters;
        Connection connection(settings, counters);
        auto [status, project] = connection.Send("GET", "/projects/" + std::to_string(settings.projectNo),
                                                 connection.Tenant());
        if (status != 200) {
            std::cerr << "orlo-load: cannot read project " << settings.projectNo << " (" << status << ")\n";
            return 1;
        }
        settings.projectId = project.value("project_id", "");
    }
    const int result = Run(settings, players, quiet, emulator.get());
    // Stopped after Run, which still queries the emulator and audits its store.
    if (emulator) {
        emulator->Stop();
    }
    return result;
}
