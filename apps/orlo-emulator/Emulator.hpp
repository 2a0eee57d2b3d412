#pragma once

#include "Store.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orlo {

// The load tool's most concurrent players, one keep-alive connection each, and the workers the
// standalone emulator runs so that as many connections, idle or not, never keep a request
// waiting for a worker.
inline constexpr int kLoadPlayersMax = 256;
inline constexpr int kServiceThreads = kLoadPlayersMax + 32;

struct EmulatorOptions {
    std::string host = "127.0.0.1";
    int port = 0;                    // 0 = pick a free port
    std::string dbPath = ":memory:"; // SQLite file or :memory:
    bool seedProjects = true;
    std::string tenantId, apiKey;    // the credentials it accepts
    // Request workers; each open connection holds one until it has been idle for a second.
    int threads = 32;
    bool recordRequests = false;     // keep the last requests for tests (Requests())
    // Local play: other players with open sell orders, added once to a store that has none, and
    // a test balance for every new wallet, so a newcomer's market has something to buy.
    int seedTraders = 0;
    std::int64_t newPlayerBalanceWei = 0;
    // Web pages (origins such as "http://192.168.1.20:8080") whose scripts may call the
    // emulator: their requests are answered with CORS headers naming that origin, and their
    // preflight requests are answered at once. Other origins get no CORS headers at all.
    std::vector<std::string> allowOrigins;
    // A static JSON file served at "/config.json": the game's remote configuration document.
    // Read at every request, so an edit shows on the next start of the game; empty: no route.
    std::string configFile;
    // One line per answered request ("POST /path 200"); never headers or bodies.
    std::function<void(const std::string&)> log;
};

// A request as it reached the emulator, for tests that check what a client sent.
struct RecordedRequest {
    std::string method;
    std::string path;  // as sent, before decoding
    std::string query; // the text after "?", as sent
    bool hasAuthorization = false;
    std::string authorization;
    std::string contentType;
    std::string body;
};

// The local stand-in for the blockchain service, the price API and the time server: an HTTP
// server on its own threads with a SQLite store. The service paths answer both under
// "/api/v0.4" (the client's base URL) and at the root.
class Emulator {
public:
    explicit Emulator(EmulatorOptions options);
    ~Emulator(); // stops
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    bool Start(std::string* error = nullptr); // binds, serves on its own thread(s)
    void Stop();
    int Port() const;
    std::string BaseUrl() const; // "http://127.0.0.1:<port>"
    std::string ApiUrl() const;  // BaseUrl() + "/api/v0.4"

    // Test hooks.
    // The next `count` requests with this method and path (service path without "/api/v0.4";
    // empty = any path) are answered with `status` and a JSON error, before any other check.
    void FailNext(const std::string& method, const std::string& path, int count, int status = 503);
    // The next `count` such requests are carried out, and then their answers are lost on the way
    // back: a 504 from "the gateway" comes instead.
    void LoseNextAnswers(const std::string& method, const std::string& path, int count);
    // The next `count` such requests wait `seconds` before they are carried out (a slow service).
    void DelayNextAnswers(const std::string& method, const std::string& path, int count, double seconds);
    // The next `count` pictures are answered cut off halfway: a PNG whose header reads right and
    // whose pixels are missing.
    void DamageNextPictures(int count);
    std::vector<RecordedRequest> Requests() const;
    void ClearRequests();
    Project AddProject(const std::string& name, const std::string& description, std::int64_t totalSupply);
    AuditReport Audit();
    // What the analytics collector has stored, oldest first.
    std::vector<CollectedEvent> AnalyticsEvents();
    std::int64_t RequestsServed() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace orlo
