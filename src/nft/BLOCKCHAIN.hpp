#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Random.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"
#include "nft/ServiceSettings.hpp"
#include "nft/Sprite.hpp"
#include "platform/Http.hpp"

namespace Vantor {

// Why a request failed, in three parts; the error panel shows them joined by single blanks.
struct ServiceFailure {
    std::string origin;   // the operation, "BLOCKCHAIN.MintNFT"
    std::string details;  // "no answer" or "HTTP 503"
    std::string message;  // the transport's error text or the service's message
    long status = 0;      // the answer's HTTP status; 0 when no answer came
    std::string Text() const { return origin + " " + details + " " + message; }
};

// The client of the blockchain service: builds each request with its credentials, sends it,
// decodes the answer and calls back on the main thread.
//
// Failed requests are issued again with the same arguments after a capped exponential backoff
// with jitter (RetryPolicy, on real time, one attempt in flight per call). An answer that says
// the request itself is refused (4xx but 408, 425 and 429) is final: the same request would get
// the same answer. When the client stops (a final answer, or the attempts ran out) the caller's
// success callback is never called, and the error panel shows the last failure unless the
// caller passed a `GiveUp` handler, which then has the say (BurnNFTs and CancelOrder have called
// their error callback after every failure, the last one included). GetProjectDetails,
// GetListOfProjects and GetLeaderboard are never issued again.
//
// Requests that change something at the service (player creation, mint, burn, buy, orders,
// top-up) have no time-out of their own once connected: a slow answer is waited for, since the
// first attempt would still be at work when a second went out. A mint or burn may pass
// `WriteChecks`: after a failure that may have come after the service did the work (no answer,
// or a 5xx), `checkDone` asks the caller, who looks at the service; "done" ends the call (the
// caller has placed what was made), "not done" issues it again.
class BLOCKCHAIN final : public engine::SingletonBehaviour<BLOCKCHAIN> {
public:
    template <typename T>
    using Callback = std::function<void(const T&)>;
    // Called once when the client stops trying; the caller tells the player (ShowError).
    using GiveUp = std::function<void(const ServiceFailure&)>;
    struct WriteChecks {
        // Answers whether the service did the work after all: `answer(true)` ends the call.
        std::function<void(std::function<void(bool done)> answer)> checkDone;
        GiveUp giveUp;
    };

    // `jitterSeed` 0 seeds the backoff's jitter from the scene's cosmetic random source.
    explicit BLOCKCHAIN(ServiceSettings settings, std::uint64_t jitterSeed = 0);
    ~BLOCKCHAIN() override;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BLOCKCHAIN"; }

    void CreatePlayer(Callback<User> callback, const std::string& userName);
    void GetBalanceListOfPlayer(const std::string& userAddress,
                                Callback<std::vector<Balance>> callback);
    // `giveUp` (after the error panel) lets a screen waiting for the top-up close.
    void PayForToken(const std::string& userToken, int tier,
                     Callback<PayForTokenResponse> callback, GiveUp giveUp = {});
    void MintNFT(const std::string& userToken, const std::string& projectId,
                 Callback<Asset> callback, WriteChecks checks = {});
    void GetListOfAssets(const std::string& collectionAddress, const std::string& userAddress,
                         Callback<std::vector<Asset>> callback);
    void GetListOfAssetsFromImx(const std::string& userAddress,
                                Callback<std::vector<AssetIMX>> callback);
    void BurnNFTs(const std::string& userToken, const std::string& projectId,
                  const std::string& firstTokenId, const std::string& secondTokenId,
                  Callback<BurnResponse> callback, std::function<void()> errorCallback = {},
                  WriteChecks checks = {});
    void BuyNFT(const std::string& userToken, int orderId, Callback<BuyResponse> callback,
                GiveUp giveUp = {});
    void GetProjectDetails(int projectNo, Callback<Project> callback);
    // `giveUp` runs after the error panel has shown the failure.
    void GetListOfProjects(Callback<std::vector<Project>> callback, GiveUp giveUp = {});
    // The project is the account store's current one, read now.
    void GetLeaderboard(Callback<std::vector<Leader>> callback);
    void CreateOrder(const std::string& userToken, const std::string& tokenId,
                     const std::string& sellAmount, Callback<CreateOrderResponse> callback,
                     GiveUp giveUp = {});
    // The answer's body is not read.
    void CancelOrder(const std::string& orderId, const std::string& userToken,
                     std::function<void()> callback, std::function<void()> errorCallback = {},
                     GiveUp giveUp = {});
    // The player's token is not sent: the listing uses the tenant's credentials.
    void GetListOfOrders(const std::string& userToken, const std::string& projectId,
                         Callback<std::vector<Order>> callback);
    // The URL is fetched as given; no credentials, no retry. A failure is logged and gives
    // nullptr.
    void DownloadSprite(const std::string& url, std::function<void(SpritePtr)> callback);

    const ServiceSettings& Settings() const { return _settings; }
    // Calls not finished yet: in flight or waiting to be issued again.
    std::size_t PendingCalls() const { return _calls.size(); }
    // The error panel with the failure (or the log when the scene has no panel).
    void ShowError(const ServiceFailure& failure);
    // Whether the service refused the request itself, so that issuing it again cannot help.
    static bool IsFinal(const ServiceFailure& failure);

private:
    enum class OnFailure { Reissue, LogAndReissue, ErrorCallbackAndReissue, ShowPanel };
    struct Call;
    using Decoder = std::function<std::optional<std::function<void()>>(const std::string& body,
                                                                       std::string& error)>;

    void Start(std::string op, std::string method, std::string path,
               std::optional<std::string> authorization, std::optional<std::string> body,
               OnFailure onFailure, Decoder decode, std::function<void()> errorCallback = {},
               WriteChecks checks = {});
    void Issue(const std::shared_ptr<Call>& call);
    void Answered(std::uint64_t callId, const platform::HttpResponse& response);
    void Failed(const std::shared_ptr<Call>& call, ServiceFailure failure);
    void Reissue(const std::shared_ptr<Call>& call, const ServiceFailure& failure);
    void Stop(const std::shared_ptr<Call>& call, const ServiceFailure& failure);
    void CancelAll();

    std::string TenantAuth() const;
    std::string TenantAndPlayerAuth(const std::string& userToken) const;
    static std::string PlayerAuth(const std::string& userToken);
    std::string TenantPath() const;

    template <typename T>
    static Decoder ObjectDecoder(Callback<T> callback);
    template <typename T>
    static Decoder ArrayDecoder(Callback<std::vector<T>> callback);

    ServiceSettings _settings;
    std::uint64_t _jitterSeed;
    engine::Random _jitter;
    std::uint64_t _nextCallId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<Call>> _calls;
    std::vector<platform::HttpRequestId> _downloads;
};

}  // namespace Vantor
