#pragma once

#include "Store.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace orlo {

using Json = nlohmann::ordered_json;

// The service's answer records, with their snake_case member names in the service's order.
// Picture URLs point back at this emulator.
class Wire {
public:
    explicit Wire(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

    Json User(const NewPlayer& created) const;
    Json Balance(const Player& player) const;
    Json Asset(const TokenView& view) const;
    Json AssetImx(const TokenView& view) const;
    Json Burn(const BurnResult& result) const;
    Json Project(const orlo::Project& project) const;
    Json Order(const OrderView& view) const;
    Json Leader(const LeaderRow& row) const;

    std::string TokenImageUrl(std::int64_t projectNo, int level) const;
    std::string ProjectIconUrl(std::int64_t projectNo) const;

    // "Clockwork Legion LVL3": the market reads the level from the number after "LVL".
    static std::string TokenName(const orlo::Project& project, int level);
    static std::string TokenDescription(const orlo::Project& project, int level);

private:
    Json Metadata(const TokenView& view) const;
    Json Collection(const orlo::Project& project) const;

    std::string _baseUrl;
};

} // namespace orlo
