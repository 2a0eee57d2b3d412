/*
 * Drives a running emulator over HTTP through the fixture's helpers and checks the answers:
 * players, minting, burning pairs, listings, projects and the leaderboard. Most tests create a
 * player, mint tokens for it and then compare the reply to the action with what a later listing or
 * project request reports, so that both views must agree. The counts are exact and start from an
 * emulator where nothing has been minted yet. Some tests also call the emulator object directly,
 * to add a project or to run its audit after burns.
 */
#include "EmulatorFixture.hpp"

#include <regex>
#include <set>
#include <thread>

namespace orlo::test {
namespace {

TEST_F(EmulatorTest, CreatePlayerHandsOutAWalletAndSecretsOnce) {
    const Answer a = Post(Tenant("/players"), TenantForm(), Json{{"project_id", ""}, {"username", "kim"}});
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.body["username"], "kim");
    EXPECT_TRUE(std::regex_match(a.body.value("address", ""), std::regex("0x[0-9a-f]{40}")));
    EXPECT_TRUE(std::regex_match(a.body.value("privatekey", ""), std::regex("0x[0-9a-f]{64}")));
    EXPECT_EQ(a.body.value("user_id", "").size(), 36u);
    // The token is paired with the API key after a ":", so it must not hold one itself.
    EXPECT_EQ(a.body.value("user_token", ":").find(':'), std::string::npos);

    // A second player shows that the wallet and the token are made for each player and are not
    // fixed values.
    const TestPlayer other = CreatePlayer();
    EXPECT_NE(other.address, a.body["address"]);
    EXPECT_NE(other.token, a.body["user_token"]);
}

TEST_F(EmulatorTest, MintGivesALevelOneTokenAndCountsTheSupply) {
    const TestPlayer player = CreatePlayer();
    const Json first = Mint(player);
    const Json second = Mint(player);
    EXPECT_EQ(first["user"], player.address);
    EXPECT_EQ(first["status"], "MINTED");
    EXPECT_EQ(first["market_status"], "inactive");
    EXPECT_EQ(first["metadata"]["level"], 1);
    EXPECT_NE(first["name"].get<std::string>().find("LVL1"), std::string::npos);
    // A token id is 77 decimal digits with no leading zero, kept as a string because no built-in
    // integer type could hold it. A missing field reads as "" and fails the match.
    EXPECT_TRUE(std::regex_match(first.value("token_id", ""), std::regex("[1-9][0-9]{76}")));
    EXPECT_EQ(first["minted_count"], 1);
    EXPECT_EQ(second["minted_count"], 2);
    // The seeded project has a supply of 10000, so two mints leave 9998. The counts in a reply
    // describe the project as it stood right after that mint: the first says 1, the second 2.
    EXPECT_EQ(second["remaining_count"], 10000 - 2);
    EXPECT_EQ(second["burned_count"], 0);
    EXPECT_EQ(second["orders"]["sell_orders"], Json::array());
    EXPECT_EQ(Project(1)["minted_count"], 2);
}

TEST_F(EmulatorTest, MintOfAnUnknownOrSoldOutProjectIsRefused) {
    const TestPlayer player = CreatePlayer();
    EXPECT_EQ(Post(Tenant("/tokens/mint"), PairForm(player), Json{{"project_id", "nope"}}).status, 404);
    // With a supply of 1, the one mint below uses the project up, and the next request must get
    // 409 (sold out), as opposed to 404 for an id that names no project.
    const orlo::Project tiny = emulator->AddProject("Tiny", "One token only.", 1);
    Mint(player, static_cast<int>(tiny.projectNo));
    const Answer soldOut = Post(Tenant("/tokens/mint"), PairForm(player), Json{{"project_id", tiny.projectId}});
    EXPECT_EQ(soldOut.status, 409);
    EXPECT_EQ(Project(static_cast<int>(tiny.projectNo))["remaining_count"], 0);
}

TEST_F(EmulatorTest, BurnTurnsTwoTokensOfALevelIntoOneOfTheNext) {
    const TestPlayer player = CreatePlayer();
    const std::string a = Mint(player)["token_id"];
    const std::string b = Mint(player)["token_id"];
    const Answer burn = Burn(player, a, b);
    ASSERT_EQ(burn.status, 200) << burn.body.dump();
    // The reply names burned tokens by the last 12 characters of their ids, in the order they were
    // sent, while listings and requests carry the whole id.
    EXPECT_EQ(burn.body["burned_token_ids"], Json::array({a.substr(a.size() - 12), b.substr(b.size() - 12)}));
    const Json made = burn.body["new_token_data"];
    EXPECT_EQ(made["metadata"]["level"], 2);
    EXPECT_EQ(made["user"], player.address);
    EXPECT_EQ(made["burned_count"], 2);
    // The new token counts as a mint: two minted plus one made by the burn gives 3, and with 2
    // burned exactly one token is alive, which the listing below confirms.
    EXPECT_EQ(made["minted_count"], 3);

    const Json listing = Listing(player);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0]["token_id"], made["token_id"]);
    EXPECT_TRUE(emulator->Audit().problems.empty());
}

