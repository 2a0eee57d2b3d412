/*
 * Runs the Vantor client against the emulator and checks both the decoded answers and the requests
 * the emulator recorded. Calls are asynchronous, so a test lets Await or RunUntil advance the
 * scene until a callback or the error panel shows up, and reads results only afterwards. In the
 * long test the steps feed one another: tokens, ids and addresses from one answer are arguments of
 * later calls, so their order cannot be changed freely. The failure tests tell a repeated request
 * from a final one by the recorded request count, the callbacks that ran and how often the panel
 * was shown.
 */
#include <algorithm>

#include "LiveFixture.hpp"

using namespace Vantor;

namespace {

// Copies the recorded requests into keep and returns a pointer into that copy, so the pointer is
// good until keep is next changed or destroyed. Without a match it returns null, which callers
// must rule out before reading a member. The path is compared by its end alone, so callers can
// leave out the tenant prefix.
const orlo::RecordedRequest* LastTo(const orlo::Emulator& emulator, const std::string& method,
                                    const std::string& pathEnd,
                                    std::vector<orlo::RecordedRequest>& keep) {
    keep = emulator.Requests();
    // Walks from the newest request back, so an earlier request with the same method and path end
    // does not hide the latest one.
    for (auto it = keep.rbegin(); it != keep.rend(); ++it)
        if (it->method == method && it->path.ends_with(pathEnd)) return &*it;
    return nullptr;
}

}  // namespace

