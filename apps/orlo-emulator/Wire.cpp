/*
 * Turns store records into the JSON answers of the service. Each builder copies from the record it
 * is given and does not read the store, so an answer shows the state at the moment that record was
 * filled. Names, descriptions and picture URLs are derived from project and level by one set of
 * helpers. The JSON type keeps insertion order, so the order of members inside the braces is the
 * order on the wire.
 */
#include "Wire.hpp"

#include "Wei.hpp"

#include <cstdio>

namespace orlo {

namespace {

// Pads the row id to 64 hex digits, so row 26 becomes "0x", 62 zeros and "1a". With prefix and
// terminator that is 67 characters, which the buffer holds.
std::string ImxId(std::int64_t rowId) {
    char text[80];
    std::snprintf(text, sizeof text, "0x%064llx", static_cast<unsigned long long>(rowId));
    return text;
}

} // namespace

std::string Wire::TokenName(const orlo::Project& project, int level) {
    return project.name + " LVL" + std::to_string(level);
}

std::string Wire::TokenDescription(const orlo::Project& project, int level) {
    return "A level " + std::to_string(level) + " token of " + project.name + ". Merge two to reach level " +
           std::to_string(level + 1) + ".";
}

// The base URL must not end in a slash, as the path brings its own: project 3 at level 2 adds
// /images/tokens/3/2.png.
std::string Wire::TokenImageUrl(std::int64_t projectNo, int level) const {
    return _baseUrl + "/images/tokens/" + std::to_string(projectNo) + "/" + std::to_string(level) + ".png";
}

std::string Wire::ProjectIconUrl(std::int64_t projectNo) const {
    return _baseUrl + "/images/projects/" + std::to_string(projectNo) + ".png";
}

// The one record that carries the player's token and private key, so it belongs in the answer to a
// creation and nowhere else.
Json Wire::User(const NewPlayer& created) const {
    return Json{{"user_token", created.userToken},
                {"user_id", created.player.userId},
                {"username", created.player.username},
                {"address", created.player.address},
                {"privatekey", created.privateKey}};
}

// No amount is reported as on its way out, so withdrawable equals the balance. Wei go out as text
// because readers that hold JSON numbers as doubles lose digits above 2^53, about 0.009 ETH.
Json Wire::Balance(const Player& player) const {
    return Json{{"token_address", ""},
                {"symbol", "ETH"},
                {"balance", std::to_string(player.balanceWei)},
                {"preparing_withdrawal", "0"},
                {"withdrawable", std::to_string(player.balanceWei)}};
}

Json Wire::Metadata(const TokenView& view) const {
    return Json{{"name", TokenName(view.project, view.token.level)},
                {"description", TokenDescription(view.project, view.token.level)},
                {"image_url", TokenImageUrl(view.project.projectNo, view.token.level)},
                {"level", view.token.level},
                {"collectable", true}};
}

Json Wire::Collection(const orlo::Project& project) const {
    return Json{{"name", project.name}, {"icon_url", ProjectIconUrl(project.projectNo)}};
}

Json Wire::Asset(const TokenView& view) const {
    // Starts as an explicit array: a default Json is null, and a token without orders must answer
    // [] instead.
    Json sellOrders = Json::array();
    // The qualified name is needed, since inside Wire plain Order means the member function.
    for (const orlo::Order& order : view.orders) {
        sellOrders.push_back(Json{{"order_id", order.orderId},
                                  {"user", order.seller},
                                  {"status", order.status},
                                  {"buy_quantity", std::to_string(order.priceWei)},
                                  {"buy_decimals", kEthDecimals}});
    }
    // market_status follows the last order alone: a cancelled order followed by an active one
    // gives "active". remaining_count is supply minus minted, so burned tokens do not come back:
    // 100 in supply, 7 minted and 4 burned leave 93.
    return Json{{"token_address", view.project.collectionAddress},
                {"token_id", view.token.tokenId},
                {"user", view.token.owner},
                {"name", TokenName(view.project, view.token.level)},
                {"description", TokenDescription(view.project, view.token.level)},
                {"image_url", TokenImageUrl(view.project.projectNo, view.token.level)},
                {"status", view.token.status},
                {"market_status", view.OnSale() ? "active" : "inactive"},
                {"minted_count", view.project.mintedCount},
                {"remaining_count", view.project.RemainingCount()},
                {"burned_count", view.project.burnedCount},
                {"metadata", Metadata(view)},
                {"orders", Json{{"sell_orders", sellOrders}}}};
}

// The status here is fixed text rather than the token's own, and orders and counters are left out.
// The extra id is made from the row id, not from the token id.
Json Wire::AssetImx(const TokenView& view) const {
    return Json{{"token_address", view.project.collectionAddress},
                {"token_id", view.token.tokenId},
                {"id", ImxId(view.token.rowId)},
                {"user", view.token.owner},
                {"status", "imx"},
                {"uri", ""},
                {"name", TokenName(view.project, view.token.level)},
                {"description", TokenDescription(view.project, view.token.level)},
                {"image_url", TokenImageUrl(view.project.projectNo, view.token.level)},
                {"metadata", Metadata(view)},
                {"collection", Collection(view.project)},
                {"created_at", view.token.createdAt},
                {"updated_at", view.token.updatedAt}};
}

// The ids are passed on as the result holds them. The load tool compares them with the last twelve
// characters of the ids it sent, so their form matters to it.
Json Wire::Burn(const BurnResult& result) const {
    return Json{{"burned_token_ids", Json::array({result.firstTokenId, result.secondTokenId})},
                {"new_token_data", Asset(result.made)}};
}

Json Wire::Project(const orlo::Project& project) const {
    return Json{{"project_id", project.projectId},
                {"project_no", project.projectNo},
                {"project_name", project.name},
                {"project_description", project.description},
                {"project_icon_url", ProjectIconUrl(project.projectNo)},
                {"collection_address", project.collectionAddress},
                {"total_supply", project.totalSupply},
                {"minted_count", project.mintedCount},
                {"is_live", project.isLive},
                {"remaining_count", project.RemainingCount()},
                {"burned_count", project.burnedCount}};
}

// Joins three records: user is the order's seller, not the token's present owner, and both
// timestamps are the order's own.
Json Wire::Order(const OrderView& view) const {
    const std::string price = std::to_string(view.order.priceWei);
    // The marketplace charges no fees here: the buyer pays exactly the seller's price.
    return Json{
        {"order_id", view.order.orderId},
        {"status", view.order.status},
        {"user", view.order.seller},
        {"sell",
         Json{{"type", "ERC721"},
              {"data", Json{{"token_id", view.token.tokenId},
                            {"id", ImxId(view.token.rowId)},
                            {"token_address", view.project.collectionAddress},
                            {"quantity", "1"},
                            {"quantity_with_fees", ""},
                            {"properties", Json{{"name", TokenName(view.project, view.token.level)},
                                                {"image_url", TokenImageUrl(view.project.projectNo, view.token.level)},
                                                {"collection", Collection(view.project)}}}}}}},
        {"buy", Json{{"type", "ETH"},
                     {"data", Json{{"token_address", ""},
                                   {"decimals", kEthDecimals},
                                   {"quantity", price},
                                   {"quantity_with_fees", price}}}}},
        {"amount_sold", nullptr},
        {"expiration_timestamp", ""},
        {"timestamp", view.order.createdAt},
        {"updated_timestamp", view.order.updatedAt}};
}

// Reports the level of the row's token as the maximum, so the row must already hold the wallet's
// highest token.
Json Wire::Leader(const LeaderRow& row) const {
    return Json{{"user", row.address},
                {"token_address", row.project.collectionAddress},
                {"token_id", row.token.tokenId},
                {"name", TokenName(row.project, row.token.level)},
                {"max_level", row.token.level}};
}

} // namespace orlo
