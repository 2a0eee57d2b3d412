#include "EmulatorFixture.hpp"

namespace orlo::test {
namespace {

class MarketTest : public EmulatorTest {
protected:
    std::string List(const TestPlayer& seller, const std::string& tokenId, const std::string& price) {
        const Answer a = Post(Tenant("/orders"), PairForm(seller), Json{{"token_id", tokenId}, {"sell_amount", price}});
        EXPECT_EQ(a.status, 200) << a.body.dump();
        EXPECT_TRUE(a.body["order_id"].is_string()) << "order ids come back as text";
        return a.body.value("order_id", "");
    }
    Answer Buy(const TestPlayer& buyer, const std::string& orderId) {
        return Post(Tenant("/tokens/buy"), PlayerForm(buyer), Json{{"order_id", std::stoll(orderId)}});
    }
    std::string Balance(const TestPlayer& player) {
        const Answer a = Get(Api("/balances/" + player.address), TenantForm());
        EXPECT_EQ(a.status, 200);
        return a.body.empty() ? "" : a.body[0].value("balance", "");
    }
    Answer TopUp(const TestPlayer& player) {
        // The game sends this POST with no body at all.
        return Post(Api("/pay-for-token-tier/1"), PlayerForm(player), std::string());
    }
};

TEST_F(MarketTest, AnOrderIsListedMarkedOnTheTokenAndCancelled) {
    const TestPlayer seller = CreatePlayer();
    const std::string tokenId = Mint(seller)["token_id"];
    EXPECT_EQ(Post(Tenant("/orders"), PairForm(seller), Json{{"token_id", tokenId}, {"sell_amount", "0,5"}}).status,
              400)
        << "a decimal comma is not a price";
    const std::string orderId = List(seller, tokenId, "0.5");
    EXPECT_EQ(Post(Tenant("/orders"), PairForm(seller), Json{{"token_id", tokenId}, {"sell_amount", "1"}}).status, 409)
        << "listed twice";

    const Json asset = Listing(seller)[0];
    EXPECT_EQ(asset["market_status"], "active");
    ASSERT_EQ(asset["orders"]["sell_orders"].size(), 1u);
    EXPECT_EQ(asset["orders"]["sell_orders"][0]["order_id"], std::stoll(orderId));
    EXPECT_EQ(asset["orders"]["sell_orders"][0]["buy_quantity"], "500000000000000000");

    const Answer orders = Get(Tenant("/orders?project_id=" + ProjectId(1) + "&status=active&page_size=30"), TenantForm());
    ASSERT_EQ(orders.status, 200);
    ASSERT_EQ(orders.body.size(), 1u);
    const Json& order = orders.body[0];
    EXPECT_EQ(order["order_id"], std::stoll(orderId));
    EXPECT_EQ(order["user"], seller.address);
    EXPECT_EQ(order["sell"]["data"]["token_id"], tokenId);
    EXPECT_NE(order["sell"]["data"]["properties"]["name"].get<std::string>().find("LVL1"), std::string::npos);
    EXPECT_EQ(order["sell"]["data"]["properties"]["collection"]["name"], "Clockwork Legion");
    EXPECT_EQ(order["buy"]["data"]["decimals"], 18);
    EXPECT_EQ(order["buy"]["data"]["quantity_with_fees"], "500000000000000000");

    // A cancel carries no body; repeating it (a lost answer) succeeds again.
    EXPECT_EQ(Delete(Tenant("/orders/" + orderId), PairForm(seller)).status, 200);
    EXPECT_EQ(Delete(Tenant("/orders/" + orderId), PairForm(seller)).status, 200);
    EXPECT_EQ(Delete(Tenant("/orders/999"), PairForm(seller)).status, 404);
    EXPECT_EQ(Listing(seller)[0]["market_status"], "inactive");
    EXPECT_EQ(Listing(seller)[0]["orders"]["sell_orders"][0]["status"], "cancelled");
    EXPECT_EQ(Get(Tenant("/orders?project_id=" + ProjectId(1) + "&status=active"), TenantForm()).body, Json::array());
}

TEST_F(MarketTest, OrderListsArePagedAndFilteredByProject) {
    const TestPlayer seller = CreatePlayer();
    for (int i = 0; i < 3; ++i) {
        List(seller, Mint(seller)["token_id"], "0.001");
    }
    List(seller, Mint(seller, 2)["token_id"], "0.001");
    const std::string query = Tenant("/orders?project_id=" + ProjectId(1) + "&status=active&page_size=");
    EXPECT_EQ(Get(query + "2", TenantForm()).body.size(), 2u);
    EXPECT_EQ(Get(query + "30", TenantForm()).body.size(), 3u);
    EXPECT_EQ(Get(query + "0", TenantForm()).status, 400);
    EXPECT_EQ(Get(query + "many", TenantForm()).status, 400);
    EXPECT_EQ(Get(Tenant("/orders?status=active"), TenantForm()).body.size(), 4u);
    EXPECT_EQ(Get(Tenant("/orders?project_id=" + ProjectId(1) + "&status=active"), "").status, 401);
}

TEST_F(MarketTest, TopUpCreditsTierOneInWei) {
    const TestPlayer player = CreatePlayer();
    EXPECT_EQ(Balance(player), "0");
    const Answer topUp = TopUp(player);
    ASSERT_EQ(topUp.status, 200) << topUp.body.dump();
    EXPECT_NE(topUp.body.value("message", "").find("0.00043"), std::string::npos);
    EXPECT_EQ(Balance(player), "430000000000000");
    EXPECT_EQ(Post(Api("/pay-for-token-tier/7"), PlayerForm(player), std::string()).status, 404);
    EXPECT_EQ(Get(Api("/balances/0x00"), TenantForm()).body, Json::array()) << "unknown wallet";
}

TEST_F(MarketTest, BuyingMovesTheTokenAndTheEth) {
    const TestPlayer seller = CreatePlayer();
    const TestPlayer buyer = CreatePlayer();
    const std::string tokenId = Mint(seller)["token_id"];
    const std::string orderId = List(seller, tokenId, "0.0001");

    const Answer broke = Buy(buyer, orderId);
    ASSERT_EQ(broke.status, 200);
    EXPECT_EQ(broke.body["trade_id"], 0) << "not enough ETH";
    EXPECT_EQ(Buy(seller, orderId).body["trade_id"], 0) << "own order";

    ASSERT_EQ(TopUp(buyer).status, 200);
    const Answer bought = Buy(buyer, orderId);
    ASSERT_EQ(bought.status, 200);
    EXPECT_GT(bought.body["trade_id"].get<long long>(), 0);
    EXPECT_EQ(bought.body["status"], "success");
    EXPECT_EQ(Balance(buyer), "330000000000000");
    EXPECT_EQ(Balance(seller), "100000000000000");
    EXPECT_EQ(Listing(seller), Json::array());
    ASSERT_EQ(Listing(buyer).size(), 1u);
    EXPECT_EQ(Listing(buyer)[0]["token_id"], tokenId);
    EXPECT_EQ(Listing(buyer)[0]["market_status"], "inactive");

    EXPECT_EQ(Buy(buyer, orderId).body["trade_id"], 0) << "already filled";
    EXPECT_EQ(Buy(buyer, "4242").status, 404);
    EXPECT_EQ(Delete(Tenant("/orders/" + orderId), PairForm(seller)).status, 409) << "a filled order stays filled";
    EXPECT_TRUE(emulator->Audit().problems.empty());
}

} // namespace
} // namespace orlo::test
