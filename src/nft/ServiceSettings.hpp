#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nft/RetryPolicy.hpp"

namespace Vantor {

// The deployment settings of the NFT layer, read once at start from assets/nft-service.json.
// They hold the tenant's credentials: never log them, nor put them in an error text.
struct ServiceSettings {
    std::string baseUrl;  // the service, ending in the API version, no trailing "/"
    std::string tenantId;
    std::string apiKey;    // secret
    std::string priceUrl;  // the price API's root; "data/price?..." is appended
    std::string timeUrl;   // a web server whose "date" header gives the network time
    std::string defaultProjectId;
    std::string fallbackCollectionAddress;
    int topUpTier = 0;
    std::string topUpEth;  // the amount the top-up screen announces

    RetryPolicy retry;
    double connectTimeoutSeconds = 10;
    double requestTimeoutSeconds = 30;
    double timeRequestTimeoutSeconds = 10;

    // Errors name the key and what is wrong, never a value.
    static std::optional<ServiceSettings> Parse(std::string_view text, std::string* error);
    static std::optional<ServiceSettings> LoadFile(const std::string& path, std::string* error);

    // Points the settings at a service root: the API under "/api/v0.4", prices and time at the
    // root. An empty root changes nothing.
    void PointAt(const std::string& serviceRoot);

    // Service URLs must use https; plain http is accepted for this machine only (the local
    // emulator), so the tenant key and the player's token never cross a network in the clear.
    static bool IsAcceptableServiceUrl(std::string_view url);
};

}  // namespace Vantor