// Every operation once against the emulator, in the order a player meets them.
TEST_F(LiveTest, EveryOperationOnce) {
    // Backs the pointers LastTo returns. The next lookup overwrites it, so finish with one
    // recorded request before looking up another.
    std::vector<orlo::RecordedRequest> recorded;
    User me = NewPlayer();
    ASSERT_FALSE(me.user_token.empty());
    ASSERT_FALSE(me.address.empty());
    EXPECT_FALSE(me.privatekey.empty());

    auto projects = Await<std::vector<Project>>([&](auto cb) { client->GetListOfProjects(cb); });
    ASSERT_TRUE(projects && !projects->empty());
    Project first = projects->front();
    EXPECT_EQ(first.project_id, ProjectId(first.project_no));
    auto details =
        Await<Project>([&](auto cb) { client->GetProjectDetails(first.project_no, cb); });
    ASSERT_TRUE(details);
    EXPECT_EQ(details->collection_address, first.collection_address);
    // GetLeaderboard takes no project argument but uses the project held by the user manager. This
    // has to come first for the leaderboard path checked below to end in this project's number.
    users->UpdateProject(first);

    auto paid =
        Await<PayForTokenResponse>([&](auto cb) { client->PayForToken(me.user_token, 1, cb); });
    ASSERT_TRUE(paid);
    auto balances = Await<std::vector<Balance>>(
        [&](auto cb) { client->GetBalanceListOfPlayer(me.address, cb); });
    ASSERT_TRUE(balances && !balances->empty());
    EXPECT_EQ(balances->front().balance, "430000000000000");  // 0.00043 ETH in the smallest unit

    // Two tokens are minted because a burn consumes a pair: two of level 1 become one of level 2
    // further down.
    auto a = Await<Asset>([&](auto cb) { client->MintNFT(me.user_token, first.project_id, cb); });
    auto b = Await<Asset>([&](auto cb) { client->MintNFT(me.user_token, first.project_id, cb); });
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->metadata.level, 1);
    EXPECT_EQ(a->status, "MINTED");
    // Compares the two counts with each other instead of with fixed numbers, so tokens minted
    // earlier in the project would not matter.
    EXPECT_EQ(b->minted_count, a->minted_count + 1);

    auto mine = Await<std::vector<Asset>>(
        [&](auto cb) { client->GetListOfAssets(first.collection_address, me.address, cb); });
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->size(), 2u);

    auto imx = Await<std::vector<AssetIMX>>(
        [&](auto cb) { client->GetListOfAssetsFromImx(me.address, cb); });
    ASSERT_TRUE(imx);
    EXPECT_EQ(imx->size(), 2u);
    auto* imxRequest = LastTo(*emulator, "GET", "/imx/tokens", recorded);
    ASSERT_TRUE(imxRequest);
    // The URL has an ampersand right after the question mark, so the recorded query starts with
    // one too.
    EXPECT_EQ(imxRequest->query, "&user=" + me.address);

    auto burned = Await<BurnResponse>([&](auto cb) {
        client->BurnNFTs(me.user_token, first.project_id, a->token_id, b->token_id, cb, {});
    });
    ASSERT_TRUE(burned);
    ASSERT_EQ(burned->burned_token_ids.size(), 2u);
    // The burn answer names the burned tokens by the last 12 characters of their ids, while the
    // request took them in full. An id of 15 characters loses its first 3; one of 12 or fewer
    // stays whole.
    auto tail = [](const std::string& id) {
        return id.size() > 12 ? id.substr(id.size() - 12) : id;
    };
    EXPECT_EQ(burned->burned_token_ids[0], tail(a->token_id));
    EXPECT_EQ(burned->burned_token_ids[1], tail(b->token_id));
    EXPECT_EQ(burned->new_token_data.metadata.level, 2);
    // From here on the merged token is the one that is listed, relisted and sold; a and b are
    // spent.
    Asset merged = burned->new_token_data;

    auto leaders = Await<std::vector<Leader>>([&](auto cb) { client->GetLeaderboard(cb); });
    ASSERT_TRUE(leaders);
    ASSERT_FALSE(leaders->empty());
    // Relies on the burn above: the merged token of level 2 is what puts this player first.
    EXPECT_EQ(leaders->front().user, me.address);
    EXPECT_EQ(leaders->front().max_level, 2);
    auto* board =
        LastTo(*emulator, "GET", "/leaderboard/" + std::to_string(first.project_no), recorded);
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->hasAuthorization);

    // A price typed with a decimal comma goes out with a point.
    auto order = Await<CreateOrderResponse>(
        [&](auto cb) { client->CreateOrder(me.user_token, merged.token_id, "0,0001", cb); });
    ASSERT_TRUE(order);
    ASSERT_FALSE(order->order_id.empty());
    EXPECT_EQ(RequestsTo("POST", "/orders"), 1);  // taken at once, not refused and re-issued

    auto open = Await<std::vector<Order>>(
        [&](auto cb) { client->GetListOfOrders(me.user_token, first.project_id, cb); });
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 1u);
    // The order id is text in the answer to CreateOrder and a number in the listing, so the number
    // is turned into text to compare them.
    EXPECT_EQ(std::to_string(open->front().order_id), order->order_id);
    EXPECT_EQ(open->front().sell.data.token_id, merged.token_id);
    // With 18 decimals the price of 0.0001 becomes 0.0001 x 10^18 = 10^14 units, the quantity
    // expected on the next line.
    EXPECT_EQ(open->front().buy.data.decimals, 18);
    EXPECT_EQ(open->front().buy.data.quantity, "100000000000000");  // 0.0001 ETH
    auto* orders = LastTo(*emulator, "GET", "/orders", recorded);
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->authorization, "Bearer " + settings.apiKey);  // the tenant form only
    EXPECT_EQ(orders->query, "project_id=" + first.project_id + "&status=active&page_size=30");

    // The success callback of a cancel carries no value, so a flag and RunUntil take the place of
    // Await.
    bool cancelled = false;
    client->CancelOrder(order->order_id, me.user_token, [&] { cancelled = true; }, {});
    ASSERT_TRUE(RunUntil([&] { return cancelled; }));

    // Another player buys the token once it is listed again.
    auto relisted = Await<CreateOrderResponse>(
        [&](auto cb) { client->CreateOrder(me.user_token, merged.token_id, "0.0001", cb); });
    ASSERT_TRUE(relisted);
    // The buyer pays for a token before buying, as the first player did before minting.
    User buyer = NewPlayer();
    ASSERT_TRUE(
        Await<PayForTokenResponse>([&](auto cb) { client->PayForToken(buyer.user_token, 1, cb); }));
    auto bought = Await<BuyResponse>(
        [&](auto cb) { client->BuyNFT(buyer.user_token, std::stoi(relisted->order_id), cb); });
    ASSERT_TRUE(bought);
    EXPECT_GT(bought->trade_id, 0);
    // Listing by the buyer's address shows that ownership moved: exactly one token, and it is the
    // merged one.
    auto theirs = Await<std::vector<Asset>>(
        [&](auto cb) { client->GetListOfAssets(first.collection_address, buyer.address, cb); });
    ASSERT_TRUE(theirs);
    ASSERT_EQ(theirs->size(), 1u);
    EXPECT_EQ(theirs->front().token_id, merged.token_id);

    // Closes the whole walk: no step put up the error panel, and no call is still waiting for an
    // answer or another attempt.
    EXPECT_EQ(panel->TimesShown(), 0);
    EXPECT_EQ(client->PendingCalls(), 0u);
}