TEST_F(EmulatorTest, BurnRefusalsChangeNothing) {
    const TestPlayer player = CreatePlayer();
    const TestPlayer other = CreatePlayer();
    const std::string one = Mint(player)["token_id"];
    const std::string two = Mint(player)["token_id"];
    const std::string three = Mint(player)["token_id"];
    // This burn gives the table two inputs at once: a level 2 token, and in "two" an id that is
    // already spent. "one" stays alive and unlisted, so each refusal below comes from the second
    // id or from the pairing.
    const std::string levelTwo = Burn(player, two, three).body["new_token_data"]["token_id"];
    const std::string foreign = Mint(other)["token_id"];
    const std::string listed = Mint(player)["token_id"];
    ASSERT_EQ(Post(Tenant("/orders"), PairForm(player), Json{{"token_id", listed}, {"sell_amount", "0.01"}}).status,
              200);
    // Taken after the whole setup, since that changes the counts itself: five mints and one burn
    // make 6 minted and 2 burned. The refused burns must leave both numbers alone.
    const Json before = Project(1);

    struct Case {
        const char* name;
        std::string first, second;
        int status;
    };
    const Case cases[] = {
        {"levels differ", one, levelTwo, 400},
        {"another wallet's token", one, foreign, 403},
        {"the same token twice", one, one, 400},
        {"an already burned token", one, two, 409},
        {"an unknown token", one, "123", 404},
        {"a token on sale", one, listed, 409},
    };
    // Every case runs against the same state, which works only because a refusal changes nothing.
    // If one burn went through, "one" would be spent and the later cases would get other answers.
    for (const Case& c : cases) {
        const Answer a = Burn(player, c.first, c.second);
        EXPECT_EQ(a.status, c.status) << c.name;
        EXPECT_TRUE(a.body.contains("message")) << c.name;
    }
    // The extra token is minted in project 2, so it does not disturb project 1's counts compared
    // below.
    EXPECT_EQ(Burn(player, one, Mint(player, 2)["token_id"]).status, 400) << "tokens of another project";
    EXPECT_EQ(Project(1)["burned_count"], before["burned_count"]);
    EXPECT_EQ(Project(1)["minted_count"], before["minted_count"]);
    EXPECT_EQ(Listing(other).size(), 1u);
    EXPECT_TRUE(emulator->Audit().problems.empty());
}

TEST_F(EmulatorTest, ConcurrentBurnsOfOnePairLetExactlyOneThrough) {
    const TestPlayer player = CreatePlayer();
    const std::string a = Mint(player)["token_id"];
    const std::string b = Mint(player)["token_id"];
    // Built once before the threads start, so all eight send the same bytes and only read the
    // shared string.
    const std::string body =
        Json{{"project_id", ProjectId(1)}, {"first_token_id", a}, {"second_token_id", b}}.dump();
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<int> statuses(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < statuses.size(); ++i) {
        threads.emplace_back([&, i] {
            // Each thread has its own client and so its own connection; sharing one could put the
            // requests in a queue and hide the race.
            httplib::Client racer(emulator->BaseUrl());
            auto result = racer.Post(Tenant("/tokens/burn").c_str(), Auth(PairForm(player)), body, "application/json");
            // A request that got no answer is stored as 0. It counts as neither 200 nor 409, so
            // the sums below then fall short of 8.
            statuses[i] = result ? result->status : 0;
        });
    }
    // All threads must be done before the statuses are read and before the locals they hold by
    // reference go away.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 7);
    // One token left and two burned show that the winning burn took effect once: a second success
    // would have burned the pair again and made another token.
    EXPECT_EQ(Listing(player).size(), 1u);
    EXPECT_EQ(Project(1)["burned_count"], 2);
}

