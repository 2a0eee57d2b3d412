/*
 * Checks the requests BLOCKCHAIN sends and how it treats the answers, with a scripted transport in
 * place of a network. A test makes a call, pushes answers that are handed out in order, lets
 * simulated time pass with Run or Frame, and then looks at the callbacks, recorded requests, log
 * and error panel. Together the tests fix the failure rules: which calls go out again, how long
 * they pause, when a refusal ends them and who is told. Each test, or each row of a table, builds
 * its own NftFixture, so counts start from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "NftFixture.hpp"
#include "nft/UserManager.hpp"

using platform::ScriptedHttp;
using namespace Vantor;

namespace {

// The expected URLs and credentials are spelled out here instead of being built from the settings,
// so a change to the fixture's settings has to be repeated in these constants.
const std::string kBase = "https://orlo.test/api/v0.4";
const std::string kTenant = "/tenants/11111111-2222-3333-4444-555555555555";
// The three credential forms: the tenant key alone, the key and player token joined by a colon,
// and the player token alone. The token "tok" is the one the calls in the table pass.
const std::string kTenantAuth = "Bearer head.body.sig";
const std::string kBothAuth = "Bearer head.body.sig:tok";
const std::string kPlayerAuth = "Bearer tok";

struct OperationCase {
    const char* name;
    std::function<void(BLOCKCHAIN&)> call;
    std::string method;
    std::string url;
    std::string authorization;
    std::string body;  // empty: none
};

}  // namespace

// Every operation once: method, URL, the one credential form, and the body members in order.
TEST(Blockchain, EachOperationSendsItsMethodPathCredentialsAndBody) {
    // Accepts any arguments, so one lambda serves as the callback of every operation. The rows
    // capture it by reference, so it has to outlive the table.
    auto none = [](auto&&...) {};
    // Some rows hold a special case. The leaderboard asks for project 0 because no current project
    // was set, the price "0,5" leaves as "0.5", and the picture address is sent as given, with its
    // space, although arguments placed in service URLs are encoded.
    std::vector<OperationCase> cases = {
        {"CreatePlayer", [&](BLOCKCHAIN& c) { c.CreatePlayer(none, ""); }, "POST",
         kBase + kTenant + "/players", kTenantAuth, R"({"project_id":"","username":""})"},
        {"GetBalanceListOfPlayer", [&](BLOCKCHAIN& c) { c.GetBalanceListOfPlayer("0xabc", none); },
         "GET", kBase + "/balances/0xabc", kTenantAuth, ""},
        {"PayForToken", [&](BLOCKCHAIN& c) { c.PayForToken("tok", 1, none); }, "POST",
         kBase + "/pay-for-token-tier/1", kPlayerAuth, ""},
        {"MintNFT", [&](BLOCKCHAIN& c) { c.MintNFT("tok", "p-1..1", none); }, "POST",
         kBase + kTenant + "/tokens/mint", kBothAuth, R"({"project_id":"p-1..1"})"},
        {"GetListOfAssets", [&](BLOCKCHAIN& c) { c.GetListOfAssets("0xcol", "0xme", none); }, "GET",
         kBase + kTenant + "/tokens?user=0xme&collection=0xcol", kTenantAuth, ""},
        {"GetListOfAssetsFromImx", [&](BLOCKCHAIN& c) { c.GetListOfAssetsFromImx("0xme", none); },
         "GET", kBase + kTenant + "/imx/tokens?&user=0xme", kTenantAuth, ""},
        {"BurnNFTs", [&](BLOCKCHAIN& c) { c.BurnNFTs("tok", "p", "t1", "t2", none, {}); }, "POST",
         kBase + kTenant + "/tokens/burn", kBothAuth,
         R"({"project_id":"p","first_token_id":"t1","second_token_id":"t2"})"},
        {"BuyNFT", [&](BLOCKCHAIN& c) { c.BuyNFT("tok", 77, none); }, "POST",
         kBase + kTenant + "/tokens/buy", kPlayerAuth, R"({"order_id":77})"},
        {"GetProjectDetails", [&](BLOCKCHAIN& c) { c.GetProjectDetails(3, none); }, "GET",
         kBase + "/projects/3", kTenantAuth, ""},
        {"GetListOfProjects", [&](BLOCKCHAIN& c) { c.GetListOfProjects(none); }, "GET",
         kBase + kTenant + "/projects", kTenantAuth, ""},
        {"GetLeaderboard", [&](BLOCKCHAIN& c) { c.GetLeaderboard(none); }, "GET",
         kBase + "/leaderboard/0", "<none>", ""},
        {"CreateOrder (decimal comma)",
         [&](BLOCKCHAIN& c) { c.CreateOrder("tok", "t9", "0,5", none); }, "POST",
         kBase + kTenant + "/orders", kBothAuth, R"({"token_id":"t9","sell_amount":"0.5"})"},
        {"CancelOrder", [&](BLOCKCHAIN& c) { c.CancelOrder("41", "tok", {}, {}); }, "DELETE",
         kBase + kTenant + "/orders/41", kBothAuth, ""},
        {"GetListOfOrders (token not sent)",
         [&](BLOCKCHAIN& c) { c.GetListOfOrders("tok", "p-1..1", none); }, "GET",
         kBase + kTenant + "/orders?project_id=p-1..1&status=active&page_size=30", kTenantAuth, ""},
        {"DownloadSprite",
         [&](BLOCKCHAIN& c) { c.DownloadSprite("https://img.test/a b.png", none); }, "GET",
         "https://img.test/a b.png", "<none>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NftFixture f;
        c.call(f.client);
        // No frame has run yet, so this also shows that a call sends its request at once, and
        // sends just one.
        ASSERT_EQ(f.http.Requests().size(), 1u);
        const auto& request = f.http.Last();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(Auth(request), c.authorization);
        EXPECT_EQ(request.body, c.body);
        // One header for a credential and one for a body: MintNFT has 2, GetListOfProjects 1,
        // GetLeaderboard 0. An exact count also catches a second credential slipping in.
        std::size_t expectedHeaders =
            (c.authorization == "<none>" ? 0 : 1) + (c.body.empty() ? 0 : 1);
        EXPECT_EQ(request.headers.size(), expectedHeaders);
        // The content type comes after the credential, hence the look at the last header.
        if (!c.body.empty()) {
            EXPECT_EQ(request.headers.back().second, "application/json");
        }
    }
}

// Arguments cannot add path segments or query members of their own.
TEST(Blockchain, ArgumentsArePercentEncoded) {
    // The slashes, question mark, equals sign and hash are encoded, so the whole argument stays
    // one path segment. Its leading dots may stay, because they are no longer a segment of their
    // own.
    NftFixture f;
    f.client.GetBalanceListOfPlayer("../tenants/x?y=1#z", [](auto&) {});
    EXPECT_EQ(f.http.Last().url, kBase + "/balances/..%2Ftenants%2Fx%3Fy%3D1%23z");
    // Here the two dots are the entire segment, which URL handling would take as a step up to the
    // parent path, so they are encoded too.
    f.client.CancelOrder("..", "tok", {}, {});
    EXPECT_EQ(f.http.Last().url, kBase + kTenant + "/orders/%2E%2E");
    // The ampersand and equals sign become part of the collection value instead of starting a
    // second user member. A space becomes %20.
    f.client.GetListOfAssets("c&user=evil", "me me", [](auto&) {});
    EXPECT_EQ(f.http.Last().url,
              kBase + kTenant + "/tokens?user=me%20me&collection=c%26user%3Devil");
}

TEST(Blockchain, LeaderboardUsesTheCurrentProjectNumber) {
    NftFixture f;
    // The user manager joins the scene after the client was made, so the client has to look up the
    // project number when GetLeaderboard is called, not when it is constructed.
    auto& users = f.scene.Add<UserManager>();
    Project p;
    p.project_no = 12;
    users.project = p;
    f.client.GetLeaderboard([](auto&) {});
    EXPECT_EQ(f.http.Last().url, kBase + "/leaderboard/12");
    EXPECT_EQ(Auth(f.http.Last()), "<none>");
}

TEST(Blockchain, AnswersAreDecodedAndDeliveredOnce) {
    NftFixture f;
    // An optional keeps "the callback did not run" apart from "it ran with an empty list".
    std::optional<std::vector<Order>> orders;
    int calls = 0;
    f.client.GetListOfOrders("tok", "p", [&](const std::vector<Order>& list) {
        orders = list;
        ++calls;
    });
    f.http.Push(ScriptedHttp::Answer(200, "[]"));
    f.Run(1);
    ASSERT_TRUE(orders.has_value());
    EXPECT_TRUE(orders->empty());
    EXPECT_EQ(calls, 1);

    std::optional<Asset> minted;
    f.client.MintNFT("tok", "p", [&](const Asset& a) { minted = a; });
    // The unknown member "surprise" must not upset decoding, and the nested order has to reach
    // sell_orders.
    f.http.Push(ScriptedHttp::Answer(
        201, R"({"token_id":"7","status":"MINTED","minted_count":3,"surprise":{"x":1},
                 "metadata":{"level":1,"collectable":true},"orders":{"sell_orders":[{"order_id":5}]}})"));
    f.Run(1);
    ASSERT_TRUE(minted.has_value());
    EXPECT_EQ(minted->token_id, "7");
    EXPECT_EQ(minted->minted_count, 3);
    EXPECT_EQ(minted->metadata.level, 1);
    EXPECT_TRUE(minted->metadata.collectable);
    ASSERT_EQ(minted->orders.sell_orders.size(), 1u);
    EXPECT_EQ(minted->orders.sell_orders[0].order_id, 5);
    EXPECT_EQ(minted->name, "");  // missing member: empty
    EXPECT_EQ(f.client.PendingCalls(), 0u);
}

// A cancel counts as done by its status of 200 alone. Its body is not decoded, unlike that of
// GetProjectDetails, where an unreadable answer is a failure.
TEST(Blockchain, CancelSucceedsWhateverTheBody) {
    for (const char* body : {"", "not json at all", "{\"ok\":true}"}) {
        SCOPED_TRACE(body);
        NftFixture f;
        int done = 0, errors = 0;
        f.client.CancelOrder(
            "9", "tok", [&] { ++done; }, [&] { ++errors; });
        f.http.Push(ScriptedHttp::Answer(200, body));
        f.Run(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(errors, 0);
    }
}

// The three listings of projects and leaders are never issued again: the panel shows once.
TEST(Blockchain, FailedProjectListShowsTheErrorPanelOnce) {
    NftFixture f;
    bool called = false;
    f.client.GetListOfProjects([&](auto&) { called = true; });
    f.http.Push(ScriptedHttp::Answer(503, R"({"message":"down for upkeep"})"));
    // Two simulated minutes are far longer than the pauses between attempts, so a single request
    // here means that no repeat is coming.
    f.Run(120);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.http.Requests().size(), 1u);
    EXPECT_EQ(f.panel.TimesShown(), 1);
    EXPECT_TRUE(f.panel.IsShown());
    // The text is made of the operation, the status and the message member of the JSON body.
    EXPECT_EQ(f.panel.Description(), "BLOCKCHAIN.GetListOfProjects HTTP 503 down for upkeep");
}

// A status of 200 is not enough for a call that returns data: project_no holds text, so the
// callback must not receive a half-filled project. The panel text keeps the status and names the
// member that failed.
TEST(Blockchain, UndecodableAnswerIsAFailure) {
    NftFixture f;
    bool called = false;
    f.client.GetProjectDetails(1, [&](auto&) { called = true; });
    f.http.Push(ScriptedHttp::Answer(200, R"({"project_no":"one"})"));
    f.Run(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.panel.Description(),
              "BLOCKCHAIN.GetProjectDetails HTTP 200 the answer could not be read: member "
              "project_no is not an integer");
}

// A failed mint is logged and issued again after a growing, jittered pause, one attempt at a
// time, until it succeeds; its callback then runs once.
TEST(Blockchain, FailedMintIsIssuedAgainWithBackoffUntilItSucceeds) {
    NftFixture f;
    int minted = 0;
    f.client.MintNFT("tok", "p", [&](const Asset&) { ++minted; });
    // The answers are used one per attempt: the first request meets the transport error, the
    // second the 500, the third the 201.
    f.http.Push(ScriptedHttp::TransportError("Connection refused"));
    f.http.Push(ScriptedHttp::Answer(500, "boom"));
    f.http.Push(ScriptedHttp::Answer(201, R"({"token_id":"1"})"));

    std::vector<double> sentAt;
    double now = 0;
    std::size_t seen = 0;
    // At most 200 frames of 0.05 s, or 10 s, which leaves room for the longest pauses of 1 s and 2
    // s. The loop ends as soon as the mint succeeds.
    for (int i = 0; i < 200 && minted == 0; ++i) {
        f.Frame(0.05);
        now += 0.05;
        EXPECT_LE(f.http.InFlight(), 1u);
        // Notes the frame in which a request is first seen. The first one was sent before the loop
        // and is therefore noted at 0.05 s.
        for (; seen < f.http.Requests().size(); ++seen) sentAt.push_back(now);
    }
    EXPECT_EQ(minted, 1);
    ASSERT_EQ(f.http.Requests().size(), 3u);
    // A repeated attempt must carry the same body as the first.
    EXPECT_EQ(f.http.Requests()[1].request.body, f.http.Requests()[0].request.body);
    // Pauses: [0.5, 1] s after the first failure, [1, 2] s after the second.
    double first = sentAt[1] - sentAt[0], second = sentAt[2] - sentAt[1];
    // Send times are known only to the frame, so the bounds are widened by 0.11 s, a little over
    // two frames.
    EXPECT_GE(first, 0.5 - 0.11);
    EXPECT_LE(first, 1.0 + 0.11);
    EXPECT_GE(second, 1.0 - 0.11);
    EXPECT_LE(second, 2.0 + 0.11);
    // A transport failure is logged with its own text, an HTTP failure with the body of the
    // answer.
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Vantor Error: Connection refused"));
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Vantor Error: boom"));
    EXPECT_EQ(f.panel.TimesShown(), 0);
}

// The error callback reports a failed attempt, not the end of the call: after the 502 it runs
// once, and the success callback still follows. A caller must expect both from one burn.
TEST(Blockchain, FailedBurnCallsItsErrorCallbackThenRetries) {
    NftFixture f;
    int burned = 0, errors = 0;
    f.client.BurnNFTs(
        "tok", "p", "a", "b",
        [&](const BurnResponse& r) {
            ++burned;
            EXPECT_EQ(r.burned_token_ids, (std::vector<std::string>{"a", "b"}));
        },
        [&] { ++errors; });
    f.http.Push(ScriptedHttp::Answer(502));
    f.http.Push(ScriptedHttp::Answer(200, R"({"burned_token_ids":["a","b"],"new_token_data":{}})"));
    f.Run(5);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(burned, 1);
    EXPECT_EQ(f.http.Requests().size(), 2u);
}

// Writes wait for a slow answer (a second attempt would do the work twice); reads keep the
// time-out of the settings.
TEST(Blockchain, WritesHaveNoTimeLimitOnceConnected) {
    NftFixture f;
    auto none = [](auto&&...) {};
    f.client.MintNFT("tok", "p", none);
    f.client.BurnNFTs("tok", "p", "a", "b", none, {});
    f.client.BuyNFT("tok", 1, none);
    f.client.CreateOrder("tok", "t", "0.1", none);
    f.client.GetListOfAssets("0xc", "0xme", none);
    ASSERT_EQ(f.http.Requests().size(), 5u);
    // The requests are recorded in call order, so 0 to 3 are the writes and 4 is the read. A
    // negative time-out means no limit.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_LT(f.http.Requests()[i].request.timeoutSeconds, 0) << i;
    EXPECT_EQ(f.http.Requests()[4].request.timeoutSeconds, TestSettings().requestTimeoutSeconds);
}

// A refusal (4xx but 408, 425, 429) is final; a caller with its own handler hears of it instead
// of the panel.
TEST(Blockchain, ARefusedRequestIsNotIssuedAgain) {
    for (long status : {400L, 403L, 404L, 409L, 408L, 429L}) {
        SCOPED_TRACE(status);
        NftFixture f;
        const bool final = status != 408 && status != 429;
        std::vector<std::string> heard;
        int errors = 0;
        // The last argument is a WriteChecks with an empty checkDone and a giveUp that notes the
        // failure it is handed.
        f.client.BurnNFTs("tok", "p", "a", "b", [](auto&) {}, [&] { ++errors; },
                          {{}, [&](const ServiceFailure& failure) { heard.push_back(failure.details); }});
        f.http.Push(ScriptedHttp::Answer(status, R"({"message":"token a is already burned"})"));
        // Used up only by the second attempt after a 408 or 429; after a final refusal it is left
        // over.
        f.http.Push(ScriptedHttp::Answer(200, R"({"burned_token_ids":["a","b"]})"));
        f.Run(5);
        // One error either way: from the refusal that ends the call, or from the failed attempt
        // that precedes the successful one.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(f.http.Requests().size(), final ? 1u : 2u);
        // The handler hears of a final refusal only, as "HTTP 403" for example; a call that
        // recovers reports nothing to it.
        EXPECT_EQ(heard, final ? std::vector<std::string>{"HTTP " + std::to_string(status)} : std::vector<std::string>{});
        EXPECT_EQ(f.panel.TimesShown(), 0);
        EXPECT_EQ(f.client.PendingCalls(), 0u);
    }
}

// After a failure that may have come after the work was done, the caller looks first: "done"
// ends the call, "not done" issues it again; a refusal is not looked at.
TEST(Blockchain, AMintThatMayHaveBeenDoneIsCheckedBeforeItIsIssuedAgain) {
    // The field done is what the caller's check will answer; the last three fields are the
    // expected checks made, requests sent and mint callbacks run.
    struct Case {
        const char* name;
        platform::HttpResponse failure;
        bool done;
        std::size_t checks, requests;
        int minted;
    };
    // Traced for "lost, not done": the connection drops, the check answers false, the mint goes
    // out again and the 201 runs the callback, giving 1, 2, 1. With "done" the call ends after one
    // request and the mint callback does not run, since no token was ever decoded.
    for (const Case& c : std::initializer_list<Case>{
             {"lost, done", ScriptedHttp::TransportError("Connection reset by peer"), true, 1, 1, 0},
             {"lost, not done", ScriptedHttp::TransportError("Connection reset by peer"), false, 1, 2, 1},
             {"gateway, done", ScriptedHttp::Answer(504), true, 1, 1, 0},
             {"unreadable, done", ScriptedHttp::Answer(201, "<html>"), true, 1, 1, 0},
             {"refused", ScriptedHttp::Answer(409), true, 0, 1, 0},
         }) {
        SCOPED_TRACE(c.name);
        NftFixture f;
        int minted = 0;
        std::size_t checks = 0;
        BLOCKCHAIN::WriteChecks guard;
        // The check gets a function to answer through instead of returning a value, so a caller
        // could look things up first. This one answers on the spot.
        guard.checkDone = [&](std::function<void(bool)> answer) {
            ++checks;
            answer(c.done);
        };
        guard.giveUp = [](const ServiceFailure&) {};
        f.client.MintNFT("tok", "p", [&](const Asset&) { ++minted; }, guard);
        f.http.Push(c.failure);
        f.http.Push(ScriptedHttp::Answer(201, R"({"token_id":"1"})"));
        f.Run(5);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(f.http.Requests().size(), c.requests);
        EXPECT_EQ(minted, c.minted);
        EXPECT_EQ(f.client.PendingCalls(), 0u);
    }
}

// When the attempts run out the caller is never called back and the panel tells the player.
TEST(Blockchain, GivesUpAfterTheLastAttemptAndShowsThePanel) {
    NftFixture f;  // five attempts, pauses capped at 8 s
    bool called = false;
    // A responder answers every request, however many are sent, so the number of attempts is set
    // by the client and not by a queue of answers.
    f.http.SetResponder([](const platform::HttpRequest&) {
        return ScriptedHttp::TransportError("Could not resolve host: orlo.test");
    });
    f.client.CreatePlayer([&](const User&) { called = true; }, "");
    // Five attempts have four pauses between them, at most 4 x 8 = 32 s, so 60 s is enough to
    // reach the end.
    f.Run(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.http.Requests().size(), 5u);
    EXPECT_EQ(f.panel.TimesShown(), 1);
    // A transport failure has no HTTP status, so "no answer" stands in its place.
    EXPECT_EQ(f.panel.Description(),
              "BLOCKCHAIN.CreatePlayer no answer Could not resolve host: orlo.test");
    EXPECT_EQ(f.client.PendingCalls(), 0u);
}

TEST(Blockchain, DestroyingTheClientCancelsItsRequests) {
    NftFixture f;
    bool called = false;
    f.client.GetListOfAssets("c", "u", [&](auto&) { called = true; });
    f.client.DownloadSprite("https://img.test/x.png", [&](SpritePtr) { called = true; });
    EXPECT_EQ(f.http.InFlight(), 2u);
    // The client is gone after this, so f.client must not be used again. A frame runs before the
    // count is read, to let the destruction take effect.
    f.scene.Destroy(f.client);
    f.scene.Tick(0.1);
    EXPECT_EQ(f.http.InFlight(), 0u);
    // An answer arriving late must find no request to complete, and so must not run a callback of
    // the destroyed client.
    f.http.Push(ScriptedHttp::Answer(200, "[]"));
    f.Run(1);
    EXPECT_FALSE(called);
}

TEST(Blockchain, PictureDownloads) {
    NftFixture f;
    // The length of 24 has to be given because the data contains zero bytes, at which a plain C
    // string would end. It stops after the size fields of the IHDR chunk, which suffice for the
    // width and height checked below.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x10", 24);
    std::vector<SpritePtr> got;
    // A failed download runs the callback too, with a null sprite. That is why three entries are
    // expected, in the order of the calls.
    auto keep = [&](SpritePtr s) { got.push_back(s); };
    f.client.DownloadSprite("https://img.test/ok.png", keep);
    f.client.DownloadSprite("https://img.test/missing.png", keep);
    f.client.DownloadSprite("https://img.test/text.png", keep);
    f.http.Push(ScriptedHttp::Answer(200, png));
    f.http.Push(ScriptedHttp::Answer(404, "nope"));
    f.http.Push(ScriptedHttp::Answer(200, "<html>"));
    f.Run(30);
    ASSERT_EQ(got.size(), 3u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->width, 32);
    EXPECT_EQ(got[0]->height, 16);
    EXPECT_EQ(got[0]->pivotX, 0);
    EXPECT_EQ(got[0]->pivotY, 0);
    EXPECT_FALSE(got[1]);
    EXPECT_FALSE(got[2]);
    EXPECT_EQ(f.http.Requests().size(), 3u);  // no retry
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error,
                               "HTTP/1.1 404 for url: https://img.test/missing.png"));
}

TEST(Blockchain, NoLogLineCarriesACredential) {
    NftFixture f;
    // Both calls keep failing, so they pass through repeated attempts up to giving up, and the log
    // lines of that whole path get searched.
    f.http.SetResponder(
        [](const platform::HttpRequest&) { return ScriptedHttp::Answer(500, "x"); });
    f.client.MintNFT("player-secret", "p", [](auto&) {});
    f.client.BurnNFTs("player-secret", "p", "a", "b", [](auto&) {}, {});
    f.Run(60);
    for (const auto& entry : f.log.Pending()) {
        // Looks for the player token and the tenant key separately, since a line could carry one
        // without the other.
        EXPECT_EQ(entry.text.find("player-secret"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("head.body.sig"), std::string::npos) << entry.text;
    }
}
