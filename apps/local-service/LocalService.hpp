#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Http.hpp"

namespace engine {
class Log;
}

namespace orlo {
class Emulator;
}

namespace platform {
class AnalyticsPipeline;
class Http;
class SecretBox;
class SwitchableReachability;
}  // namespace platform

namespace local {

// Settings of the local service a host starts for play without a network: a few other players
// with open sell orders, and a test balance for every new wallet.
struct LocalServiceOptions {
    std::string assetsDir;  // its credentials are those of nft-service.json, so the game is let in
    std::string dbPath;     // the store: in the data folder, so accounts and tokens survive restarts
    int traders = 3;
    long long newWalletWei = 20'000'000'000'000'000;  // 0.02 ETH
};

// The blockchain service emulator inside the host's process, on a free loopback port.
class LocalService {
public:
    // nullptr (logged) when it cannot start; the NFT layer then shows its service errors.
    static std::unique_ptr<LocalService> Start(const LocalServiceOptions& options, engine::Log& log);
    ~LocalService();

    std::string Url() const;  // the service root, "http://127.0.0.1:<port>"
    orlo::Emulator& Emulator() const { return *_emulator; }  // for tests: its failure hooks
    // The game's configuration document (assets/remote-config.json), served as a static file.
    std::string ConfigUrl() const { return Url() + "/config.json"; }
    static constexpr const char* kConfigDocument = "remote-config.json";
    // The analytics collector, which keeps the game's events in the service's store.
    std::string CollectorUrl() const { return Url() + "/analytics/events"; }

private:
    LocalService() = default;
    std::unique_ptr<orlo::Emulator> _emulator;
};

// Where a host's game downloads its configuration: the address given on the command line, else
// the local service's document when the host runs one, else the address of the settings
// (assets/remote-config-settings.json). Empty (logged) when none can be had.
std::string ConfigDownloadUrl(const std::string& commandLineUrl, const LocalService* service,
                              const std::string& assetsDir, engine::Log& log);

// Where a host's analytics events go: the address given on the command line, else the local
// service's collector when the host runs one; empty: nowhere yet, the events wait in the outbox.
std::string AnalyticsCollectorUrl(const std::string& commandLineUrl, const LocalService* service);

// The analytics pipeline of a native host: the outbox file kOutboxFile in the data folder (or,
// with an empty `dataDir`, an outbox in memory: a run that writes no stores) and a sender on
// `http` (null: nothing is sent).
inline constexpr const char* kOutboxFile = "analytics-outbox.sqlite";
std::unique_ptr<platform::AnalyticsPipeline> MakeAnalyticsPipeline(const std::string& dataDir, platform::Http* http,
                                                                   const std::string& collectorUrl, engine::Log& log);

// What every host wires for the NFT layer: the HTTP client, the secret box and a reachability
// switch that starts "on".
struct NetworkServices {
    std::unique_ptr<platform::Http> http;
    std::unique_ptr<platform::SecretBox> secrets;
    std::unique_ptr<platform::SwitchableReachability> reachability;

    static NetworkServices Make(const std::string& keyFolder, engine::Log& log);
    // Without a network: only the configuration document is answered, in-process (DocumentHttp).
    static NetworkServices MakeOffline(const std::string& keyFolder, const std::string& configDocument,
                                       engine::Log& log);
    ~NetworkServices();
    NetworkServices();
    NetworkServices(NetworkServices&&) noexcept;
    NetworkServices& operator=(NetworkServices&&) noexcept;
};

// The web as a run without the local service sees it: no sockets at all. A GET of Url() is
// answered with the configuration document read from its file (404 when it cannot be read), as the
// local service serves it; every other address fails as an unreachable host does. Answers come
// at the next Poll, so they land when an answer over loopback would.
class DocumentHttp final : public platform::Http {
public:
    explicit DocumentHttp(std::string documentFile);
    // The address the document is served at: the file's own, "file:///.../remote-config.json".
    const std::string& Url() const { return _url; }
    platform::HttpRequestId Send(platform::HttpRequest request, platform::HttpCallback callback) override;
    bool Cancel(platform::HttpRequestId id) override;
    void Poll() override;
    std::size_t InFlight() const override { return _pending.size(); }

private:
    struct Pending {
        platform::HttpRequestId id;
        platform::HttpRequest request;
        platform::HttpCallback callback;
    };
    platform::HttpResponse Answer(const platform::HttpRequest& request) const;

    std::string _file;
    std::string _url;
    platform::HttpRequestId _nextId = 1;
    std::vector<Pending> _pending;
};

// An HTTP client that can wait for its answers: Settle() polls until every request that was in
// flight when it was called has been answered (or `limitSeconds` of wall time have passed).
// The headless host settles before each frame, so every answer lands in the frame after its
// request, whatever the machine's speed; requests sent from answers wait for the next frame.
class SettlingHttp final : public platform::Http {
public:
    explicit SettlingHttp(std::unique_ptr<platform::Http> inner);
    ~SettlingHttp() override;
    platform::HttpRequestId Send(platform::HttpRequest request, platform::HttpCallback callback) override;
    bool Cancel(platform::HttpRequestId id) override;
    void Poll() override { _inner->Poll(); }
    std::size_t InFlight() const override { return _inner->InFlight(); }
    void Settle(double limitSeconds);

private:
    struct State;
    std::unique_ptr<platform::Http> _inner;
    std::shared_ptr<State> _state;
};

void SettleHttp(platform::Http& http, double limitSeconds);

}  // namespace local
