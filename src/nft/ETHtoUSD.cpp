/*
 * Fetches two exchange rates over HTTP at start and turns amounts into price text with them. Each
 * rate has its own request slot, where zero means that no request is out. A formatter without its
 * rate starts a request and returns an empty text, so callers must ask again later to get the
 * price.
 */
#include "nft/ETHtoUSD.hpp"

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ServiceJson.hpp"
#include "platform/Services.hpp"

namespace Vantor {

ETHtoUSD::ETHtoUSD(std::string priceUrl, double timeoutSeconds)
    : _priceUrl(std::move(priceUrl)), _timeoutSeconds(timeoutSeconds) {
    // The request paths have no leading slash, so the root must end in one.
    if (!_priceUrl.empty() && _priceUrl.back() != '/') _priceUrl += '/';
}

ETHtoUSD::~ETHtoUSD() {
    CancelRequests();
}

void ETHtoUSD::Start() {
    RequestEthCost();
    RequestUsdCost();
}

void ETHtoUSD::OnDestroy() {
    CancelRequests();
}

void ETHtoUSD::CancelRequests() {
    // Runs from both OnDestroy and the destructor. The early return lets the second call finish
    // without reaching for the scene once the ids are cleared.
    if (!_ethRequest && !_usdRequest) return;
    if (platform::Http* http = GetScene().Services().http) {
        if (_ethRequest) http->Cancel(_ethRequest);
        if (_usdRequest) http->Cancel(_usdRequest);
    }
    _ethRequest = _usdRequest = 0;
}

void ETHtoUSD::Get(const std::string& pathAndQuery, platform::HttpRequestId& slot,
                   std::function<void(const std::string& body)> onBody) {
    if (slot) return;  // already asked
    platform::Http* http = GetScene().Services().http;
    if (!http) return;
    platform::HttpRequest request;
    request.url = _priceUrl + pathAndQuery;
    request.timeoutSeconds = _timeoutSeconds;
    slot = http->Send(std::move(request), [this, &slot, onBody = std::move(onBody)](
                                              const platform::HttpResponse& response) {
        // Freed before the outcome is looked at, so a failed or undecodable answer leaves the way
        // open for another try.
        slot = 0;
        if (IsDestroyed()) return;
        if (!response.transportOk) {
            GetScene().GetLog().Error(response.error);
        } else if (!response.Ok()) {
            GetScene().GetLog().Error("HTTP/1.1 " + std::to_string(response.status));
        } else {
            onBody(response.body);
        }
    });
}

void ETHtoUSD::RequestEthCost() {
    Get("data/price?fsym=ETH&tsyms=BTC,USD,EUR", _ethRequest, [this](const std::string& body) {
        std::string error;
        if (auto cost = DecodeObject<ETHcost>(body, &error)) {
            ethCost = *cost;
        } else {
            GetScene().GetLog().Error("ETHtoUSD: " + error);
        }
    });
}

void ETHtoUSD::RequestUsdCost() {
    Get("data/price?fsym=USD&tsyms=ETH", _usdRequest, [this](const std::string& body) {
        std::string error;
        if (auto cost = DecodeObject<USDcost>(body, &error)) {
            usdCost = *cost;
        } else {
            GetScene().GetLog().Error("ETHtoUSD: " + error);
        }
    });
}

// At a rate of 2000, 0.5 ETH gives "($1000)", as trailing zeros are dropped.
std::string ETHtoUSD::NiceFormatUSD(double eth) {
    if (!ethCost) {
        RequestEthCost();
        return "";
    }
    return "($" + FormatOptionalDecimals(static_cast<double>(ethCost->USD) * eth, 2) + ")";
}

std::string ETHtoUSD::NiceFormatETH(double dollars) {
    if (!usdCost) {
        RequestUsdCost();
        return "";
    }
    // Narrowing to float lets FormatSingle pick the shortest matching decimal instead of showing
    // the digits of the double product.
    return FormatSingle(static_cast<float>(static_cast<double>(usdCost->ETH) * dollars), 10);
}

std::string ETHtoUSD::NiceShortFormatETH(double dollars) {
    if (!usdCost) {
        RequestUsdCost();
        return "";
    }
    // Five decimals here against ten above: one dollar at a rate of 0.000512 reads "0.00051"
    // instead of "0.000512".
    return FormatSingle(static_cast<float>(static_cast<double>(usdCost->ETH) * dollars), 5);
}

}  // namespace Vantor
