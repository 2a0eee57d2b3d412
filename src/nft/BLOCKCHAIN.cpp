/*
 * Turns each service operation into an HTTP request with its path, credentials and JSON body, and
 * keeps it as a Call in `_calls` until it succeeds, is given up or is cancelled. The operations go
 * through Start to Issue; the response arrives in Answered, which delivers the decoded record or
 * hands a ServiceFailure to Failed. Failed reacts by the call's OnFailure mode and leads either to
 * Reissue, which waits and returns to Issue, or to an end of the call. Being listed in `_calls` is
 * what keeps a call alive: late answers and timers look there first and do nothing once it is
 * gone. Sprite downloads bypass this path and are tracked by HTTP id in `_downloads`.
 */
#include "nft/BLOCKCHAIN.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/ErrorPanel.hpp"
#include "nft/ServiceJson.hpp"
#include "nft/UrlEncode.hpp"
#include "nft/UserManager.hpp"
#include "platform/Services.hpp"

namespace Vantor {

// Holds all that is needed to send the same request again: Issue passes `request` on without
// moving from it. `failures` counts over all attempts and drives both the retry limit and the
// delay.
struct BLOCKCHAIN::Call {
    std::uint64_t id = 0;
    std::string op;
    platform::HttpRequest request;
    OnFailure onFailure = OnFailure::Reissue;
    Decoder decode;
    std::function<void()> errorCallback;
    WriteChecks checks;
    int failures = 0;
    platform::HttpRequestId httpId = 0;  // 0 while waiting to be issued again
    engine::CallHandle retry;
};

namespace {

constexpr std::size_t kMaxMessage = 200;
constexpr double kNoTimeLimit = -1;

// The service's own words for a failure: its "message" or "error" member, else the start of
// the body, on one line.
std::string ServiceMessage(const std::string& body) {
    // With exceptions off, a body that is not JSON gives a discarded value; is_object() is then
    // false and the plain text below is used.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_object()) {
        // The order is the priority, and an empty or non-string member is passed over: {"message":
        // "", "error": "sold out"} gives "sold out".
        for (const char* key : {"message", "error", "detail"}) {
            auto it = doc.find(key);
            if (it != doc.end() && it->is_string()) {
                std::string text = it->get<std::string>();
                if (!text.empty()) return text.substr(0, kMaxMessage);
            }
        }
    }
    std::string text;
    // Cutting comes first and each line break becomes one blank, so the text never exceeds
    // kMaxMessage.
    for (char c : body.substr(0, kMaxMessage))
        text += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return text.empty() ? "no message" : text;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

// A seed of 0 means "none chosen": the generator starts from 1 as a stand-by until Awake can reach
// the scene's random source.
BLOCKCHAIN::BLOCKCHAIN(ServiceSettings settings, std::uint64_t jitterSeed)
    : _settings(std::move(settings)),
      _jitterSeed(jitterSeed),
      _jitter(jitterSeed ? jitterSeed : 1) {}

// After OnDestroy both containers are already empty, so this second CancelAll returns before it
// asks for the scene.
BLOCKCHAIN::~BLOCKCHAIN() {
    CancelAll();
}

void BLOCKCHAIN::Awake() {
    // Setting the lowest bit keeps the seed from being 0: a draw of 0 becomes 1, a draw of 6
    // becomes 7. A seed given to the constructor is left alone, so its jitter sequence can be
    // repeated.
    if (_jitterSeed == 0) _jitter.Seed(GetScene().CosmeticRandom().NextUInt() | 1u);
}

void BLOCKCHAIN::OnDestroy() {
    CancelAll();
}

void BLOCKCHAIN::CancelAll() {
    if (_calls.empty() && _downloads.empty()) return;
    // Calls exist only once the component lives in a scene.
    platform::Http* http = GetScene().Services().http;
    if (http) {
        // An httpId of 0 means the call is waiting for its retry or for a checkDone answer, with
        // nothing in flight to cancel.
        for (auto& [id, call] : _calls)
            if (call->httpId) http->Cancel(call->httpId);
        for (auto id : _downloads) http->Cancel(id);
    }
    // Dropping the records also disarms retry timers and checkDone answers still outstanding,
    // since they hold only weak pointers to them.
    _calls.clear();
    _downloads.clear();
}

std::string BLOCKCHAIN::TenantAuth() const {
    return "Bearer " + _settings.apiKey;
}

// The service key and the player's token travel in one header, joined by a colon: "Bearer
// key:token".
std::string BLOCKCHAIN::TenantAndPlayerAuth(const std::string& userToken) const {
    return "Bearer " + _settings.apiKey + ":" + userToken;
}

std::string BLOCKCHAIN::PlayerAuth(const std::string& userToken) {
    return "Bearer " + userToken;
}

std::string BLOCKCHAIN::TenantPath() const {
    return "/tenants/" + PercentEncodeSegment(_settings.tenantId);
}

// Separates reading an answer from delivering it. An unreadable body gives nullopt and fills
// `error`, so it can be handled as a failure; a readable one gives a function that owns the
// record, which Answered runs once the call is off the list.
template <typename T>
BLOCKCHAIN::Decoder BLOCKCHAIN::ObjectDecoder(Callback<T> callback) {
    return
        [callback = std::move(callback)](
            const std::string& body, std::string& error) -> std::optional<std::function<void()>> {
            auto record = DecodeObject<T>(body, &error);
            if (!record) return std::nullopt;
            return [callback, record = std::move(*record)] {
                if (callback) callback(record);
            };
        };
}

// Works like ObjectDecoder, but for a whole list: the callback runs only if DecodeArray returned
// one.
template <typename T>
BLOCKCHAIN::Decoder BLOCKCHAIN::ArrayDecoder(Callback<std::vector<T>> callback) {
    return
        [callback = std::move(callback)](
            const std::string& body, std::string& error) -> std::optional<std::function<void()>> {
            auto list = DecodeArray<T>(body, &error);
            if (!list) return std::nullopt;
            return [callback, list = std::move(*list)] {
                if (callback) callback(list);
            };
        };
}

void BLOCKCHAIN::Start(std::string op, std::string method, std::string path,
                       std::optional<std::string> authorization, std::optional<std::string> body,
                       OnFailure onFailure, Decoder decode, std::function<void()> errorCallback,
                       WriteChecks checks) {
    auto call = std::make_shared<Call>();
    // Ids are not reused, so a late answer to an old call cannot be taken for the answer to a
    // newer one.
    call->id = _nextCallId++;
    call->op = "BLOCKCHAIN." + op;
    call->onFailure = onFailure;
    call->decode = std::move(decode);
    call->errorCallback = std::move(errorCallback);
    call->checks = std::move(checks);
    platform::HttpRequest& request = call->request;
    request.method = std::move(method);
    request.url = _settings.baseUrl + path;
    if (authorization) request.headers.emplace_back("Authorization", std::move(*authorization));
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = std::move(*body);
    }
    request.connectTimeoutSeconds = _settings.connectTimeoutSeconds;
    // A request that changes something is waited for however slow its answer: re-issued after a
    // time-out it would be done twice. Reads keep the time-out.
    request.timeoutSeconds = request.method == "GET" ? _settings.requestTimeoutSeconds : kNoTimeLimit;
    // The call must be listed before it is issued: Issue can fail at once when there is no web
    // access, and the failure path looks for the call in `_calls`.
    _calls.emplace(call->id, call);
    Issue(call);
}

void BLOCKCHAIN::Issue(const std::shared_ptr<Call>& call) {
    call->retry = {};
    platform::Http* http = GetScene().Services().http;
    if (!http) {
        // A host without HTTP counts as a failed attempt with status 0, so it goes through the
        // same backoff and attempt limit as a lost connection.
        Failed(call, {call->op, "no answer", "this host has no web access"});
        return;
    }
    // Only the id goes into the handler, so the request does not keep its Call alive and Answered
    // can tell whether the call still exists.
    std::uint64_t id = call->id;
    call->httpId = http->Send(call->request, [this, id](const platform::HttpResponse& response) {
        Answered(id, response);
    });
}

void BLOCKCHAIN::Answered(std::uint64_t callId, const platform::HttpResponse& response) {
    auto it = _calls.find(callId);
    if (it == _calls.end() || IsDestroyed()) return;
    // This copy keeps the Call alive while the steps below erase it from the map.
    std::shared_ptr<Call> call = it->second;
    // Nothing is in flight from here on, so CancelAll will not cancel a request that has already
    // finished.
    call->httpId = 0;
    if (!response.transportOk) {
        Failed(call,
               {call->op, "no answer", response.error.empty() ? "no answer" : response.error});
        return;
    }
    std::string details = "HTTP " + std::to_string(response.status);
    if (!response.Ok()) {
        Failed(call, {call->op, details, ServiceMessage(response.body), response.status});
        return;
    }
    std::string error;
    // An answer with a good HTTP status can still fail here. The failure keeps that status, say
    // 200, which tells Failed that the work may have been done.
    auto deliver = call->decode(response.body, error);
    if (!deliver) {
        Failed(call, {call->op, details, "the answer could not be read: " + error, response.status});
        return;
    }
    // The call ends before its callback runs, so the callback sees it as finished, may start new
    // calls or may destroy this component; no member is touched afterwards.
    _calls.erase(callId);
    (*deliver)();
}

// For example 404 is final, while 429, 503 and 0 (no answer) are not.
bool BLOCKCHAIN::IsFinal(const ServiceFailure& failure) {
    const long s = failure.status;
    return s >= 400 && s < 500 && s != 408 && s != 425 && s != 429;
}

// The order matters: first the reaction of the call's mode, then the final refusals, then the
// question whether the work was done, and only then another attempt.
void BLOCKCHAIN::Failed(const std::shared_ptr<Call>& call, ServiceFailure failure) {
    engine::Log& log = GetScene().GetLog();
    // Counted before any decision, so Reissue sees 1 after the first failure.
    ++call->failures;
    switch (call->onFailure) {
        case OnFailure::ShowPanel:
            // This mode ends on the first failure. The panel is shown and giveUp runs as well,
            // whereas in Stop giveUp takes the panel's place.
            _calls.erase(call->id);
            ShowError(failure);
            if (call->checks.giveUp) call->checks.giveUp(failure);
            return;
        case OnFailure::LogAndReissue:
            log.Error("Vantor Error: " + failure.message);
            break;
        case OnFailure::ErrorCallbackAndReissue:
            if (call->errorCallback) {
                auto errorCallback = call->errorCallback;
                errorCallback();
                // The callback may have destroyed this component or cancelled its calls; going on
                // would bring back a call that has ended.
                if (IsDestroyed() || !_calls.count(call->id)) return;
            }
            break;
        case OnFailure::Reissue:
            break;
    }
    if (IsFinal(failure)) {
        log.Error("Vantor: " + call->op + " was refused (" + failure.details + ": " + failure.message +
                  "); it is not issued again");
        Stop(call, failure);
        return;
    }
    // No answer, a server error or an answer that cannot be read: the service may have done the
    // work before the answer was lost or spoiled. The caller looks before it goes out again.
    const long status = failure.status;
    // Statuses 0, 503 and 200 lead to the caller's check; 429 or 408 go straight to another
    // attempt.
    const bool mayBeDone = status == 0 || status >= 500 || (status >= 200 && status < 300);
    if (call->checks.checkDone && mayBeDone) {
        // The caller may answer much later. Until then the call stays listed with no request and
        // no timer, and the weak pointer lets a cancel end it meanwhile. The lock is tested before
        // any member is used, because `this` may be gone by then.
        std::weak_ptr<Call> weak = call;
        auto checkDone = call->checks.checkDone;
        checkDone([this, weak, failure](bool done) {
            auto call = weak.lock();
            if (!call || IsDestroyed() || !_calls.count(call->id)) return;
            if (done) {
                GetScene().GetLog().Info("Vantor: " + call->op +
                                         " was done by the service although its answer was lost");
                // The call ends without its success callback or giveUp being run.
                _calls.erase(call->id);
                return;
            }
            Reissue(call, failure);
        });
        return;
    }
    Reissue(call, failure);
}

void BLOCKCHAIN::Reissue(const std::shared_ptr<Call>& call, const ServiceFailure& failure) {
    if (!_settings.retry.MayRetryAfter(call->failures)) {
        GetScene().GetLog().Error("Vantor: " + call->op + " failed " + std::to_string(call->failures) +
                                  " times; giving up");
        Stop(call, failure);
        return;
    }
    double delay = _settings.retry.DelayAfter(call->failures, _jitter);
    GetScene().GetLog().Warning("Vantor: " + call->op + " failed (" + failure.details +
                                "); issuing it again in " + Seconds(delay) + " s");
    std::weak_ptr<Call> weak = call;
    // A weak pointer keeps the timer from holding a cancelled call alive, and the lookup in
    // `_calls` stops one that ended during the wait.
    call->retry = InvokeRealtime(delay, [this, weak] {
        if (auto call = weak.lock(); call && _calls.count(call->id)) Issue(call);
    });
}

// Erases the call before telling anyone, so a giveUp handler no longer finds it among the pending
// calls. The reference stays valid because the callers hold their own shared pointer.
void BLOCKCHAIN::Stop(const std::shared_ptr<Call>& call, const ServiceFailure& failure) {
    _calls.erase(call->id);
    if (call->checks.giveUp)
        call->checks.giveUp(failure);
    else
        ShowError(failure);
}

// Looks the panel up at the time of the failure; without one the text still reaches the log.
void BLOCKCHAIN::ShowError(const ServiceFailure& failure) {
    if (auto* panel = Get<ErrorPanel>()) {
        panel->Show(failure.Text());
    } else {
        GetScene().GetLog().Error("Vantor: " + failure.Text());
    }
}

void BLOCKCHAIN::CreatePlayer(Callback<User> callback, const std::string& userName) {
    Start("CreatePlayer", "POST", TenantPath() + "/players", TenantAuth(),
          EncodeBody(PostUserCreation{"", userName}), OnFailure::Reissue,
          ObjectDecoder<User>(std::move(callback)));
}

void BLOCKCHAIN::GetBalanceListOfPlayer(const std::string& userAddress,
                                        Callback<std::vector<Balance>> callback) {
    Start("GetBalanceListOfPlayer", "GET", "/balances/" + PercentEncodeSegment(userAddress),
          TenantAuth(), std::nullopt, OnFailure::Reissue,
          ArrayDecoder<Balance>(std::move(callback)));
}

// The tier is part of the path and there is no body, so no Content-Type header is sent.
void BLOCKCHAIN::PayForToken(const std::string& userToken, int tier,
                             Callback<PayForTokenResponse> callback, GiveUp giveUp) {
    Start("PayForToken", "POST", "/pay-for-token-tier/" + std::to_string(tier),
          PlayerAuth(userToken), std::nullopt, OnFailure::Reissue,
          ObjectDecoder<PayForTokenResponse>(std::move(callback)), {}, WriteChecks{{}, std::move(giveUp)});
}

void BLOCKCHAIN::MintNFT(const std::string& userToken, const std::string& projectId,
                         Callback<Asset> callback, WriteChecks checks) {
    Start("MintNFT", "POST", TenantPath() + "/tokens/mint", TenantAndPlayerAuth(userToken),
          EncodeBody(PostMint{projectId}), OnFailure::LogAndReissue,
          ObjectDecoder<Asset>(std::move(callback)), {}, std::move(checks));
}

void BLOCKCHAIN::GetListOfAssets(const std::string& collectionAddress,
                                 const std::string& userAddress,
                                 Callback<std::vector<Asset>> callback) {
    // Query values go through PercentEncode, while ids placed in the path go through
    // PercentEncodeSegment.
    Start("GetListOfAssets", "GET",
          TenantPath() + "/tokens?user=" + PercentEncode(userAddress) +
              "&collection=" + PercentEncode(collectionAddress),
          TenantAuth(), std::nullopt, OnFailure::Reissue, ArrayDecoder<Asset>(std::move(callback)));
}

void BLOCKCHAIN::GetListOfAssetsFromImx(const std::string& userAddress,
                                        Callback<std::vector<AssetIMX>> callback) {
    Start("GetListOfAssetsFromImx", "GET",
          TenantPath() + "/imx/tokens?&user=" + PercentEncode(userAddress), TenantAuth(),
          std::nullopt, OnFailure::Reissue, ArrayDecoder<AssetIMX>(std::move(callback)));
}

// After a failure `errorCallback` runs first and `checks.checkDone` second, so the caller hears of
// the failure before being asked whether the burn took place.
void BLOCKCHAIN::BurnNFTs(const std::string& userToken, const std::string& projectId,
                          const std::string& firstTokenId, const std::string& secondTokenId,
                          Callback<BurnResponse> callback, std::function<void()> errorCallback,
                          WriteChecks checks) {
    Start("BurnNFTs", "POST", TenantPath() + "/tokens/burn", TenantAndPlayerAuth(userToken),
          EncodeBody(PostBurn{projectId, firstTokenId, secondTokenId}),
          OnFailure::ErrorCallbackAndReissue, ObjectDecoder<BurnResponse>(std::move(callback)),
          std::move(errorCallback), std::move(checks));
}

void BLOCKCHAIN::BuyNFT(const std::string& userToken, int orderId, Callback<BuyResponse> callback,
                        GiveUp giveUp) {
    Start("BuyNFT", "POST", TenantPath() + "/tokens/buy", PlayerAuth(userToken),
          EncodeBody(OrderId{orderId}), OnFailure::Reissue,
          ObjectDecoder<BuyResponse>(std::move(callback)), {}, WriteChecks{{}, std::move(giveUp)});
}

void BLOCKCHAIN::GetProjectDetails(int projectNo, Callback<Project> callback) {
    Start("GetProjectDetails", "GET", "/projects/" + std::to_string(projectNo), TenantAuth(),
          std::nullopt, OnFailure::ShowPanel, ObjectDecoder<Project>(std::move(callback)));
}

void BLOCKCHAIN::GetListOfProjects(Callback<std::vector<Project>> callback, GiveUp giveUp) {
    Start("GetListOfProjects", "GET", TenantPath() + "/projects", TenantAuth(), std::nullopt,
          OnFailure::ShowPanel, ArrayDecoder<Project>(std::move(callback)), {},
          WriteChecks{{}, std::move(giveUp)});
}

void BLOCKCHAIN::GetLeaderboard(Callback<std::vector<Leader>> callback) {
    // Without a UserManager or a current project, the board of project 0 is requested. No
    // Authorization header is sent.
    int projectNo = 0;
    if (auto* users = Get<UserManager>(); users && users->project)
        projectNo = users->project->project_no;
    Start("GetLeaderboard", "GET", "/leaderboard/" + std::to_string(projectNo), std::nullopt,
          std::nullopt, OnFailure::ShowPanel, ArrayDecoder<Leader>(std::move(callback)));
}

void BLOCKCHAIN::CreateOrder(const std::string& userToken, const std::string& tokenId,
                             const std::string& sellAmount,
                             Callback<CreateOrderResponse> callback, GiveUp giveUp) {
    std::string amount = sellAmount;
    // Accepts an amount typed with a decimal comma: "1,5" is sent as "1.5".
    std::replace(amount.begin(), amount.end(), ',', '.');
    Start("CreateOrder", "POST", TenantPath() + "/orders", TenantAndPlayerAuth(userToken),
          EncodeBody(PostCreateOrder{tokenId, amount}), OnFailure::Reissue,
          ObjectDecoder<CreateOrderResponse>(std::move(callback)), {},
          WriteChecks{{}, std::move(giveUp)});
}

void BLOCKCHAIN::CancelOrder(const std::string& orderId, const std::string& userToken,
                             std::function<void()> callback, std::function<void()> errorCallback,
                             GiveUp giveUp) {
    // A decoder that cannot fail: once the HTTP status is good the cancel counts as done, even
    // with an empty body.
    Decoder ignoreBody = [callback = std::move(callback)](
                             const std::string&,
                             std::string&) -> std::optional<std::function<void()>> {
        return [callback] {
            if (callback) callback();
        };
    };
    Start("CancelOrder", "DELETE", TenantPath() + "/orders/" + PercentEncodeSegment(orderId),
          TenantAndPlayerAuth(userToken), std::nullopt, OnFailure::ErrorCallbackAndReissue,
          std::move(ignoreBody), std::move(errorCallback), WriteChecks{{}, std::move(giveUp)});
}

// Asks for active orders only, and for a single page of 30; no further page is requested.
void BLOCKCHAIN::GetListOfOrders(const std::string& /*userToken*/, const std::string& projectId,
                                 Callback<std::vector<Order>> callback) {
    Start("GetListOfOrders", "GET",
          TenantPath() + "/orders?project_id=" + PercentEncode(projectId) +
              "&status=active&page_size=30",
          TenantAuth(), std::nullopt, OnFailure::Reissue, ArrayDecoder<Order>(std::move(callback)));
}

void BLOCKCHAIN::DownloadSprite(const std::string& url, std::function<void(SpritePtr)> callback) {
    platform::Http* http = GetScene().Services().http;
    auto fail = [this, url](const std::string& why) {
        GetScene().GetLog().Error(why + " for url: " + url);
    };
    if (!http) {
        fail("this host has no web access");
        if (callback) callback(nullptr);
        return;
    }
    platform::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = _settings.connectTimeoutSeconds;
    request.timeoutSeconds = _settings.requestTimeoutSeconds;
    // The handler needs its own request id, which is known only when Send returns, so both share
    // this holder and it is filled in afterwards.
    auto holder = std::make_shared<platform::HttpRequestId>(0);
    *holder =
        http->Send(std::move(request), [this, url, fail, holder, callback = std::move(callback)](
                                           const platform::HttpResponse& response) {
            // Comes first, so a finished download leaves the list on every path and is not
            // cancelled later.
            std::erase(_downloads, *holder);
            if (IsDestroyed()) return;
            // Stays null through every failure below, so the callback runs once either way and can
            // tell failure by nullptr.
            SpritePtr sprite;
            if (!response.transportOk) {
                fail(response.error.empty() ? "no answer" : response.error);
            } else if (!response.Ok()) {
                fail("HTTP/1.1 " + std::to_string(response.status));
            } else {
                std::string error;
                auto decoded = Sprite::FromBytes(url, response.body, &error);
                if (decoded) {
                    sprite = std::make_shared<const Sprite>(std::move(*decoded));
                } else {
                    fail(error);
                }
            }
            if (callback) callback(sprite);
        });
    // Listed so that CancelAll can stop the download when the component goes away.
    _downloads.push_back(*holder);
}

}  // namespace Vantor
