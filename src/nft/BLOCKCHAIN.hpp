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
    std::string Text() const { return origin + " " + details + " " + message; }
};

// The client of the blockchain service: builds each request with its credentials, sends it,
// decodes the answer and calls back on the main thread.
//
// Failed requests are issued again with the same arguments after a capped exponential backoff
// with jitter (RetryPolicy, on real time, one attempt in flight per call). When the attempts run
// out, the caller's success callback is never called and the error panel shows the last failure
// (BurnNFTs and CancelOrder have called their error callback after every failure, the last one
// included). GetProjectDetails, GetListOfProjects and GetLeaderboard are never issued again: a
// failure goes to the error panel at once.
class BLOCKCHAIN final : public engine::SingletonBehaviour<BLOCKCHAIN> {
public:
    template <typename T>
    using Callback = std::function<void(const T&)>;

    // `jitterSeed` 0 seeds the backoff's jitter from the scene's cosmetic random source.
    explicit BLOCKCHAIN(ServiceSettings settings, std::uint64_t jitterSeed = 0);
    ~BLOCKCHAIN() override;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BLOCKCHAIN"; }

    void CreatePlayer(Callback<User> callback, const std::string& userName);
    void GetBalanceListOfPlayer(const std::string& userAddress,
                                Callback<std::vector<Balance>> callback);
    void PayForToken(const std::string& userToken, int tier,
                     Callback<PayForTokenResponse> callback);
    void MintNFT(const std::string& userToken, const std::string& projectId,
                 Callback<Asset> callback);
    void GetListOfAssets(const std::string& collectionAddress, const std::string& userAddress,
                         Callback<std::vector<Asset>> callback);
    void GetListOfAssetsFromImx(const std::string& userAddress,
                                Callback<std::vector<AssetIMX>> callback);
    void BurnNFTs(const std::string& userToken, const std::string& projectId,
                  const std::string& firstTokenId, const std::string& secondTokenId,
                  Callback<BurnResponse> callback, std::function<void()> errorCallback = {});
    void BuyNFT(const std::string& userToken, int orderId, Callback<BuyResponse> callback);
    void GetProjectDetails(int projectNo, Callback<Project> callback);
    void GetListOfProjects(Callback<std::vector<Project>> callback);
    // The project is the account store's current one, read now.
    void GetLeaderboard(Callback<std::vector<Leader>> callback);
    void CreateOrder(const std::string& userToken, const std::string& tokenId,
                     const std::string& sellAmount, Callback<CreateOrderResponse> callback);
    // The answer's body is not read.
    void CancelOrder(const std::string& orderId, const std::string& userToken,
                     std::function<void()> callback, std::function<void()> errorCallback = {});
    // The player's token is not sent: the listing uses the tenant's credentials.
    void GetListOfOrders(const std::string& userToken, const std::string& projectId,
                         Callback<std::vector<Order>> callback);
    // The URL is fetched as given; no credentials, no retry. A failure is logged and gives
    // nullptr.
    void DownloadSprite(const std::string& url, std::function<void(SpritePtr)> callback);

    const ServiceSettings& Settings() const { return _settings; }
    // Calls not finished yet: in flight or waiting to be issued again.
    std::size_t PendingCalls() const { return _calls.size(); }

private:
    enum class OnFailure { Reissue, LogAndReissue, ErrorCallbackAndReissue, ShowPanel };
    struct Call;
    using Decoder = std::function<std::optional<std::function<void()>>(const std::string& body,
                                                                       std::string& error)>;

    void Start(std::string op, std::string method, std::string path,
               std::optional<std::string> authorization, std::optional<std::string> body,
               OnFailure onFailure, Decoder decode, std::function<void()> errorCallback = {});
    void Issue(const std::shared_ptr<Call>& call);
    void Answered(std::uint64_t callId, const platform::HttpResponse& response);
    void Failed(const std::shared_ptr<Call>& call, ServiceFailure failure);
    void ShowError(const ServiceFailure& failure);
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