TEST_F(EmulatorTest, ListingsFilterByWalletAndCollection) {
    const TestPlayer player = CreatePlayer();
    Mint(player, 1);
    Mint(player, 2);
    const std::string collection = Project(2)["collection_address"];
    // The player holds one token in each of two collections, so a result of one shows that the
    // collection filter works and not just the wallet filter.
    const Answer one = Get(Tenant("/tokens?user=" + player.address + "&collection=" + collection), TenantForm());
    ASSERT_EQ(one.status, 200);
    ASSERT_EQ(one.body.size(), 1u);
    EXPECT_EQ(one.body[0]["token_address"], collection);

    // The second layer's listing, with the "?&" the game sends, holds every collection.
    const Answer imx = Get(Tenant("/imx/tokens?&user=" + player.address), TenantForm());
    ASSERT_EQ(imx.status, 200);
    ASSERT_EQ(imx.body.size(), 2u);
    EXPECT_EQ(imx.body[1]["collection"]["name"], "Ember Drakes");
    EXPECT_EQ(imx.body[1]["metadata"]["level"], 1);

    // A wallet that holds nothing is a valid question with an empty list as its answer; leaving
    // the wallet out altogether is a bad request.
    const Answer nobody = Get(Tenant("/tokens?user=0x0000000000000000000000000000000000000000"), TenantForm());
    EXPECT_EQ(nobody.status, 200);
    EXPECT_EQ(nobody.body, Json::array());
    EXPECT_EQ(Get(Tenant("/tokens"), TenantForm()).status, 400);
}

TEST_F(EmulatorTest, ProjectsAndTheirDetails) {
    const Answer list = Get(Tenant("/projects"), TenantForm());
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.body.size(), 3u);
    EXPECT_EQ(list.body[0]["project_id"], ProjectId(1));
    std::set<std::string> collections;
    for (const Json& p : list.body) {
        collections.insert(p["collection_address"].get<std::string>());
        EXPECT_EQ(p["remaining_count"], p["total_supply"]);
    }
    // The set drops duplicates, so a size of 3 means that no two projects share a collection
    // address.
    EXPECT_EQ(collections.size(), 3u);

    const Json details = Project(2);
    EXPECT_EQ(details["project_no"], 2);
    EXPECT_EQ(details["project_name"], "Ember Drakes");
    // A number that names no project is 404, while text that is not a number is 400.
    EXPECT_EQ(Get(Api("/projects/99"), TenantForm()).status, 404);
    EXPECT_EQ(Get(Api("/projects/two"), TenantForm()).status, 400);
}

TEST_F(EmulatorTest, WithoutSeedingThereAreNoProjects) {
    EmulatorOptions options;
    options.seedProjects = false;
    options.tenantId = kTenant;
    options.apiKey = kKey;
    // Runs beside the fixture's emulator, so the client below must be built from this one's own
    // address; the fixture's helpers would ask the other.
    Emulator bare(options);
    ASSERT_TRUE(bare.Start());
    httplib::Client c(bare.BaseUrl());
    auto result = c.Get(Tenant("/projects").c_str(), Auth(TenantForm()));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "[]");
}

TEST_F(EmulatorTest, LeaderboardRanksWalletsByTheirBestLiveToken) {
    const TestPlayer strong = CreatePlayer();
    const TestPlayer weak = CreatePlayer();
    // The weaker wallet mints first, so the order checked below cannot come from minting order.
    Mint(weak);
    const std::string a = Mint(strong)["token_id"];
    const std::string b = Mint(strong)["token_id"];
    Mint(strong);
    ASSERT_EQ(Burn(strong, a, b).status, 200);

    // The leaderboard is public: no Authorization header at all.
    const Answer board = Get(Api("/leaderboard/1"));
    ASSERT_EQ(board.status, 200);
    // The stronger wallet still holds a level 1 token next to its level 2 one, yet gets a single
    // row with its best level.
    ASSERT_EQ(board.body.size(), 2u);
    EXPECT_EQ(board.body[0]["user"], strong.address);
    EXPECT_EQ(board.body[0]["max_level"], 2);
    EXPECT_EQ(board.body[1]["user"], weak.address);
    EXPECT_EQ(board.body[1]["max_level"], 1);
    // A project without tokens has an empty board; only an unknown project is 404.
    EXPECT_EQ(Get(Api("/leaderboard/2")).body, Json::array());
    EXPECT_EQ(Get(Api("/leaderboard/42")).status, 404);
}

} // namespace
} // namespace orlo::test
