/*
 * Checks the JSON and settings side of the NFT service against literal values: answers decoded
 * into records, records encoded as request bodies, settings parsed from text or file, and the
 * bounds of retry pauses. Decoding and parsing report through a returned value that tests false on
 * failure, plus an error string passed by address. Each test that needs such a string declares one
 * and reuses it across its calls, so what it holds belongs to the latest failure. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "NftFixture.hpp"
#include "engine/Random.hpp"
#include "nft/PriceRecords.hpp"
#include "nft/RetryPolicy.hpp"
#include "nft/ServiceJson.hpp"

using namespace Vantor;

TEST(ServiceJson, DecodingRules) {
    std::string error;
    // Null and missing members are empty; numbers in string members and decimal text in
    // integer members read as the same value.
    auto project = DecodeObject<Project>(
        R"({"project_id":12,"project_no":"3","project_name":null,"is_live":true,"x":[1]})", &error);
    // The answer also carries x, an array that nothing below checks. Decoding must succeed with it
    // present.
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->project_id, "12");
    EXPECT_EQ(project->project_no, 3);
    EXPECT_EQ(project->project_name, "");
    EXPECT_TRUE(project->is_live);

    // Pairs an answer with the whole message it must produce, since the loop compares for equality
    // and not for a fragment.
    struct Bad {
        const char* text;
        const char* error;
    };
    // The two project_no rows separate two faults: 1.5 is not whole, while 3000000000 is whole but
    // above 2147483647, the largest signed 32-bit value.
    for (const Bad& bad : std::initializer_list<Bad>{
             {R"({"project_no":1.5})", "member project_no is not an integer"},
             {R"({"project_no":3000000000})", "member project_no is not an integer in range"},
             {R"({"is_live":"yes"})", "member is_live is not true or false"},
             {R"({"project_name":{}})", "member project_name is not a string"},
             {R"([1])", "answer is not an object"},
             {R"({"a":)", "answer is not JSON"},
         }) {
        SCOPED_TRACE(bad.text);
        EXPECT_FALSE(DecodeObject<Project>(bad.text, &error));
        // The string is not cleared between rows, so each failing call has to replace the text
        // left by the row before it.
        EXPECT_EQ(error, bad.error);
    }
    // Nested records and arrays name the path of the fault.
    EXPECT_FALSE(
        DecodeArray<Asset>(R"([{},{"orders":{"sell_orders":[{"order_id":"x"}]}}])", &error));
    // The index is 1 because the empty object at index 0 decodes without a fault, so a record may
    // lack all its members.
    EXPECT_EQ(error, "member [1].orders.sell_orders[0].order_id is not an integer");
    EXPECT_FALSE(DecodeArray<Asset>(R"({"token_id":"1"})", &error));
    EXPECT_EQ(error, "answer is not an array");
    // Numbers are refused as elements of this list, although project_id above accepts the number
    // 12 as text.
    EXPECT_FALSE(DecodeObject<BurnResponse>(R"({"burned_token_ids":[1,2]})", &error));

    auto order = DecodeArray<Order>(
        R"([{"order_id":4,"amount_sold":null,"sell":{"data":{"properties":{"name":"LVL 3",
            "collection":{"name":"Drakes"}}}},"buy":{"data":{"decimals":18,
            "quantity_with_fees":"1000"}}}])",
        &error);
    ASSERT_TRUE(order) << error;
    EXPECT_EQ((*order)[0].sell.data.properties.collection.name, "Drakes");
    EXPECT_EQ((*order)[0].buy.data.decimals, 18);

    auto price = DecodeObject<ETHcost>(R"({"BTC":0.05,"USD":2000.5,"EUR":1800})", &error);
    ASSERT_TRUE(price);
    // USD is compared as a float. 2000.5 has an exact float value, so no rounding enters into it.
    EXPECT_FLOAT_EQ(price->USD, 2000.5f);
}

TEST(ServiceJson, RequestBodiesKeepTheirMemberOrder) {
    // The body is compared as text, so order counts. A default nlohmann object sorts its keys and
    // would put first_token_id ahead of project_id.
    EXPECT_EQ(EncodeBody(PostBurn{"p", "z", "a"}),
              R"({"project_id":"p","first_token_id":"z","second_token_id":"a"})");
    EXPECT_EQ(EncodeBody(PostCreateOrder{"t", "1.5"}), R"({"token_id":"t","sell_amount":"1.5"})");
    // A name that is not valid UTF-8 is sent with replacement characters, not dropped.
    EXPECT_EQ(EncodeBody(PostUserCreation{"", "a\xff"}),
              "{\"project_id\":\"\",\"username\":\"a\xEF\xBF\xBD\"}");
}

TEST(ServiceSettings, TheShippedFileIsValid) {
    std::string error;
    auto s = ServiceSettings::LoadFile(SourceDir() + "/assets/nft-service.json", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->baseUrl.ends_with("/api/v0.4"));
    EXPECT_EQ(s->tenantId.size(), 36u);
    // The default project is derived from the tenant, so changing tenantId in the shipped file
    // means changing this value with it.
    EXPECT_EQ(s->defaultProjectId, s->tenantId + "-1..1");
    EXPECT_EQ(s->topUpTier, 1);
    EXPECT_EQ(s->topUpEth, "0.00043");
    EXPECT_EQ(std::count(s->apiKey.begin(), s->apiKey.end(), '.'), 2);
}

TEST(ServiceSettings, ErrorsNameTheKeyNeverTheValue) {
    std::string error;
    // Builds a complete settings text that differs from an accepted one in a single key. The value
    // is itself JSON text, so a string needs its own quotes. A key the base lacks, such as retry,
    // is added.
    auto with = [&](const std::string& key, const std::string& value) {
        std::string text =
            R"({"baseUrl":"https://svc.test/api/v0.4","tenantId":"t","apiKey":"SECRETKEY",
            "priceUrl":"https://p.test/","timeUrl":"https://t.test/","defaultProjectId":"t-1..1",
            "fallbackCollectionAddress":"0x","topUpTier":1,"topUpEth":"0.00043"})";
        auto doc = nlohmann::json::parse(text);
        // This marker is not valid JSON, so it cannot be confused with a value meant for the parse
        // below.
        if (value == "<remove>") {
            doc.erase(key);
        } else {
            doc[key] = nlohmann::json::parse(value);
        }
        return doc.dump();
    };
    struct Case {
        const char* key;
        const char* value;
        const char* mentions;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"apiKey", "<remove>", "\"apiKey\" is missing"},
             {"baseUrl", R"("http://svc.example/api/v0.4")", "\"baseUrl\" must be an https URL"},
             {"timeUrl", R"("http://time.example/")", "\"timeUrl\" must be an https URL"},
             {"baseUrl", R"("https://svc.test/api/v0.4/")", "\"baseUrl\" must not end with"},
             {"topUpTier", "0", "\"topUpTier\""},
             {"retry", R"({"maxAttempts":-1})", "\"maxAttempts\" must be a number"},
         }) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        EXPECT_FALSE(ServiceSettings::Parse(with(c.key, c.value), &error));
        // Only a fragment is looked for, so the wording around the key name may change without
        // breaking the row.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Every row but the first keeps SECRETKEY in the document, so a message that quoted the
        // settings would be caught here.
        EXPECT_EQ(error.find("SECRETKEY"), std::string::npos);
    }
    EXPECT_TRUE(
        ServiceSettings::Parse(with("baseUrl", R"("http://127.0.0.1:9/api/v0.4")"), &error));
    EXPECT_TRUE(ServiceSettings::Parse(with("timeUrl", R"("http://localhost:9/")"), &error));
    // This host merely begins with the loopback address, so the whole host has to be compared and
    // not a prefix.
    EXPECT_FALSE(ServiceSettings::IsAcceptableServiceUrl("http://127.0.0.1.evil.test/"));
    // A user part before the host is refused even when the host itself is loopback.
    EXPECT_FALSE(ServiceSettings::IsAcceptableServiceUrl("http://user@127.0.0.1/"));
    EXPECT_FALSE(ServiceSettings::IsAcceptableServiceUrl("ftp://svc.test/"));
}

TEST(RetryPolicy, PausesDoubleUpToTheCapWithJitter) {
    RetryPolicy policy{1.0, 8.0, 5};
    // The fixed seed makes the jitter the same on every run.
    engine::Random random(3);
    for (int failures = 1; failures <= 8; ++failures) {
        // Doubles from 1: the first four failures give 1, 2, 4 and 8, and from the fifth on 16 and
        // more are cut to 8.
        double capped = std::min(8.0, std::ldexp(1.0, failures - 1));
        for (int i = 0; i < 50; ++i) {
            double delay = policy.DelayAfter(failures, random);
            // Jitter may take away at most half of the pause. After three failures the capped
            // value is 4, so each draw must lie between 2 and 4.
            EXPECT_GE(delay, capped / 2);
            EXPECT_LE(delay, capped);
        }
    }
    // The third policy value counts attempts, the first included: with 5, a fourth failure leaves
    // one more try and a fifth leaves none.
    EXPECT_TRUE(policy.MayRetryAfter(4));
    EXPECT_FALSE(policy.MayRetryAfter(5));
    // A limit of zero means no limit, not that retries are forbidden.
    EXPECT_TRUE((RetryPolicy{1, 8, 0}).MayRetryAfter(100000));
}
