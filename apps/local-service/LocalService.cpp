/*
 * Gives a game host its network side: an emulator of the blockchain service on loopback, the
 * addresses for the configuration download and the analytics events, and the HTTP client, secret
 * box and event outbox that go with them. With a network, requests go out through CurlHttp;
 * offline, DocumentHttp answers them from one file the next time it is polled. Either client is
 * wrapped in SettlingHttp, which keeps track of the open requests so that SettleHttp can hold a
 * frame until they are answered. The analytics pipeline gets the client as a plain pointer, so it
 * has to be destroyed before the client.
 */
#include "LocalService.hpp"

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <set>
#include <thread>

#include "Emulator.hpp"
#include "analytics/outbox/OutboxPipeline.hpp"
#include "engine/Log.hpp"
#include "nft/ServiceSettings.hpp"
#include "persistence/ConfigSettings.hpp"
#include "platform/Reachability.hpp"
#include "platform/SqliteEventOutbox.hpp"
#include "platform/http/CurlHttp.hpp"
#include "platform/secrets/SodiumSecretBox.hpp"

namespace local {

std::unique_ptr<LocalService> LocalService::Start(const LocalServiceOptions& options, engine::Log& log) {
    std::string error;
    auto settings = Vantor::ServiceSettings::LoadFile(options.assetsDir + "/nft-service.json", &error);
    if (!settings) {
        log.Error("local service: cannot read " + options.assetsDir + "/nft-service.json: " + error);
        return nullptr;
    }
    orlo::EmulatorOptions emulatorOptions;
    emulatorOptions.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so several hosts can run side by side; the real
    // address is known only after Start, through Url().
    emulatorOptions.port = 0;
    emulatorOptions.dbPath = options.dbPath;
    emulatorOptions.tenantId = settings->tenantId;
    emulatorOptions.apiKey = settings->apiKey;
    emulatorOptions.threads = 4;
    emulatorOptions.seedTraders = options.traders;
    emulatorOptions.newPlayerBalanceWei = options.newWalletWei;
    emulatorOptions.configFile = options.assetsDir + "/" + kConfigDocument;
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<LocalService> service(new LocalService());
    service->_emulator = std::make_unique<orlo::Emulator>(emulatorOptions);
    // On failure the half-built service is destroyed on return, so Stop() also runs on an emulator
    // whose Start() failed.
    if (!service->_emulator->Start(&error)) {
        log.Error("local service: cannot start the emulator with its store at " + options.dbPath + ": " + error);
        return nullptr;
    }
    log.Info("local service on " + service->Url());
    return service;
}

LocalService::~LocalService() {
    if (_emulator) _emulator->Stop();
}

std::string LocalService::Url() const { return _emulator ? _emulator->BaseUrl() : std::string(); }

std::string ConfigDownloadUrl(const std::string& commandLineUrl, const LocalService* service,
                              const std::string& assetsDir, engine::Log& log) {
    // The settings file is read only when neither earlier source applies, so a run with its own
    // address or a local service does not warn about an unreadable one.
    if (!commandLineUrl.empty()) return commandLineUrl;
    if (service) return service->ConfigUrl();
    std::string error;
    if (auto settings = ConfigSettings::Load(assetsDir, &error)) return settings->url;
    log.Warning("config: " + error + "; no configuration is downloaded");
    return {};
}

std::string AnalyticsCollectorUrl(const std::string& commandLineUrl, const LocalService* service) {
    if (!commandLineUrl.empty()) return commandLineUrl;
    return service ? service->CollectorUrl() : std::string();
}

std::unique_ptr<platform::AnalyticsPipeline> MakeAnalyticsPipeline(const std::string& dataDir, platform::Http* http,
                                                                   const std::string& collectorUrl, engine::Log& log) {
    // Only a note: the pipeline is still built, and events are stored until a run that has a
    // collector.
    if (collectorUrl.empty()) log.Info("analytics: no collector; events wait in the outbox");
    std::unique_ptr<platform::EventOutboxStore> store;
    if (dataDir.empty())
        store = std::make_unique<platform::MemoryEventOutboxStore>();
    else
        store = std::make_unique<platform::SqliteEventOutbox>(dataDir + "/" + kOutboxFile, log);
    // The pipeline takes over the store but only borrows `http`, which must live longer than it
    // does.
    return std::make_unique<GameAnalytics::OutboxPipeline>(std::move(store), http, collectorUrl, log);
}

// These are defaulted here and not in the header, because the unique_ptr members point to types
// the header only declares, and destroying them needs the full definitions.
NetworkServices::NetworkServices() = default;
NetworkServices::~NetworkServices() = default;
NetworkServices::NetworkServices(NetworkServices&&) noexcept = default;
NetworkServices& NetworkServices::operator=(NetworkServices&&) noexcept = default;

NetworkServices NetworkServices::Make(const std::string& keyFolder, engine::Log& log) {
    NetworkServices n;
    // The settling wrapper is what lets SettleHttp wait for answers; with a bare client it would
    // poll just once per frame.
    n.http = std::make_unique<SettlingHttp>(std::make_unique<platform::CurlHttp>());
    n.secrets = std::make_unique<platform::SodiumSecretBox>(platform::SodiumSecretBox::FromKeyFolder(keyFolder, log));
    n.reachability = std::make_unique<platform::SwitchableReachability>(true);
    return n;
}

NetworkServices NetworkServices::MakeOffline(const std::string& keyFolder, const std::string& configDocument,
                                             engine::Log& log) {
    NetworkServices n;
    n.http = std::make_unique<SettlingHttp>(std::make_unique<DocumentHttp>(configDocument));
    n.secrets = std::make_unique<platform::SodiumSecretBox>(platform::SodiumSecretBox::FromKeyFolder(keyFolder, log));
    n.reachability = std::make_unique<platform::SwitchableReachability>(true);
    return n;
}

DocumentHttp::DocumentHttp(std::string documentFile) : _file(std::move(documentFile)) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(_file, ec);
    _url = "file://" + (ec ? _file : absolute.lexically_normal().string());
}