// The flag tells an empty answer from no answer, and count starts at 99 so that a zero can come
// only from the callback.
TEST_F(LiveTest, AnEmptyListIsAnEmptyArray) {
    User me = NewPlayer();
    bool called = false;
    std::size_t count = 99;
    client->GetListOfAssets("0xnothing", me.address, [&](const std::vector<Asset>& list) {
        called = true;
        count = list.size();
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(count, 0u);
}

TEST_F(LiveTest, AFailedProjectListShowsThePanelOnceAndIsNotRetried) {
    // One answer fails, so a second request would succeed and run the callback. The five further
    // seconds below give such a repeat time to show itself.
    emulator->FailNext("GET", "/tenants/" + settings.tenantId + "/projects", 1, 503);
    bool called = false;
    client->GetListOfProjects([&](auto&) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return panel->TimesShown() > 0; }));
    RunFor(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(panel->TimesShown(), 1);
    EXPECT_EQ(RequestsTo("GET", "/projects"), 1);
    // Searching backwards from position 0 is a test for a prefix: the operation and status are
    // fixed, the message that follows is left open.
    EXPECT_EQ(panel->Description().rfind("BLOCKCHAIN.GetListOfProjects HTTP 503 ", 0), 0u)
        << panel->Description();
}

TEST_F(LiveTest, AFailedMintIsIssuedAgainUntilItSucceeds) {
    User me = NewPlayer();
    // Three failures and then a success make the 4 requests expected below. The panel stays hidden
    // because the call recovered by itself.
    emulator->FailNext("POST", "/tenants/" + settings.tenantId + "/tokens/mint", 3, 503);
    int minted = 0;
    client->MintNFT(me.user_token, ProjectId(1), [&](const Asset&) { ++minted; });
    ASSERT_TRUE(RunUntil([&] { return minted > 0; }));
    // Leaves time for a surplus attempt to arrive, which would raise the count of minted tokens or
    // requests.
    RunFor(2);
    EXPECT_EQ(minted, 1);
    EXPECT_EQ(RequestsTo("POST", "/tokens/mint"), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Vantor Error: "));
    EXPECT_EQ(panel->TimesShown(), 0);
}

// A mint answered later than the client's time-out is waited for: one attempt, one token.
TEST_F(LiveTest, ASlowMintIsWaitedForAndMintsOnce) {
    Vantor::ServiceSettings quick = settings;
    // The limit of 0.3 s lies well under the 1 s delay set below, so a mint that obeyed it would
    // be abandoned before its answer came.
    quick.requestTimeoutSeconds = 0.3;
    NewScene(quick);
    User me = NewPlayer();
    emulator->DelayNextAnswers("POST", "/tenants/" + settings.tenantId + "/tokens/mint", 1, 1.0);
    int minted = 0;
    client->MintNFT(me.user_token, ProjectId(1), [&](const Asset&) { ++minted; });
    ASSERT_TRUE(RunUntil([&] { return minted > 0; }));
    RunFor(3);
    EXPECT_EQ(minted, 1);
    EXPECT_EQ(RequestsTo("POST", "/tokens/mint"), 1);
    EXPECT_EQ(panel->TimesShown(), 0);
    // This read is under the 0.3 s limit as well, so it must come before the delay on the same
    // path is set further down.
    auto project = Await<Project>([&](auto cb) { client->GetProjectDetails(1, cb); });
    ASSERT_TRUE(project);
    auto mine = Await<std::vector<Asset>>(
        [&](auto cb) { client->GetListOfAssets(project->collection_address, me.address, cb); });
    ASSERT_TRUE(mine);
    // Counts what the service holds: a mint done twice would show as 2 here even if the callback
    // had run once.
    EXPECT_EQ(mine->size(), 1u);

    // Reads keep their time-out.
    emulator->DelayNextAnswers("GET", "/projects/1", 1, 1.0);
    bool read = false;
    client->GetProjectDetails(1, [&](const Project&) { read = true; });
    // The panel count was still 0 above, so its first showing belongs to this delayed read.
    ASSERT_TRUE(RunUntil([&] { return panel->TimesShown() > 0; }));
    EXPECT_FALSE(read);
    EXPECT_NE(panel->Description().find("no answer"), std::string::npos) << panel->Description();
}

TEST_F(LiveTest, TheServiceRefusesAWrongKey) {
    Vantor::ServiceSettings wrong = settings;
    wrong.apiKey = "not.the.key";
    NewScene(wrong);
    bool called = false;
    client->GetListOfProjects([&](auto&) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return panel->TimesShown() > 0; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(panel->Description().rfind("BLOCKCHAIN.GetListOfProjects HTTP 401 ", 0), 0u)
        << panel->Description();
    // The panel is shown to the player, so its text must not contain the key that was refused.
    EXPECT_EQ(panel->Description().find("not.the.key"), std::string::npos);
}

// Another player's token cannot burn my tokens nor cancel my order: the refusal is final (the
// same request would be refused again), so it calls the error callback once and the panel says so.
TEST_F(LiveTest, TheServiceRefusesAnotherPlayersToken) {
    User me = NewPlayer();
    User other = NewPlayer();
    auto a = Await<Asset>([&](auto cb) { client->MintNFT(me.user_token, ProjectId(1), cb); });
    auto b = Await<Asset>([&](auto cb) { client->MintNFT(me.user_token, ProjectId(1), cb); });
    ASSERT_TRUE(a && b);

    int burnErrors = 0;
    bool burned = false;
    // Names tokens of one player with the credential of the other. The single recorded request
    // below shows that the 403 was not followed by another attempt.
    client->BurnNFTs(
        other.user_token, ProjectId(1), a->token_id, b->token_id, [&](auto&) { burned = true; },
        [&] { ++burnErrors; });
    ASSERT_TRUE(RunUntil([&] { return panel->TimesShown() > 0; }, 20));
    EXPECT_FALSE(burned);
    EXPECT_EQ(burnErrors, 1);
    EXPECT_EQ(RequestsTo("POST", "/tokens/burn"), 1);
    EXPECT_EQ(panel->Description().rfind("BLOCKCHAIN.BurnNFTs HTTP 403 ", 0), 0u)
        << panel->Description();

    // The rightful owner lists token a, so the refused cancel below concerns an order that really
    // exists.
    auto order = Await<CreateOrderResponse>(
        [&](auto cb) { client->CreateOrder(me.user_token, a->token_id, "0.01", cb); });
    ASSERT_TRUE(order);
    int cancelErrors = 0;
    bool cancelled = false;
    client->CancelOrder(
        order->order_id, other.user_token, [&] { cancelled = true; }, [&] { ++cancelErrors; });
    // The refused burn already showed the panel once, so the refused cancel is recognised by the
    // second showing.
    ASSERT_TRUE(RunUntil([&] { return panel->TimesShown() > 1; }, 20));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(cancelErrors, 1);

    // Both tokens are still mine and whole.
    auto project = Await<Project>([&](auto cb) { client->GetProjectDetails(1, cb); });
    ASSERT_TRUE(project);
    auto mine = Await<std::vector<Asset>>(
        [&](auto cb) { client->GetListOfAssets(project->collection_address, me.address, cb); });
    ASSERT_TRUE(mine);
    // Checks the status as well as ownership, since a listing may hold tokens in other states.
    // Token a is on sale at this point and still counts as MINTED.
    EXPECT_EQ(std::count_if(mine->begin(), mine->end(),
                            [](const Asset& t) { return t.status == "MINTED"; }),
              2);
}
