#include "EmulatorFixture.hpp"

#include "Clock.hpp"
#include "Wei.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace orlo::test {
namespace {

const std::regex kHttpDate(R"([A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT)");

TEST_F(EmulatorTest, EveryAnswerCarriesAnHttpDate) {
    for (const Answer& a : {Get("/"), Get(Api("/leaderboard/1")), Get(Tenant("/projects")), Get("/missing")}) {
        ASSERT_TRUE(a.headers.count("Date"));
        EXPECT_TRUE(std::regex_match(a.headers.find("Date")->second, kHttpDate)) << a.headers.find("Date")->second;
    }
    EXPECT_EQ(HttpDate(std::chrono::system_clock::from_time_t(784111777)), "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST_F(EmulatorTest, PriceApiAnswersBothRateRequests) {
    const Answer eth = Get("/data/price?fsym=ETH&tsyms=BTC,USD,EUR");
    ASSERT_EQ(eth.status, 200);
    EXPECT_GT(eth.body["USD"].get<double>(), 0);
    EXPECT_GT(eth.body["BTC"].get<double>(), 0);
    EXPECT_GT(eth.body["EUR"].get<double>(), 0);
    const Answer usd = Get("/data/price?fsym=USD&tsyms=ETH");
    ASSERT_EQ(usd.status, 200);
    EXPECT_DOUBLE_EQ(usd.body["ETH"].get<double>() * eth.body["USD"].get<double>(), 1.0);
    EXPECT_EQ(Get("/data/price?fsym=DOGE&tsyms=ETH").status, 400);
}

TEST_F(EmulatorTest, PicturesArePngsOfKnownProjects) {
    const Json asset = Mint(CreatePlayer());
    for (const std::string& url : {asset["image_url"].get<std::string>(), Project(1)["project_icon_url"].get<std::string>()}) {
        ASSERT_EQ(url.rfind(emulator->BaseUrl(), 0), 0u) << url;
        auto result = client->Get(url.substr(emulator->BaseUrl().size()).c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(result->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    auto level1 = client->Get("/images/tokens/1/1.png");
    auto level2 = client->Get("/images/tokens/1/2.png");
    ASSERT_TRUE(level1 && level2);
    EXPECT_NE(level1->body, level2->body) << "levels look different";
    EXPECT_EQ(client->Get("/images/tokens/77/1.png")->status, 404);
    EXPECT_EQ(client->Get("/images/tokens/1/0.png")->status, 404);
}

TEST_F(EmulatorTest, InjectedFailuresAnswerFirstThenTheServiceRecovers) {
    const TestPlayer player = CreatePlayer();
    emulator->FailNext("POST", std::string("/tenants/") + kTenant + "/tokens/mint", 2, 503);
    const Json body{{"project_id", ProjectId(1)}};
    EXPECT_EQ(Post(Tenant("/tokens/mint"), PairForm(player), body).status, 503);
    EXPECT_EQ(Post(Tenant("/tokens/mint"), PairForm(player), body).status, 503);
    EXPECT_EQ(Post(Tenant("/tokens/mint"), PairForm(player), body).status, 200);
    EXPECT_EQ(Listing(player).size(), 1u);
}

TEST_F(EmulatorTest, RecordsWhatTheClientSent) {
    emulator->ClearRequests();
    Get(Api("/leaderboard/1"));
    Get(Tenant("/imx/tokens?&user=0xabc"), TenantForm());
    const auto requests = emulator->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].hasAuthorization);
    EXPECT_EQ(requests[1].query, "&user=0xabc");
    EXPECT_EQ(requests[1].authorization, TenantForm());
}

// This httplib answers 400 to a POST without Content-Length before routing it; the game's
// top-up is such a POST, so the emulator routes it itself.
TEST_F(EmulatorTest, PostWithoutContentLengthIsAnEmptyBody) {
    const TestPlayer player = CreatePlayer();
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(emulator->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "POST /api/v0.4/pay-for-token-tier/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Authorization: Bearer " + player.token + "\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(Get(Api("/balances/" + player.address), TenantForm()).body[0]["balance"], "430000000000000");
}

TEST_F(EmulatorTest, StateSurvivesARestartOnAFile) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("orlo-test-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(path);
    StartEmulator(path);
    const TestPlayer player = CreatePlayer();
    const std::string tokenId = Mint(player)["token_id"];
    emulator->Stop();
    StartEmulator(path);
    ASSERT_EQ(Listing(player).size(), 1u);
    EXPECT_EQ(Listing(player)[0]["token_id"], tokenId);
    EXPECT_EQ(Mint(player)["minted_count"], 2) << "the player's token still works";
    EXPECT_EQ(Get(Tenant("/projects"), TenantForm()).body.size(), 3u) << "seeded once";
    client.reset();
    emulator.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix);
    }
}

TEST(EmulatorStart, RefusesToRunWithoutCredentialsOrOnATakenPort) {
    std::string error;
    Emulator open(EmulatorOptions{});
    EXPECT_FALSE(open.Start(&error));
    EXPECT_NE(error.find("API key"), std::string::npos);

    Emulator first(EmulatorOptions{.tenantId = kTenant, .apiKey = kKey});
    ASSERT_TRUE(first.Start());
    Emulator second(EmulatorOptions{.port = first.Port(), .tenantId = kTenant, .apiKey = kKey});
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos);
}

TEST(Wei, EthTextConvertsExactly) {
    EXPECT_EQ(ParseEthToWei("0.00043"), 430000000000000);
    EXPECT_EQ(ParseEthToWei("1"), kWeiPerEth);
    EXPECT_EQ(ParseEthToWei(".5"), kWeiPerEth / 2);
    EXPECT_EQ(ParseEthToWei("0.000000000000000001"), 1);
    for (const char* bad : {"", ".", "0,5", "1.2.3", "-1", "1e3", "0.0000000000000000001", "100"}) {
        EXPECT_FALSE(ParseEthToWei(bad)) << bad;
    }
    EXPECT_EQ(WeiToEthText(430000000000000), "0.00043");
    EXPECT_EQ(WeiToEthText(0), "0");
    EXPECT_EQ(WeiToEthText(2 * kWeiPerEth), "2");
}

} // namespace
} // namespace orlo::test
