#pragma once

#include <memory>
#include <string>

namespace engine {
class Log;
}

namespace orlo {
class Emulator;
}

namespace platform {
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

private:
    LocalService() = default;
    std::unique_ptr<orlo::Emulator> _emulator;
};

// What every host wires for the NFT layer: the HTTP client, the secret box and a reachability
// switch that starts "on".
struct NetworkServices {
    std::unique_ptr<platform::Http> http;
    std::unique_ptr<platform::SecretBox> secrets;
    std::unique_ptr<platform::SwitchableReachability> reachability;

    static NetworkServices Make(const std::string& keyFolder, engine::Log& log);
    ~NetworkServices();
    NetworkServices();
    NetworkServices(NetworkServices&&) noexcept;
    NetworkServices& operator=(NetworkServices&&) noexcept;
};

// Runs the HTTP client until every request in flight has been answered or `limitSeconds` of
// wall time have passed: the headless host's frames then see each answer in the frame after
// its request, whatever the machine's speed.
void SettleHttp(platform::Http& http, double limitSeconds);

}  // namespace local
