#include "EmulatorFixture.hpp"

namespace orlo::test {
namespace {

TEST_F(EmulatorTest, WrongCredentialsAreRefusedWithAJsonError) {
    const TestPlayer player = CreatePlayer();
    const Json mint{{"project_id", ProjectId(1)}};
    const std::string otherTenant = "/api/v0.4/tenants/00000000-0000-4000-8000-000000000000";
    struct Case {
        const char* name;
        std::string method, path, authorization;
        int status;
    };
    const Case cases[] = {
        {"no header", "GET", Tenant("/projects"), "", 401},
        {"wrong key", "GET", Tenant("/projects"), "Bearer wrong", 401},
        {"not a bearer", "GET", Tenant("/projects"), std::string("Basic ") + kKey, 401},
        {"another tenant", "GET", otherTenant + "/projects", TenantForm(), 403},
        {"mint with the tenant form only", "POST", Tenant("/tokens/mint"), TenantForm(), 401},
        {"mint with a wrong key", "POST", Tenant("/tokens/mint"), "Bearer wrong:" + player.token, 401},
        {"mint with an unknown player", "POST", Tenant("/tokens/mint"), std::string("Bearer ") + kKey + ":ot_x", 401},
        {"mint for another tenant", "POST", otherTenant + "/tokens/mint", PairForm(player), 403},
        {"top-up with the key", "POST", Api("/pay-for-token-tier/1"), TenantForm(), 401},
        {"top-up with the pair form", "POST", Api("/pay-for-token-tier/1"), PairForm(player), 401},
        {"balance without a key", "GET", Api("/balances/" + player.address), PlayerForm(player), 401},
    };
    for (const Case& c : cases) {
        const Answer a = c.method == "GET" ? Get(c.path, c.authorization) : Post(c.path, c.authorization, mint);
        EXPECT_EQ(a.status, c.status) << c.name;
        EXPECT_EQ(a.body.value("code", 0), c.status) << c.name;
        EXPECT_FALSE(a.body.value("message", "").empty()) << c.name;
    }
    EXPECT_EQ(Listing(player), Json::array()) << "no refused mint went through";
}

TEST_F(EmulatorTest, AnotherPlayersTokenCannotTouchMyTokensOrOrders) {
    const TestPlayer owner = CreatePlayer();
    const TestPlayer thief = CreatePlayer();
    const std::string a = Mint(owner)["token_id"];
    const std::string b = Mint(owner)["token_id"];
    EXPECT_EQ(Burn(thief, a, b).status, 403);
    EXPECT_EQ(Post(Tenant("/orders"), PairForm(thief), Json{{"token_id", a}, {"sell_amount", "1"}}).status, 403);
    const std::string orderId =
        Post(Tenant("/orders"), PairForm(owner), Json{{"token_id", a}, {"sell_amount", "1"}}).body["order_id"];
    EXPECT_EQ(Delete(Tenant("/orders/" + orderId), PairForm(thief)).status, 403);
    EXPECT_EQ(Listing(owner).size(), 2u);
    EXPECT_EQ(Listing(owner)[0]["market_status"], "active");
}

TEST_F(EmulatorTest, MalformedBodiesGet400) {
    const TestPlayer player = CreatePlayer();
    struct Case {
        const char* name;
        std::string path, body;
    };
    const Case cases[] = {
        {"not JSON", Tenant("/tokens/mint"), "{project_id:"},
        {"an array", Tenant("/tokens/mint"), "[]"},
        {"a missing member", Tenant("/tokens/mint"), "{}"},
        {"a number for a string", Tenant("/tokens/mint"), R"({"project_id": 1})"},
        {"a text order id", Tenant("/tokens/buy"), R"({"order_id": "7"})"},
        {"an empty burn", Tenant("/tokens/burn"), ""},
    };
    for (const Case& c : cases) {
        const std::string authorization = c.path == Tenant("/tokens/buy") ? PlayerForm(player) : PairForm(player);
        const Answer a = Post(c.path, authorization, c.body);
        EXPECT_EQ(a.status, 400) << c.name;
        EXPECT_EQ(a.body.value("code", 0), 400) << c.name;
    }
    EXPECT_EQ(Post(Tenant("/players"), TenantForm(), std::string("nope")).status, 400);
}

TEST_F(EmulatorTest, UnknownPathsAnswer404WithAJsonError) {
    const Answer a = Get(Api("/nothing/here"), TenantForm());
    EXPECT_EQ(a.status, 404);
    EXPECT_EQ(a.body.value("code", 0), 404);
}

} // namespace
} // namespace orlo::test
