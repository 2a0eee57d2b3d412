#include "EmulatorFixture.hpp"

namespace orlo::test {
namespace {

constexpr const char* kPage = "http://127.0.0.1:8080";

// An emulator that lets one web page call it.
class CorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatorOptions options;
        options.tenantId = kTenant;
        options.apiKey = kKey;
        options.allowOrigins = {kPage};
        emulator = std::make_unique<Emulator>(options);
        std::string error;
        ASSERT_TRUE(emulator->Start(&error)) << error;
        client = std::make_unique<httplib::Client>(emulator->BaseUrl());
    }

    std::unique_ptr<Emulator> emulator;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(CorsTest, AllowedPageGetsItsOriginBackOnAnswersAndErrors) {
    for (const char* path : {"/data/price?fsym=USD&tsyms=ETH", "/missing"}) {
        auto result = client->Get(path, {{"Origin", kPage}});
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), kPage) << path;
        EXPECT_EQ(result->get_header_value("Vary"), "Origin") << path;
        EXPECT_NE(result->get_header_value("Access-Control-Expose-Headers").find("Date"), std::string::npos);
    }
}

TEST_F(CorsTest, PreflightOfAllowedPageIsAnsweredWithoutCredentials) {
    httplib::Headers headers{{"Origin", kPage},
                             {"Access-Control-Request-Method", "POST"},
                             {"Access-Control-Request-Headers", "authorization, content-type"}};
    auto result = client->Options(std::string("/api/v0.4/tenants/") + kTenant + "/projects", headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 204);
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), kPage);
    EXPECT_NE(result->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    EXPECT_NE(result->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
}

TEST_F(CorsTest, OtherOriginsAndPlainClientsGetNoCorsHeaders) {
    for (const httplib::Headers& headers : {httplib::Headers{{"Origin", "http://evil.example"}}, httplib::Headers{}}) {
        auto result = client->Get("/data/price?fsym=USD&tsyms=ETH", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(result->has_header("Access-Control-Allow-Origin"));
    }
    auto preflight = client->Options("/data/price", {{"Origin", "http://evil.example"},
                                                     {"Access-Control-Request-Method", "GET"}});
    ASSERT_TRUE(preflight);
    EXPECT_NE(preflight->status, 204);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace orlo::test
