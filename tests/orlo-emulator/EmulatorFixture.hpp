#pragma once

#include "Emulator.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace orlo::test {

using Json = nlohmann::json;

inline constexpr const char* kTenant = "3f6c2a9e-8b1d-4c7e-9a52-6d0e1f4b7c21";
inline constexpr const char* kKey = "eyJhbGciOiJIUzI1NiJ9.eyJ0ZW5hbnQiOiJ0ZXN0In0.c2lnbmF0dXJl";

struct Answer {
    int status = 0;
    Json body;
    httplib::Headers headers;
};

struct TestPlayer {
    std::string token;
    std::string address;
    std::string userId;
    std::string privateKey;
};

// An emulator with the demo collections on a free loopback port, and a client speaking the
// service's credential forms.
class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override { StartEmulator(":memory:"); }

    void StartEmulator(const std::string& dbPath) {
        EmulatorOptions options;
        options.dbPath = dbPath;
        options.tenantId = kTenant;
        options.apiKey = kKey;
        options.recordRequests = true;
        emulator = std::make_unique<Emulator>(options);
        std::string error;
        ASSERT_TRUE(emulator->Start(&error)) << error;
        client = std::make_unique<httplib::Client>(emulator->BaseUrl());
        client->set_tcp_nodelay(true);
    }

    static std::string Api(const std::string& path) { return std::string("/api/v0.4") + path; }
    static std::string Tenant(const std::string& path) { return Api(std::string("/tenants/") + kTenant + path); }
    static std::string TenantForm() { return std::string("Bearer ") + kKey; }
    static std::string PairForm(const TestPlayer& p) { return std::string("Bearer ") + kKey + ":" + p.token; }
    static std::string PlayerForm(const TestPlayer& p) { return "Bearer " + p.token; }
    static std::string ProjectId(int no) {
        return std::string(kTenant) + "-" + std::to_string(no) + ".." + std::to_string(no);
    }

    static Answer Read(const httplib::Result& result) {
        Answer answer;
        if (result) {
            answer.status = result->status;
            answer.headers = result->headers;
            answer.body = Json::parse(result->body, nullptr, false);
        }
        return answer;
    }

    static httplib::Headers Auth(const std::string& authorization) {
        httplib::Headers headers;
        if (!authorization.empty()) {
            headers.emplace("Authorization", authorization);
        }
        return headers;
    }

    Answer Get(const std::string& path, const std::string& authorization = "") {
        return Read(client->Get(path.c_str(), Auth(authorization)));
    }
    Answer Post(const std::string& path, const std::string& authorization, const std::string& body) {
        return Read(client->Post(path.c_str(), Auth(authorization), body, "application/json"));
    }
    Answer Post(const std::string& path, const std::string& authorization, const Json& body) {
        return Post(path, authorization, body.dump());
    }
    Answer Delete(const std::string& path, const std::string& authorization) {
        return Read(client->Delete(path.c_str(), Auth(authorization)));
    }

    TestPlayer CreatePlayer() {
        const Answer a = Post(Tenant("/players"), TenantForm(), Json{{"project_id", ""}, {"username", ""}});
        EXPECT_EQ(a.status, 200);
        return {a.body.value("user_token", ""), a.body.value("address", ""), a.body.value("user_id", ""),
                a.body.value("privatekey", "")};
    }

    Json Mint(const TestPlayer& player, int projectNo = 1) {
        const Answer a = Post(Tenant("/tokens/mint"), PairForm(player), Json{{"project_id", ProjectId(projectNo)}});
        EXPECT_EQ(a.status, 200) << a.body.dump();
        return a.body;
    }

    Answer Burn(const TestPlayer& player, const std::string& first, const std::string& second, int projectNo = 1) {
        return Post(Tenant("/tokens/burn"), PairForm(player),
                    Json{{"project_id", ProjectId(projectNo)}, {"first_token_id", first}, {"second_token_id", second}});
    }

    Json Listing(const TestPlayer& player) {
        const Answer a = Get(Tenant("/tokens?user=" + player.address), TenantForm());
        EXPECT_EQ(a.status, 200);
        return a.body;
    }

    Json Project(int projectNo) { return Get(Api("/projects/" + std::to_string(projectNo)), TenantForm()).body; }

    std::unique_ptr<Emulator> emulator;
    std::unique_ptr<httplib::Client> client;
};

} // namespace orlo::test