// Nothing is answered here, not even a request that is bound to fail; the callback runs from
// Poll(), so a caller never sees it before it has the id.
platform::HttpRequestId DocumentHttp::Send(platform::HttpRequest request, platform::HttpCallback callback) {
    const platform::HttpRequestId id = _nextId++;
    _pending.push_back({id, std::move(request), std::move(callback)});
    return id;
}

// A cancelled request is dropped along with its callback, which then never runs.
bool DocumentHttp::Cancel(platform::HttpRequestId id) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it)
        if (it->id == id) {
            _pending.erase(it);
            return true;
        }
    return false;
}

void DocumentHttp::Poll() {
    // Requests sent from an answer wait for the next poll.
    std::vector<Pending> due;
    // The swap leaves _pending empty while the callbacks run. A callback may call Send(), and
    // growing the vector being looped over would invalidate the loop.
    due.swap(_pending);
    for (auto& p : due) {
        platform::HttpResponse response = Answer(p.request);
        if (p.callback) p.callback(response);
    }
}

// The address must match _url exactly, character for character. The file is opened anew for each
// request, so a changed document shows at the next download.
platform::HttpResponse DocumentHttp::Answer(const platform::HttpRequest& request) const {
    platform::HttpResponse response;
    if (request.url != _url) {
        response.error = "no network in this run (" + request.url + " is not reachable)";
        return response;
    }
    // From here on the server counts as reached: a wrong method or an unreadable file is an HTTP
    // status, not a transport error.
    response.transportOk = true;
    if (request.method != "GET") {
        response.status = 405;
        return response;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        response.status = 404;
        response.body = R"({"error":"no configuration document"})";
        return response;
    }
    std::ostringstream text;
    text << in.rdbuf();
    response.status = 200;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = text.str();
    return response;
}

// Requests still open, and during a settle the ones it waits for; an answer to a request sent
// during the settle waits for the next one, so it lands a frame later as its request did.
struct SettlingHttp::State {
    struct Held {
        platform::HttpResponse response;
        platform::HttpCallback callback;
    };
    // Sent and neither answered nor cancelled.
    std::set<platform::HttpRequestId> open;
    // Set only while Settle() polls: a copy of `open` taken at its start. Without a value, answers
    // go straight to their callbacks.
    std::optional<std::set<platform::HttpRequestId>> waiting;
    // Answers that came too early, in order of arrival, for the next Settle() to deliver.
    std::deque<Held> held;
};

SettlingHttp::SettlingHttp(std::unique_ptr<platform::Http> inner)
    : _inner(std::move(inner)), _state(std::make_shared<State>()) {}

SettlingHttp::~SettlingHttp() = default;

platform::HttpRequestId SettlingHttp::Send(platform::HttpRequest request, platform::HttpCallback callback) {
    // The callback holds the state weakly, so an answer that arrives after this client is gone is
    // dropped. _state is declared after _inner and so is destroyed first, which covers callbacks
    // made while the inner client shuts down.
    std::weak_ptr<State> state = _state;
    // The id is known only once the inner Send() returns, but the callback needs it, so both share
    // this cell. It relies on the inner client not answering from within Send().
    auto id = std::make_shared<platform::HttpRequestId>(0);
    const platform::HttpRequestId sent = _inner->Send(
        std::move(request), [state, id, callback = std::move(callback)](const platform::HttpResponse& r) {
            auto s = state.lock();
            if (!s) return;
            // Erased before the answer is delivered or held, since Settle() sees a request as
            // answered once it has left `open`.
            s->open.erase(*id);
            if (s->waiting && !s->waiting->count(*id)) {
                s->held.push_back({r, callback});
                return;
            }
            if (callback) callback(r);
        });
    *id = sent;
    _state->open.insert(sent);
    return sent;
}

bool SettlingHttp::Cancel(platform::HttpRequestId id) {
    // Leaving `open` also keeps a running Settle() from waiting for an answer that will not come.
    _state->open.erase(id);
    return _inner->Cancel(id);
}

// Say requests 1 and 2 are open, so `waiting` is {1, 2}. The answer to 1 sends request 3; if 3 is
// answered before 2, it is not in `waiting` and goes to `held`, and the next Settle() delivers it
// first.
void SettlingHttp::Settle(double limitSeconds) {
    std::shared_ptr<State> state = _state;
    // Answers held back by the last settle come first: their requests were sent a frame ago.
    std::deque<State::Held> held;
    held.swap(state->held);
    for (auto& h : held)
        if (h.callback) h.callback(h.response);
    // Taken after the held answers have run, so requests those callbacks sent are waited for in
    // this settle.
    state->waiting = state->open;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    auto answered = [&] {
        for (platform::HttpRequestId id : *state->waiting)
            if (state->open.count(id)) return false;
        return true;
    };
    // One poll happens even with a limit of 0.
    _inner->Poll();
    while (!answered() && std::chrono::steady_clock::now() < until) {
        // The short sleep keeps the wait from using a full core.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        _inner->Poll();
    }
    state->waiting.reset();
}

// A client that cannot settle gets a single poll, so its answers land whenever they happen to be
// ready.
void SettleHttp(platform::Http& http, double limitSeconds) {
    if (auto* settling = dynamic_cast<SettlingHttp*>(&http))
        settling->Settle(limitSeconds);
    else
        http.Poll();
}

}  // namespace local
