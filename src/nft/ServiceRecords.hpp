#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The blockchain service's wire records, with the service's own snake_case member names. Answers
// ignore members they do not know and leave missing ones empty (see ServiceJson.hpp).
namespace Vantor {

// Request bodies: members go out in the order of the fields.
struct PostUserCreation {
    std::string project_id;  // never filled by the game
    std::string username;
};

struct PostMint {
    std::string project_id;
};

struct PostBurn {
    std::string project_id;
    std::string first_token_id;
    std::string second_token_id;
};

struct PostCreateOrder {
    std::string token_id;
    std::string sell_amount;  // ETH as decimal text with a point
};

struct OrderId {
    int order_id = 0;
};

// Answers.
struct User {
    std::string user_token;  // secret
    std::string user_id;
    std::string username;
    std::string address;
    std::string privatekey;  // secret
};

struct Balance {
    std::string token_address;
    std::string symbol;
    std::string balance;  // smallest unit (10^-18 ETH), decimal text
    std::string preparing_withdrawal;
    std::string withdrawable;
};

struct Metadata {
    std::string name;
    std::string description;
    std::string image_url;
    int level = 0;
    bool collectable = false;
};

struct SellOrder {
    int order_id = 0;
    std::string user;
    std::string status;
    std::string buy_quantity;
    int buy_decimals = 0;
};

struct Orders {
    std::vector<SellOrder> sell_orders;  // the last one is the token's current order
};

enum class MarketStatus { active = 0, inactive = 1 };
const char* MarketStatusName(MarketStatus status);

struct Asset {
    std::string token_address;
    std::string token_id;
    std::string user;
    std::string name;
    std::string description;
    std::string image_url;
    std::string status;         // "MINTED" for a live token
    std::string market_status;  // MarketStatusName: "active" while a sell order is open
    int minted_count = 0;
    int remaining_count = 0;
    int burned_count = 0;
    Metadata metadata;
    Orders orders;
};

struct Collection {
    std::string name;
    std::string icon_url;
};

struct AssetIMX {
    std::string token_address;
    std::string token_id;
    std::string id;
    std::string user;
    std::string status;
    std::string uri;
    std::string name;
    std::string description;
    std::string image_url;
    Metadata metadata;
    Collection collection;
    std::string created_at;
    std::string updated_at;
};

struct SellDataProperties {
    std::string name;  // carries "LVL" and the level number
    std::string image_url;
    Collection collection;
};

struct SellData {
    std::string token_id;
    std::string id;
    std::string token_address;
    std::string quantity;
    std::string quantity_with_fees;
    SellDataProperties properties;
};

struct Sell {
    std::string type;
    SellData data;
};

struct BuyData {
    std::string token_address;
    int decimals = 0;
    std::string quantity;
    std::string quantity_with_fees;  // price shown to buyers, in 10^-decimals ETH
};

struct Buy {
    std::string type;
    BuyData data;
};

struct Order {
    int order_id = 0;
    std::string status;
    std::string user;
    Sell sell;
    Buy buy;
    // amount_sold is not read.
    std::string expiration_timestamp;
    std::string timestamp;
    std::string updated_timestamp;
};

struct BurnResponse {
    std::vector<std::string> burned_token_ids;  // the last 12 characters of each token_id
    Asset new_token_data;
};

struct Project {
    std::string project_id;
    int project_no = 0;
    std::string project_name;
    std::string project_description;
    std::string project_icon_url;
    std::string collection_address;
    int total_supply = 0;
    int minted_count = 0;
    bool is_live = false;
    int remaining_count = 0;
    int burned_count = 0;
};

struct Leader {
    std::string user;
    std::string token_address;
    std::string token_id;
    std::string name;
    int max_level = 0;
};

struct CreateOrderResponse {
    std::string order_id;  // decimal text of an integer
};

struct BuyResponse {
    int trade_id = 0;  // above 0 when the trade went through
    std::string status;
};

struct PayForTokenResponse {
    std::string message;
};

}  // namespace Vantor
