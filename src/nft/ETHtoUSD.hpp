#pragma once

#include <optional>
#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "nft/PriceRecords.hpp"
#include "platform/Http.hpp"

namespace Vantor {

// The ETH exchange rates of the start of the run, from the public price API, and the price
// texts built on them. A formatter that finds its rate unknown asks for it again and answers ""
// this time; while that request is out, further calls do not send another.
class ETHtoUSD final : public engine::SingletonBehaviour<ETHtoUSD> {
public:
    // `priceUrl` is the API's root (the settings' "priceUrl").
    ETHtoUSD(std::string priceUrl, double timeoutSeconds = 30);
    ~ETHtoUSD() override;
    std::string TypeName() const override { return "ETHtoUSD"; }

    void Start() override;
    void OnDestroy() override;

    static constexpr const char* ethStringFormat = "0.##########";
    static constexpr const char* shortEthStringFormat = "0.#####";
    static constexpr const char* usdStringFormat = "0.##";

    // "($" + dollars of the ETH amount with "0.##" + ")", or "".
    std::string NiceFormatUSD(double eth);
    // ETH of a dollar amount with "0.##########", or "".
    std::string NiceFormatETH(double dollars);
    // The same with "0.#####", or "".
    std::string NiceShortFormatETH(double dollars);

    const std::optional<ETHcost>& EthCost() const { return ethCost; }
    const std::optional<USDcost>& UsdCost() const { return usdCost; }

    std::optional<ETHcost> ethCost;
    std::optional<USDcost> usdCost;

private:
    void RequestEthCost();
    void RequestUsdCost();
    void Get(const std::string& pathAndQuery, platform::HttpRequestId& slot,
             std::function<void(const std::string& body)> onBody);
    void CancelRequests();

    std::string _priceUrl;
    double _timeoutSeconds;
    platform::HttpRequestId _ethRequest = 0;
    platform::HttpRequestId _usdRequest = 0;
};

}  // namespace Vantor
