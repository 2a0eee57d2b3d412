#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "Emulator.hpp"
#include "HeadlessHost.hpp"
#include "LocalService.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/Cart.hpp"
#include "nft/Cell.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/ErrorPanel.hpp"
#include "nft/GamePanel.hpp"
#include "nft/Grid.hpp"
#include "nft/Item.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/Onboarding.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/ProjectSwitcher.hpp"
#include "nft/SendToMarket.hpp"
#include "nft/UserManager.hpp"

// The NFT layer in the headless host, against the local service on a loopback port.
namespace {

using Json = nlohmann::json;

// Path prefix of the board cells; a cell name such as Cell3 is appended to get a drop target.
constexpr const char* kBoard = "Canvas/GamePanel/Board/Grid/";

// Owns one host and the directory it saves into. Pointers taken from the scene belong to the
// running scene, so tests fetch them again through Get or Items after a restart.
struct NftLayerTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<sim::HeadlessHost> host;

    NftLayerTest() {
        // Process id and test name together keep parallel runs and neighbouring tests from sharing
        // saved accounts.
        dir = std::filesystem::temp_directory_path() /
              ("mw-nft-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an aborted run with the same process id would otherwise start the
        // test with an old account.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Start();
    }
    ~NftLayerTest() override {
        // The host goes before its directory, so nothing of it is still running on those files
        // when they are deleted.
        host.reset();
        std::filesystem::remove_all(dir);
    }
    void Start() {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.scene = "nft";
        host = std::make_unique<sim::HeadlessHost>(o);
        // Lets the scene come up before the first tap; a test body can use the sign-in panel at
        // once.
        host->Advance(1.5);
    }

    engine::Scene& Scene() { return host->Scene(); }
    // Finds a component by type in the current scene and fails the test when there is none.
    template <typename T>
    T& Get() {
        T* t = Scene().Get<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // Takes a whole new dump on each call, so it also uses up the pending log and analytics
    // entries. Tests that count those must collect them before calling this.
    Json Nft() { return host->Dump()["nft"]; }
    bool Active(const std::string& panel) {
        // The dump is held in a named variable because the loop below walks a reference into it.
        const Json dump = host->Dump();
        for (const auto& p : dump["active"])
            if (p == panel) return true;
        return false;
    }

    // Goes from the sign-in panel to a usable board as a guest. It expects a fresh account, since
    // the tutorial steps it taps follow the first sign-in.
    void SignIn() {
        host->Tap("Canvas/AuthPanel/Window/Guest");
        host->Advance(6);  // the wallet screen's steps and its automatic OK
        host->Tap("Canvas/TutorialPanel/Window/Step0/Next");
        host->Tap("Canvas/TutorialPanel/Window/Step1/Next");
        host->Tap("Canvas/TutorialPanel/Window/Step2/GetStarted");
        host->Advance(2);
    }
    // Requests one airdrop and waits for the answer. With no free mints left the tap is harmless,
    // which the countdown test relies on.
    void FreeMint() {
        host->Tap("Canvas/GamePanel/AirdropButton");
        host->Advance(3);
    }
    // Reads the list anew each time; a merge or a purchase changes it, so an index is good only
    // until the next such step.
    std::vector<Vantor::Item*> Items() { return Get<Vantor::GamePanel>().SpawnedItems(); }
    std::string PathOf(Vantor::Item* item) { return item->GetNode()->Path(); }
    // The item must be sitting in a cell. Comparing these paths before and after a drag tells
    // whether it moved.
    std::string CellPath(Vantor::Item* item) { return item->GetCell()->GetNode()->Path(); }
};

TEST_F(NftLayerTest, PrivacyConsentDisablesAndRestoresTheSignInButtons) {
    auto& auth = Get<Vantor::AuthPanel>();
    for (bool consent : {false, true}) {
        host->Tap("Canvas/AuthPanel/Window/Privacy");
        EXPECT_EQ(auth.privacyConsent, consent);
        EXPECT_EQ(auth.guestButton->button->interactable, consent);
        EXPECT_FLOAT_EQ(auth.guestButton->image->color.a, consent ? 1.f : 0.5f);
        // This edition has no Google or Apple sign-in: disabled whatever the consent, and said so.
        for (engine::Node* b : {auth.googleButton, auth.appleButton}) {
            EXPECT_FALSE(b->button->interactable);
            EXPECT_FLOAT_EQ(b->image->color.a, 0.5f);
            EXPECT_FLOAT_EQ(b->Child("Text")->text->color.a, 0.5f);
        }
    }
    EXPECT_NE(Vantor::TextOf(Scene().Find("Canvas/AuthPanel/Window/SignInNote")).find("not in this edition"),
              std::string::npos);
    // Without consent the guest button makes no account.
    host->Tap("Canvas/AuthPanel/Window/Privacy");
    host->Tap("Canvas/AuthPanel/Window/Guest");
    host->Advance(1);
    EXPECT_FALSE(Nft()["signedIn"].get<bool>());
}

TEST_F(NftLayerTest, TappedAndAutomaticOkOpenTheTutorialOnceAndARestartGoesStraightToTheBoard) {
    host->Tap("Canvas/AuthPanel/Window/Guest");
    host->Advance(3.7);  // the third step: OK shown
    ASSERT_TRUE(Active("Canvas/WalletCreationProcess"));
    // Taps OK by hand while the automatic one is still due. Both lead to the tutorial, so the
    // count below would be 2 if the second were not ignored.
    host->Tap("Canvas/WalletCreationProcess/Window/OK");
    host->Advance(3);  // past the automatic OK
    EXPECT_EQ(Get<Vantor::TutorialPanel>().TimesShown(), 1);
    EXPECT_FALSE(Active("Canvas/AuthPanel"));
    const Json first = Nft();
    ASSERT_TRUE(first["signedIn"].get<bool>());
    EXPECT_EQ(first["project"], "Clockwork Legion");

    // The data directory is kept over the restart, so the same address must come back without the
    // sign-in panel.
    host->Restart();
    host->Advance(1.5);
    EXPECT_FALSE(Active("Canvas/AuthPanel"));
    EXPECT_TRUE(Active("Canvas/GamePanel"));
    EXPECT_EQ(Nft()["address"], first["address"]);
}

TEST_F(NftLayerTest, GridGrowsByTheNextRowsRangeAndShrinksOnlyEmptyCellsButTheFirst) {
    auto& grid = Get<Vantor::Grid>();
    ASSERT_EQ(grid.cells.size(), 4u);
    // One call to CheckCellsCount with the cell total and row index expected after it. The steps
    // build on each other: 4, 4, 10, 20, then back to 10 as the 10 cells of the third row go.
    struct Step {
        int count;
        std::size_t cells;
        int pattern;
    };
    // 4 cells for 0..3; 4..9 adds 6; 10..19 adds 10; back to 0 removes the current row's range.
    for (const Step& s : {Step{1, 4, 0}, Step{3, 4, 0}, Step{4, 10, 1}, Step{10, 20, 2}, Step{5, 10, 1}}) {
        grid.CheckCellsCount(s.count);
        EXPECT_EQ(grid.cells.size(), s.cells) << s.count;
        EXPECT_EQ(grid.currentPatternIndex, s.pattern) << s.count;
    }
    // Beyond every row: logged, and the last row is used (16 more cells).
    host->Dump();
    grid.CheckCellsCount(99);
    bool logged = false;
    const Json dump = host->Dump();
    for (const auto& e : dump["log"])
        if (e["text"] == "NULL, 99") logged = true;
    EXPECT_TRUE(logged);
    EXPECT_EQ(grid.currentPatternIndex, 3);
    EXPECT_EQ(grid.cells.size(), 26u);

    // Shrinking keeps occupied cells and the first one.
    Vantor::Cell* first = grid.cells.front();
    // Of the 26 cells, indices 0 to 13 stay empty and 14 to 25 become occupied. Shrinking may then
    // take only indices 1 to 13, which leaves the first cell and the 12 occupied ones, 13 in all.
    for (std::size_t i = 14; i < grid.cells.size(); ++i) grid.cells[i]->IsEmpty = false;  // the last 12
    grid.CheckCellsCount(0);
    EXPECT_EQ(grid.cells.front(), first);
    int occupied = 0;
    for (Vantor::Cell* c : grid.cells) occupied += c->IsEmpty ? 0 : 1;
    EXPECT_EQ(occupied, 12);
    EXPECT_EQ(grid.cells.size(), 13u);  // 16 to go, but only 13 empty cells after the first
}

TEST_F(NftLayerTest, FreeMintsMergeIntoLevelTwoWithOneBurnAndTheNewLevelScreenOnce) {
    SignIn();
    FreeMint();
    EXPECT_FALSE(Get<Vantor::NewNFTUnlocked>().IsOpen());  // a level-1 mint never opens it
    FreeMint();
    Json nft = Nft();
    // Two of the five free mints are used, and the label counts those left.
    EXPECT_EQ(nft["freeItemsLeft"], 3);
    EXPECT_EQ(nft["airdropLabel"], "Airdrop 3/5");
    ASSERT_EQ(Items().size(), 2u);
    auto* target = Items()[0];
    // Remembered as a path because the merge replaces the items, and the pointer to the target is
    // not to be used afterwards.
    const std::string targetCell = CellPath(target);
    const std::string burnedBefore = nft["counters"]["totalBurned"];

    // The dragged item is dropped on its equal, which starts the burn. The check in the next line
    // must come before time is advanced, or the answer would already be in.
    host->Drag(PathOf(Items()[1]), PathOf(target));
    EXPECT_EQ(Get<Vantor::GamePanel>().BurnsInFlight(), 1);  // one burn, answered in the next frame
    host->Advance(4);
    nft = Nft();
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->Level(), 2);
    EXPECT_EQ(CellPath(Items()[0]), targetCell);  // into the merge's cell although the answer came early
    EXPECT_NE(nft["counters"]["totalBurned"], burnedBefore);
    EXPECT_EQ(nft["progressStep"], 0);  // the progress screen closed
    // Two level-1 mints and one merge have happened, yet only the merge to level 2 counts as a
    // showing.
    EXPECT_EQ(Get<Vantor::NewNFTUnlocked>().TimesShown(), 1);
    EXPECT_EQ(Get<Vantor::GamePanel>().BurnFailures(), 0);

    // The account and the token survive a restart.
    host->Restart();
    // Longer than after a plain start, because the board has to get its tokens from the service
    // before items can be counted.
    host->Advance(3);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->Level(), 2);
}

TEST_F(NftLayerTest, AnAccountWithoutAProjectChoosesTheDefaultOneAtStartAndListsWhatItMinted) {
    // The project list fails at sign-in and again when the board first loads: the account has no
    // current project, and its free mint goes to the default project.
    const std::string projects = "/tenants/" + Get<Vantor::BLOCKCHAIN>().Settings().tenantId + "/projects";
    host->Service()->Emulator().FailNext("GET", projects, 2, 503);
    host->Tap("Canvas/AuthPanel/Window/Guest");
    host->Advance(6);
    EXPECT_TRUE(Get<Vantor::ErrorPanel>().IsShown());
    host->Tap("Canvas/ErrorPanel/OK");
    host->Tap("Canvas/TutorialPanel/Window/Step0/Next");
    host->Tap("Canvas/TutorialPanel/Window/Step1/Next");
    host->Tap("Canvas/TutorialPanel/Window/Step2/GetStarted");
    host->Advance(2);
    EXPECT_TRUE(Get<Vantor::ErrorPanel>().IsShown());
    host->Tap("Canvas/ErrorPanel/OK");
    EXPECT_TRUE(Nft()["projectId"].is_null());
    FreeMint();
    ASSERT_EQ(Items().size(), 1u);

    // The next start chooses the default project and lists the collection the token went to.
    host->Restart();
    host->Advance(3);
    const Json nft = Nft();
    EXPECT_EQ(nft["projectId"], Get<Vantor::BLOCKCHAIN>().Settings().defaultProjectId);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(nft["loadedAssets"], 1);

    // Chosen once: a later start finds it stored.
    host->Restart();
    host->Advance(3);
    EXPECT_EQ(Nft()["projectId"], Get<Vantor::BLOCKCHAIN>().Settings().defaultProjectId);
    EXPECT_EQ(Items().size(), 1u);
}

// The service did the work but its answer was lost (a 504 came instead), or it refused it.
TEST_F(NftLayerTest, AMintOrMergeTheServiceDidCountsAsDoneAndTheProgressScreenAlwaysCloses) {
    SignIn();
    const std::string tenant = "/tenants/" + Get<Vantor::BLOCKCHAIN>().Settings().tenantId;
    orlo::Emulator& service = host->Service()->Emulator();
    auto& board = Get<Vantor::GamePanel>();

    // A refused free mint: nothing was made, the free mint is the player's again.
    service.FailNext("POST", tenant + "/tokens/mint", 1, 409);
    FreeMint();
    EXPECT_EQ(Items().size(), 0u);
    EXPECT_EQ(Nft()["freeItemsLeft"], 5);
    EXPECT_EQ(Nft()["progressStep"], 0);
    EXPECT_TRUE(Get<Vantor::ErrorPanel>().IsShown());
    host->Tap("Canvas/ErrorPanel/OK");

    // A free mint: the board finds the token at the service and does not mint a second one.
    service.LoseNextAnswers("POST", tenant + "/tokens/mint", 1);
    FreeMint();
    host->Advance(3);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Nft()["progressStep"], 0);
    FreeMint();
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(board.loadedAssets.size(), 2u);

    // A refused merge: the two tokens are still the player's and come back; the panel says why.
    service.FailNext("POST", tenant + "/tokens/burn", 1, 409);
    host->Drag(PathOf(Items()[1]), PathOf(Items()[0]));
    host->Advance(4);
    ASSERT_EQ(Items().size(), 2u);
    for (auto* item : Items()) EXPECT_EQ(item->Level(), 1);
    EXPECT_EQ(Nft()["progressStep"], 0);
    EXPECT_TRUE(Get<Vantor::ErrorPanel>().IsShown());
    host->Tap("Canvas/ErrorPanel/OK");
    int occupied = 0;
    for (auto* cell : Get<Vantor::Grid>().cells) occupied += cell->IsEmpty ? 0 : 1;
    EXPECT_EQ(occupied, 2);

    // A merge whose answer was lost: issued again, the service refuses the burned pair, and the
    // board reads the merged token back instead of an error.
    const int shownBefore = Get<Vantor::ErrorPanel>().TimesShown();
    service.LoseNextAnswers("POST", tenant + "/tokens/burn", 1);
    host->Drag(PathOf(Items()[1]), PathOf(Items()[0]));
    host->Advance(6);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->Level(), 2);
    EXPECT_EQ(Nft()["progressStep"], 0);
    EXPECT_EQ(Get<Vantor::ErrorPanel>().TimesShown(), shownBefore);
    EXPECT_EQ(board.BurnsInFlight(), 0);
    EXPECT_TRUE(Get<Vantor::NewNFTUnlocked>().IsOpen());  // the level reached is still celebrated
    EXPECT_TRUE(board.airdropButton->ActiveSelf());

    host->Restart();
    host->Advance(3);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->Level(), 2);
}

// The service listed the token but the answer was lost: issued again, it is refused as listed
// already, and the board reads the listing back instead of an error.
TEST_F(NftLayerTest, AListingWhoseAnswerWasLostCountsAsListed) {
    SignIn();
    FreeMint();
    const std::string tenant = "/tenants/" + Get<Vantor::BLOCKCHAIN>().Settings().tenantId;
    host->Service()->Emulator().LoseNextAnswers("POST", tenant + "/orders", 1);
    Vantor::Item* item = Items()[0];
    host->Drag(PathOf(item), "Canvas/GamePanel/MarketCell");
    auto& listing = Get<Vantor::SendToMarket>();
    ASSERT_TRUE(listing.IsOpen());
    host->Tap("Canvas/SendToMarket/Window/List");
    host->Advance(4);
    EXPECT_FALSE(listing.IsOpen());
    EXPECT_FALSE(Get<Vantor::ErrorPanel>().IsShown());
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_TRUE(Items()[0]->OnSale());
    EXPECT_FALSE(Items()[0]->GetCell()->IsEmpty);
    ASSERT_FALSE(Items()[0]->asset.orders.sell_orders.empty());

    // Its cancel then goes through.
    host->Drag(PathOf(Items()[0]), "Canvas/GamePanel/MarketCell");
    ASSERT_TRUE(listing.cancelWindow->ActiveSelf());
    host->Tap("Canvas/SendToMarket/Window/CancelWindow/Cancel");
    host->Advance(2);
    EXPECT_FALSE(Items()[0]->OnSale());
}

TEST_F(NftLayerTest, ARefusedTradeEndsThePurchaseWithItsScreenClosable) {
    SignIn();
    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    const std::string tenant = "/tenants/" + Get<Vantor::BLOCKCHAIN>().Settings().tenantId;
    host->Service()->Emulator().FailNext("POST", tenant + "/tokens/buy", 1, 409);
    host->Tap("Canvas/MarketPanel/List/Row0");
    host->Tap("Canvas/MarketPanel/CartButton");
    host->Tap("Canvas/Cart/Sliding/BuyNow");
    host->Advance(3);
    EXPECT_TRUE(Get<Vantor::ErrorPanel>().IsShown());
    host->Tap("Canvas/ErrorPanel/OK");
    // Done within the purchase step's delay: the confirmed screen still shows every step done.
    const auto& steps = Get<Vantor::PurchaseLoadingProcess>().parts.steps;
    for (const auto& step : steps) {
        EXPECT_EQ(step.icon->image->sprite, "step_active");
        EXPECT_EQ(step.bar->image->sprite, "bar_green");
    }
    host->Tap("Canvas/PurchaseLoadingProcess/Window/OK");
    EXPECT_FALSE(Active("Canvas/PurchaseLoadingProcess"));
    EXPECT_FALSE(Active("Canvas/Purchase"));
    EXPECT_EQ(Get<Vantor::MarketPanel>().Rows().size(), 6u);  // nothing was bought
}

// Before an account exists, the sign-in screen leaves by its close button and by the back key;
// so do the other screens, each to where it leads.
TEST_F(NftLayerTest, EveryScreenHasAWayBackToTheClassicGame) {
    ASSERT_TRUE(Active("Canvas/AuthPanel"));
    host->Tap("Canvas/AuthPanel/Window/Close");
    host->Frames(2);
    EXPECT_EQ(host->Dump()["scene"], "Main");
    host->Dev({{"action", "nft_enter"}});
    host->Advance(1.5);
    ASSERT_TRUE(Active("Canvas/AuthPanel"));
    host->Key("back");
    host->Frames(2);
    EXPECT_EQ(host->Dump()["scene"], "Main");

    // Offline: the blocking panel has its own way back.
    host->Dev({{"action", "reachability"}, {"online", false}});
    host->Dev({{"action", "nft_enter"}});
    host->Advance(1.5);
    ASSERT_TRUE(Active("Canvas/OfflinePanel"));
    host->Tap("Canvas/OfflinePanel/Window/Back");
    host->Frames(2);
    EXPECT_EQ(host->Dump()["scene"], "Main");
    host->Dev({{"action", "reachability"}, {"online", true}});

    // On the board, back closes the topmost screen first, then leaves.
    host->Dev({{"action", "nft_enter"}});
    host->Advance(1.5);
    host->Tap("Canvas/AuthPanel/Window/Guest");
    host->Advance(6);
    host->Tap("Canvas/TutorialPanel/Window/Skip");  // the tutorial is skipped to the board
    host->Advance(2);
    EXPECT_FALSE(Active("Canvas/TutorialPanel"));
    FreeMint();
    host->Dev({{"action", "nft_sell"}, {"cell", 0}});
    ASSERT_TRUE(Get<Vantor::SendToMarket>().IsOpen());
    host->Key("back");
    EXPECT_FALSE(Get<Vantor::SendToMarket>().IsOpen());
    EXPECT_FALSE(Items()[0]->GetCell()->IsEmpty);  // the item is home again
    EXPECT_EQ(host->Dump()["scene"], "Nft");
    host->Key("back");
    host->Frames(2);
    EXPECT_EQ(host->Dump()["scene"], "Main");
}

// Three items: the grid's ten cells are centred and fit above the free-mint button, the last
// row of one cell centred too.
TEST_F(NftLayerTest, TheGridIsCentredAndItsRowsStayAboveTheButtons) {
    SignIn();
    for (int i = 0; i < 3; ++i) FreeMint();
    auto& grid = Get<Vantor::Grid>();
    ASSERT_EQ(grid.cells.size(), 10u);
    host->Frames(1);
    float left = 1e9f, right = -1e9f, bottom = 1e9f;
    for (Vantor::Cell* cell : grid.cells) {
        const engine::Vec2 c = host->NodeCentre(cell->GetNode()->Path());
        const engine::Vec2 size = cell->GetNode()->sizeDelta;
        left = std::min(left, c.x - size.x / 2);
        right = std::max(right, c.x + size.x / 2);
        bottom = std::min(bottom, c.y - size.y / 2);
    }
    const engine::Vec2 button = host->NodeCentre("Canvas/GamePanel/AirdropButton");
    const float buttonTop = button.y + Get<Vantor::GamePanel>().airdropButton->sizeDelta.y / 2;
    EXPECT_NEAR(left + right, sim::HeadlessHost::kCanvasWidth, 2.f);  // centred
    EXPECT_GT(bottom, buttonTop + 10);
    const engine::Vec2 lone = host->NodeCentre(grid.cells.back()->GetNode()->Path());
    EXPECT_NEAR(lone.x, sim::HeadlessHost::kCanvasWidth / 2, 2.f);
}

TEST_F(NftLayerTest, TheMarketHeaderKeepsTheBalanceClearOfTheProjectIcon) {
    SignIn();
    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    ASSERT_NE(Vantor::TextOf(Get<Vantor::MarketPanel>().valueLabel).find("($"), std::string::npos);
    auto rect = [this](const std::string& path) {
        const engine::Vec2 c = host->NodeCentre(path);
        const engine::Vec2 size = Scene().Find(path)->sizeDelta;
        return std::array<float, 4>{c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
    };
    const auto icon = rect("Canvas/MarketPanel/Header/ProjectIcon");
    for (const char* label : {"Value", "TotalSupply", "BurnedSupply"}) {
        const auto r = rect(std::string("Canvas/MarketPanel/Header/") + label);
        const bool apart = r[2] <= icon[0] || icon[2] <= r[0] || r[3] <= icon[1] || icon[3] <= r[1];
        EXPECT_TRUE(apart) << label;
    }
}

TEST_F(NftLayerTest, TheLastFreeMintTurnsTheButtonGrayAndStartsTheCountdown) {
    // Set before signing in, so the board starts with a single free mint and the next one is the
    // last.
    host->Dev({{"action", "set_pref"}, {"key", "AirdropCountLeft"}, {"int", 1}});
    SignIn();
    FreeMint();
    const Json nft = Nft();
    EXPECT_EQ(nft["freeItemsLeft"], 0);
    EXPECT_EQ(Get<Vantor::GamePanel>().airdropButton->image->sprite, "button_gray");
    const std::string timer = nft["airdropTimer"];
    // A few seconds may have run off the eight hours by now, so the text can already have dropped
    // to the minute below.
    EXPECT_TRUE(timer == "7h:59m" || timer == "8h:00m") << timer;
    FreeMint();  // nothing left: no mint
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(NftLayerTest, DropsMoveSwapOrReturnTheItem) {
    SignIn();
    FreeMint();
    FreeMint();
    FreeMint();
    host->Drag(PathOf(Items()[1]), PathOf(Items()[0]));  // a level-2 one in cell 0
    host->Advance(4);
    host->Tap("Canvas/NewNFTUnlocked/Window/Close");
    ASSERT_EQ(Items().size(), 2u);
    // The order of the spawned items after a merge is not assumed; the two are told apart by
    // level.
    Vantor::Item* two = Items()[0]->Level() == 2 ? Items()[0] : Items()[1];
    Vantor::Item* one = two == Items()[0] ? Items()[1] : Items()[0];

    // Different levels, one of them on sale: they swap.
    two->asset.market_status = "active";
    const std::string cellOfOne = CellPath(one), cellOfTwo = CellPath(two);
    host->Drag(PathOf(one), PathOf(two));
    EXPECT_EQ(CellPath(one), cellOfTwo);
    EXPECT_EQ(CellPath(two), cellOfOne);
    // The label belongs to the cell, not to the item, so it has to be rewritten when the items
    // swap.
    EXPECT_EQ(one->GetCell()->LevelText(), "lvl 1");
    // Taken back so that the following drops are tried with nothing on sale.
    two->asset.market_status = "inactive";

    // Outside every cell: back to its place with its label.
    host->Drag(PathOf(one), "Canvas/GamePanel/Header");
    // Time for the item to travel back; the cell must count as occupied again, or another item
    // could be placed there.
    host->Advance(0.5);
    EXPECT_EQ(CellPath(one), cellOfTwo);
    EXPECT_FALSE(one->GetCell()->IsEmpty);
    EXPECT_TRUE(one->GetCell()->LevelShown());

    // Into an empty cell.
    const std::string empty = std::string(kBoard) + "Cell3";
    // Later steps rely on this item now being in Cell3, away from the cell the next mint is put
    // in.
    host->Drag(PathOf(one), empty);
    EXPECT_EQ(CellPath(one), empty);

    // Same level, one on sale: nothing happens and the item returns.
    FreeMint();
    Vantor::Item* fresh = nullptr;
    // The new item is the level-1 one that is not the item already known; the level-2 item drops
    // out by its level.
    for (auto* i : Items())
        if (i != one && i->Level() == 1) fresh = i;
    ASSERT_NE(fresh, nullptr);
    one->asset.market_status = "active";
    const std::string freshCell = CellPath(fresh);
    host->Drag(PathOf(fresh), PathOf(one));
    host->Advance(1);
    // Three items remain: the level-2 one, the old level-1 one and the fresh one. A merge would
    // have left two.
    EXPECT_EQ(Items().size(), 3u);
    EXPECT_EQ(CellPath(fresh), freshCell);
    EXPECT_FALSE(fresh->GetCell()->IsEmpty);
}

TEST_F(NftLayerTest, TwoFingersNeverStartADrag) {
    SignIn();
    FreeMint();
    Vantor::Item* item = Items()[0];
    const engine::Vec2 at = item->GetNode()->WorldPosition();
    engine::EventSystem& events = Scene().Events();
    events.PointerDown(0, at);
    // Both fingers are down before a frame runs, so the item sees two touches from the start.
    events.PointerDown(1, {710, 1275});  // a corner with no button
    host->Frames(1);
    // A 200 by 200 move with one finger alone would be enough for a drag; only the second finger
    // holds it back.
    events.PointerMove(0, at + engine::Vec2{200, 200});
    host->Frames(3);
    EXPECT_FALSE(item->IsDragging());
    EXPECT_EQ(Get<Vantor::Grid>().ItemBeingDragged(), nullptr);
    events.PointerUp(0, at + engine::Vec2{200, 200});
    events.PointerUp(1, {710, 1275});
    host->Frames(2);
    // Checks that lifting the fingers did not press something that leaves the scene, after which
    // the item pointer would be of no use.
    ASSERT_EQ(host->Dump()["scene"], "Nft");
    EXPECT_FALSE(item->GetCell()->IsEmpty);
}

TEST_F(NftLayerTest, ListingStepsThePriceByFivePercentToTheHundredDollarLimitThenCancels) {
    SignIn();
    FreeMint();
    Vantor::Item* item = Items()[0];
    host->Drag(PathOf(item), "Canvas/GamePanel/MarketCell");
    auto& listing = Get<Vantor::SendToMarket>();
    ASSERT_TRUE(listing.IsOpen());
    const double r = Get<Vantor::ETHtoUSD>().usdCost->ETH;
    EXPECT_DOUBLE_EQ(listing.price, static_cast<double>(5.f * static_cast<float>(r / 100.f)));
    EXPECT_DOUBLE_EQ(listing.maxPrice, static_cast<double>(static_cast<float>(r) * 100.f));
    // A player reads the single-precision prices in their shortest form (a dollar is 0.0005 ETH
    // at the local service), never their double-precision noise.
    EXPECT_EQ(Vantor::TextOf(listing.priceLabel), "0.000025");
    EXPECT_EQ(Vantor::TextOf(listing.minPriceLabel), "0.00001");
    EXPECT_EQ(Vantor::TextOf(listing.maxPriceLabel), "0.05");
    int presses = 0;
    while (listing.increaseButton->ActiveSelf() && presses < 1000) {
        const double before = listing.price;
        listing.OnClick_IncreasePrice();
        EXPECT_DOUBLE_EQ(listing.price, before * (1.0 + 0.05000000074505806));
        ++presses;
    }
    EXPECT_GT(presses, 50);
    EXPECT_LT(listing.price, listing.maxPrice);
    EXPECT_GE(listing.price + listing.price * 0.05, listing.maxPrice);
    EXPECT_EQ(Vantor::SendToMarket::PriceText(0.000025), "0.000025");  // never an exponent

    host->Tap("Canvas/SendToMarket/Window/List");
    host->Advance(2);
    EXPECT_FALSE(listing.IsOpen());
    EXPECT_TRUE(item->OnSale());
    EXPECT_TRUE(item->onSaleBadge->ActiveSelf());

    // The on-sale item on the market cell offers the cancel window instead.
    host->Drag(PathOf(item), "Canvas/GamePanel/MarketCell");
    EXPECT_TRUE(listing.cancelWindow->ActiveSelf());
    host->Tap("Canvas/SendToMarket/Window/CancelWindow/Cancel");
    host->Advance(2);
    EXPECT_FALSE(item->OnSale());
    EXPECT_FALSE(item->GetCell()->IsEmpty);
}

TEST_F(NftLayerTest, MarketHidesOwnOrdersFiltersByLevelAndBuysInTurnSkippingAFailedTrade) {
    SignIn();
    FreeMint();
    host->Drag(PathOf(Items()[0]), "Canvas/GamePanel/MarketCell");
    host->Tap("Canvas/SendToMarket/Window/List");
    host->Advance(2);
    const int ownOrder = Items()[0]->asset.orders.sell_orders.back().order_id;

    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    auto& market = Get<Vantor::MarketPanel>();
    EXPECT_TRUE(market.BalanceUpdated);
    EXPECT_GT(market.Balance, 0.f);
    auto rows = market.Rows();
    ASSERT_EQ(rows.size(), 6u);  // the traders' orders, not the player's own
    for (auto* row : rows) EXPECT_NE(row->order.order_id, ownOrder);
    for (auto* row : rows) {
        // "0.005 ($10)": the shortest decimal of the single-precision price.
        const std::string text = Vantor::TextOf(row->priceLabel);
        const std::string eth = text.substr(0, text.find(' '));
        EXPECT_EQ(std::strtof(eth.c_str(), nullptr), Vantor::MarketPanel::PriceOf(row->order)) << text;
        EXPECT_LE(eth.size(), 6u) << text;
        EXPECT_NE(text.find("($"), std::string::npos) << text;
    }

    host->Tap("Canvas/MarketPanel/Filters/LVL2");
    host->Advance(1);
    for (auto* row : market.Rows()) EXPECT_EQ(Vantor::MarketPanel::LevelOf(row->order), 2);
    EXPECT_EQ(market.Rows().size(), 3u);
    host->Tap("Canvas/MarketPanel/Filters/All");
    host->Advance(1);
    rows = market.Rows();
    ASSERT_EQ(rows.size(), 6u);

    // Cart: removing a row recounts.
    for (int i = 0; i < 3; ++i) host->Tap(rows[static_cast<std::size_t>(i)]->GetNode()->Path());
    host->Tap("Canvas/MarketPanel/CartButton");
    auto& cart = Get<Vantor::Cart>();
    ASSERT_EQ(cart.Rows().size(), 3u);
    const float third = Vantor::MarketPanel::PriceOf(cart.Rows()[2]->order);
    cart.RemoveItem(*cart.Rows()[2]);
    host->Frames(1);
    EXPECT_EQ(Vantor::TextOf(cart.bulkBuyLabel), "Bulk buy (2)");
    EXPECT_FLOAT_EQ(cart.totalPrice, Vantor::MarketPanel::PriceOf(cart.Rows()[0]->order) +
                                         Vantor::MarketPanel::PriceOf(cart.Rows()[1]->order));
    (void)third;

    // Three orders, the second the player's own (refused by the service with trade id 0).
    Vantor::Order own;
    own.order_id = ownOrder;
    std::vector<Vantor::Order> orders{rows[0]->order, own, rows[1]->order};
    auto& purchase = Get<Vantor::Purchase>();
    purchase.Buy(orders);
    std::vector<std::string> counts{Vantor::TextOf(purchase.countLabel)};
    for (int i = 0; i < 6; ++i) {
        host->Frames(1);
        if (counts.back() != Vantor::TextOf(purchase.countLabel)) counts.push_back(Vantor::TextOf(purchase.countLabel));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
    EXPECT_EQ(Get<Vantor::PurchaseLoadingProcess>().Step(), 3);
    ASSERT_EQ(purchase.purchasedOrders.size(), 2u);
    const int firstId = rows[0]->order.order_id, thirdId = rows[1]->order.order_id;
    host->Tap("Canvas/PurchaseLoadingProcess/Window/OK");
    host->Advance(3);
    std::vector<int> left;
    for (auto* row : market.Rows()) left.push_back(row->order.order_id);
    EXPECT_EQ(std::count(left.begin(), left.end(), firstId), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), thirdId), 0);
    EXPECT_EQ(left.size(), 4u);
    EXPECT_EQ(Get<Vantor::GamePanel>().SpawnedItems().size(), 3u);  // the two bought tokens joined the board
}

TEST_F(NftLayerTest, OfflineBlocksFreeMintsAndThePanelHidesOnceTheNetworkIsBack) {
    SignIn();
    host->Dev({{"action", "reachability"}, {"online", false}});
    host->Tap("Canvas/GamePanel/AirdropButton");
    host->Advance(2);
    EXPECT_TRUE(Active("Canvas/OfflinePanel"));
    // All five are still there: the tap was stopped before a mint was used up.
    EXPECT_EQ(Nft()["freeItemsLeft"], 5);
    host->Dev({{"action", "reachability"}, {"online", true}});
    // The panel does not close at once when the network returns; a little over a second is allowed
    // for it to notice.
    host->Advance(1.1);
    EXPECT_FALSE(Active("Canvas/OfflinePanel"));
}

TEST_F(NftLayerTest, LeavingWithRequestsPendingGoesBackToTheClassicGame) {
    SignIn();
    host->Tap("Canvas/GamePanel/AirdropButton");  // the mint is on its way
    // Tapped without advancing time after the mint, so the scene closes while the answer is still
    // outstanding.
    host->Tap("Canvas/BottomNavigator/Back");
    host->Advance(2);
    EXPECT_EQ(host->Dump()["scene"], "Main");
    host->Dev({{"action", "nft_enter"}});
    host->Advance(3);
    EXPECT_EQ(host->Dump()["scene"], "Nft");
    EXPECT_EQ(Items().size(), 1u);  // the mint went through at the service
}

TEST_F(NftLayerTest, TheMergeBotMintsAndMerges) {
    SignIn();
    host->Dev({{"action", "nft_merge_bot"}});
    host->Advance(12);
    host->Dev({{"action", "nft_merge_bot"}, {"on", false}});
    // Twelve seconds must give at least four rounds, and at least one merge among them, seen as an
    // item of level 2 or more.
    EXPECT_GE(Get<Vantor::MergeBot>().Rounds(), 4);
    bool higher = false;
    for (auto* i : Items()) higher = higher || i->Level() >= 2;
    EXPECT_TRUE(higher);
}

TEST_F(NftLayerTest, TheEstimatedValueCountsLiveTokensAndKeepsItsTextOverNone) {
    auto& board = Get<Vantor::GamePanel>();
    Vantor::SetText(board.estimatedBalance, "before");
    Vantor::Asset burned;
    burned.status = "BURNED";
    burned.metadata.level = 3;
    // With no token, or only a burned one, there is nothing to add up, and the text set above must
    // stay.
    board.EstimatedBalance({});
    board.EstimatedBalance({burned});
    EXPECT_EQ(board.GetEstimatedBalance(), "before");
    Vantor::Asset one, three;
    one.status = "MINTED";
    one.metadata.level = 1;
    three.status = "active";
    three.metadata.level = 3;
    // Level 1 counts 2.0 and level 3 counts 3 * 2.1 = 6.3, so 8.3 / 100 rounds to $0.08. Counting
    // the burned token as well would give 14.6 / 100, shown as $0.15.
    board.EstimatedBalance({one, burned, three});  // (2.0 + 3 * 2.1) / 100 dollars
    const std::string text = board.GetEstimatedBalance();
    EXPECT_NE(text.find("</color>($0.08)"), std::string::npos) << text;
}

// The wallet events of the dump, as "key=value", in the order they were sent.
std::vector<std::string> WalletEvents(const Json& dump) {
    std::vector<std::string> out;
    // An event with several parameters gives several entries, in key order, since the JSON object
    // keeps its keys sorted. The values must be strings, or the conversion throws.
    for (const auto& e : dump["analytics"])
        if (e["name"] == "wallet")
            for (const auto& [key, value] : e["params"].items()) out.push_back(key + "=" + value.get<std::string>());
    return out;
}

// Takes the JSON value itself, so a missing picture (null) gives false and a readable failure
// instead of an exception. The length check comes first because compare throws when its start lies
// past the end.
bool EndsWith(const Json& value, const std::string& tail) {
    if (!value.is_string()) return false;
    const std::string s = value.get<std::string>();
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(NftLayerTest, TokensShowTheirDownloadedPicturesAndMintsAndMergesAreReported) {
    SignIn();
    FreeMint();
    FreeMint();
    ASSERT_EQ(Items().size(), 2u);
    for (Vantor::Item* item : Items()) {
        // The picture sits on a node of its own when the item has one, otherwise on the item's
        // node.
        const engine::Node& shown = item->picture ? *item->picture : *item->GetNode();
        ASSERT_TRUE(shown.image->picture);
        EXPECT_GT(shown.image->picture->width, 0);
        // Four bytes a pixel, with no padding between rows.
        EXPECT_EQ(shown.image->picture->rgba.size(),
                  static_cast<std::size_t>(shown.image->picture->width) * shown.image->picture->height * 4);
        EXPECT_EQ(shown.image->sprite, "minion_0");  // still the fallback underneath
    }
    // Each dump hands over the events sent since the one before.
    std::vector<std::string> events;
    // Collects the wallet events on the way. The test takes its dumps through this only; a direct
    // call to Nft would drop the events in between.
    auto dump = [&] {
        Json d = host->Dump();
        for (std::string& e : WalletEvents(d)) events.push_back(std::move(e));
        return d["nft"];
    };
    Json nft = dump();
    // Cells without a token have no picture to check.
    for (const auto& c : nft["cells"])
        if (!c["token_id"].is_null()) {
            EXPECT_TRUE(EndsWith(c["picture"], "/images/tokens/1/1.png")) << c;
        }
    EXPECT_TRUE(EndsWith(nft["projectIcon"], "/images/projects/1.png")) << nft["projectIcon"];

    host->Drag(PathOf(Items()[1]), PathOf(Items()[0]));
    host->Advance(4);
    // The new-level screen opened for level 2 with that level's picture.
    ASSERT_EQ(Items().size(), 1u);
    nft = dump();
    EXPECT_TRUE(EndsWith(nft["newLevelPicture"], "/images/tokens/1/2.png")) << nft["newLevelPicture"];
    for (const auto& c : nft["cells"])
        if (!c["token_id"].is_null()) {
            EXPECT_TRUE(EndsWith(c["picture"], "/images/tokens/1/2.png")) << c;
        }

    std::vector<std::string> board;
    // Opening the board is reported too but is not part of this check. What remains must be the
    // two mints and the merge, in that order.
    for (const std::string& e : events)
        if (e.rfind("game_action=", 0) == 0 && e != "game_action=open") board.push_back(e);
    EXPECT_EQ(board, (std::vector<std::string>{"game_action=airdrop", "game_action=airdrop", "game_action=merge"}));
}

TEST_F(NftLayerTest, ADamagedPictureKeepsTheMinionAndIsLoggedOnce) {
    SignIn();
    FreeMint();
    FreeMint();
    ASSERT_NE(host->Service(), nullptr);
    // The merge brings the first level-2 token: its picture is the next one downloaded.
    host->Service()->Emulator().DamageNextPictures(1);
    host->Dump();  // the log so far
    host->Drag(PathOf(Items()[1]), PathOf(Items()[0]));
    host->Advance(4);
    ASSERT_EQ(Items().size(), 1u);
    ASSERT_EQ(Items()[0]->Level(), 2);
    const engine::Node& shown = Items()[0]->picture ? *Items()[0]->picture : *Items()[0]->GetNode();
    EXPECT_FALSE(shown.image->picture);
    // The fallback sprite follows the level, one lower: minion_0 for level 1 and minion_1 for
    // level 2.
    EXPECT_EQ(shown.image->sprite, "minion_1");
    const Json dump = host->Dump();
    // Both the board and the new-level screen want this picture, so a second download attempt
    // would show up as a count of 2.
    int logged = 0;
    for (const auto& e : dump["log"])
        if (e["text"].get<std::string>().find("ImagesCache: the picture cannot be shown") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 1);
    // Remembered as no picture for the run: the new-level screen asked again and shows the minion.
    EXPECT_TRUE(dump["nft"]["newLevelOpen"].get<bool>());
    EXPECT_TRUE(dump["nft"]["newLevelPicture"].is_null());
    for (const auto& c : dump["nft"]["cells"]) EXPECT_TRUE(c["picture"].is_null()) << c;
}

TEST_F(NftLayerTest, TheMarketListScrollsToItsLastOrderWhichCanThenBeBought) {
    SignIn();
    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    auto& market = Get<Vantor::MarketPanel>();
    const auto rows = market.Rows();
    ASSERT_EQ(rows.size(), 6u);
    const std::string last = rows.back()->GetNode()->Path();
    Json m = Nft()["market"];
    EXPECT_EQ(m["scroll"], 0.0);
    ASSERT_GT(m["maxScroll"].get<float>(), 0.f);
    // The list is longer than its window: the first row shows while the sixth is out of sight
    // until scrolled to.
    EXPECT_TRUE(m["rows"][0]["visible"].get<bool>());
    EXPECT_FALSE(m["rows"][5]["visible"].get<bool>());
    EXPECT_TRUE(EndsWith(m["rows"][0]["picture"], ".png")) << m["rows"][0];

    host->Tap(last);  // out of the window: the tap lands on nothing
    EXPECT_FALSE(rows.back()->IsSelected);

    // Two upward drags; the second runs into the bottom bound.
    const std::string second = rows[1]->GetNode()->Path(), first = rows[0]->GetNode()->Path();
    host->Drag(rows[2]->GetNode()->Path(), first);
    EXPECT_FALSE(rows[2]->IsSelected);  // a drag is not a tap
    // Row paths are turned into positions when the drag starts, so this one begins where the first
    // drag left the fifth row. Together the two drags ask for more than the list can scroll, and
    // the offset must stop exactly at the maximum.
    host->Drag(rows[4]->GetNode()->Path(), second);
    m = Nft()["market"];
    EXPECT_EQ(m["scroll"], m["maxScroll"]);
    EXPECT_TRUE(m["rows"][5]["visible"].get<bool>());
    EXPECT_FALSE(m["rows"][0]["visible"].get<bool>());
    EXPECT_FALSE(rows[0]->IsSelected);

    // The same tap that hit nothing before the scroll now selects the row.
    host->Tap(last);
    ASSERT_TRUE(rows.back()->IsSelected);
    // Saved before buying, because the row goes away with its order.
    const int lastId = rows.back()->order.order_id;
    host->Tap("Canvas/MarketPanel/CartButton");
    host->Advance(1);
    host->Tap("Canvas/Cart/Sliding/BuyNow");
    host->Advance(3);
    ASSERT_EQ(Get<Vantor::Purchase>().purchasedOrders.size(), 1u);
    host->Tap("Canvas/PurchaseLoadingProcess/Window/OK");
    host->Advance(3);
    for (auto* row : market.Rows()) EXPECT_NE(row->order.order_id, lastId);
    EXPECT_EQ(market.Rows().size(), 5u);
    EXPECT_EQ(Items().size(), 1u);  // the bought token is on the board
}

TEST(NftRules, TokenIdsAreCutToTwelveCharactersAndLevelsReadFromOrderNames) {
    const std::string id77(77, '7');
    // From an 89-character id the twelve after the leading 77 remain; an id that is already short
    // comes back unchanged.
    EXPECT_EQ(Vantor::GamePanel::CutTokenId(id77 + "123456789012"), "123456789012");
    EXPECT_EQ(Vantor::GamePanel::CutTokenId("abc"), "abc");
    struct Case {
        const char* name;
        int level;
    };
    // The number after LVL may have more than one digit, and a name without LVL or without digits
    // after it gives -1.
    for (const Case& c : {Case{"Clockwork Legion LVL3", 3}, Case{"LVL12 drake", 12}, Case{"no level", -1},
                          Case{"LVL", -1}}) {
        Vantor::Order o;
        o.sell.data.properties.name = c.name;
        EXPECT_EQ(Vantor::MarketPanel::LevelOf(o), c.level) << c.name;
    }
}


// Switching projects through the project list on the board's icon.
struct NftProjectSwitchTest : NftLayerTest {
    Json Switcher() { return Nft()["projectSwitcher"]; }
    // Opens the list with a tap on the project icon and waits for the service's answer.
    Json OpenList() {
        host->Tap("Canvas/GamePanel/Header/ProjectIcon");
        host->Advance(1);
        return Switcher();
    }
    std::string RowOf(const Json& list, const std::string& projectId) {
        for (const auto& r : list["rows"])
            if (r["project_id"] == projectId) return r["path"];
        ADD_FAILURE() << "no row for " << projectId << " in " << list;
        return {};
    }
    std::vector<std::string> BoardPictures() {
        std::vector<std::string> pictures;
        const Json nft = Nft();
        for (const auto& c : nft["cells"])
            if (!c["token_id"].is_null()) pictures.push_back(c["picture"].is_string() ? c["picture"].get<std::string>() : "");
        return pictures;
    }
    static bool AllEndWith(const std::vector<std::string>& v, const std::string& tail) {
        return std::all_of(v.begin(), v.end(), [&tail](const std::string& s) { return EndsWith(s, tail); });
    }
};

TEST_F(NftProjectSwitchTest, TheBoardEmptiesForTheOtherProjectAndItsTokensComeBackOnReturn) {
    SignIn();
    FreeMint();
    FreeMint();
    ASSERT_EQ(Items().size(), 2u);
    const std::string projectA = Nft()["projectId"];

    Json list = OpenList();
    ASSERT_TRUE(list.is_object());
    EXPECT_FALSE(list["loading"].get<bool>());
    ASSERT_GE(list["rows"].size(), 2u);  // the local service offers several live projects
    EXPECT_EQ(list["rows"][0]["project_id"], projectA);
    EXPECT_TRUE(list["rows"][0]["current"].get<bool>());
    EXPECT_FALSE(list["rows"][1]["current"].get<bool>());
    const std::string projectB = list["rows"][1]["project_id"];
    EXPECT_EQ(list["rows"][1]["name"], "Ember Drakes");

    // The current project's row changes nothing but closes the list.
    host->Tap(RowOf(list, projectA));
    EXPECT_TRUE(Switcher().is_null());
    EXPECT_EQ(Items().size(), 2u);

    host->Tap(RowOf(OpenList(), projectB));
    host->Advance(0.1);
    Json nft = Nft();
    EXPECT_TRUE(nft["projectSwitcher"].is_null());
    EXPECT_EQ(nft["projectId"], projectB);
    EXPECT_EQ(nft["project"], "Ember Drakes");
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(nft["loadedAssets"], 0);
    ASSERT_EQ(nft["cells"].size(), 4u);  // refitted for an empty board
    for (const auto& c : nft["cells"]) {
        EXPECT_TRUE(c["IsEmpty"].get<bool>()) << c;
        EXPECT_TRUE(c["label"].is_null()) << c;  // level labels hidden
    }
    host->Advance(2);  // the counters count to the new project's values
    nft = Nft();
    EXPECT_EQ(nft["counters"]["totalSupply"], "Total Supply: 5000");
    EXPECT_EQ(nft["counters"]["supplyLeft"], "Supply Left: 5000");
    EXPECT_EQ(nft["counters"]["totalBurned"], "Total Burned: 0");
    EXPECT_TRUE(EndsWith(nft["projectIcon"], "/images/projects/2.png")) << nft["projectIcon"];
    EXPECT_TRUE(Items().empty());  // B's (empty) token list brought nothing of A's

    FreeMint();
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_TRUE(AllEndWith(BoardPictures(), "/images/tokens/2/1.png"));
    EXPECT_EQ(Nft()["counters"]["supplyLeft"], "Supply Left: 4999");

    // The list now marks B; back to A (by the developer action) brings A's two tokens again.
    list = OpenList();
    for (const auto& r : list["rows"]) EXPECT_EQ(r["current"].get<bool>(), r["project_id"] == projectB) << r;
    host->Tap("Canvas/ProjectSwitcher/Window/Close");
    host->Dev({{"action", "nft_switch_project"}, {"project_id", projectA}});
    host->Advance(3);
    EXPECT_EQ(Nft()["projectId"], projectA);
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_TRUE(AllEndWith(BoardPictures(), "/images/tokens/1/1.png"));
    EXPECT_TRUE(EndsWith(Nft()["projectIcon"], "/images/projects/1.png"));
}

TEST_F(NftProjectSwitchTest, TheChosenProjectSurvivesARestart) {
    SignIn();
    host->Dev({{"action", "nft_switch_project"}, {"index", 2}});
    host->Advance(2);
    const Json before = Nft();
    EXPECT_EQ(before["project"], "Tide Golems");
    FreeMint();
    ASSERT_EQ(Items().size(), 1u);

    host->Restart();
    host->Advance(3);
    const Json after = Nft();
    EXPECT_EQ(after["projectId"], before["projectId"]);
    EXPECT_EQ(after["counters"]["totalSupply"], "Total Supply: 2500");
    EXPECT_EQ(after["counters"]["supplyLeft"], "Supply Left: 2499");
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_TRUE(AllEndWith(BoardPictures(), "/images/tokens/3/1.png"));
    EXPECT_TRUE(EndsWith(after["projectIcon"], "/images/projects/3.png")) << after["projectIcon"];
}

TEST_F(NftProjectSwitchTest, AMintAnsweredAfterTheSwitchStaysInItsProject) {
    SignIn();
    FreeMint();
    OpenList();  // the list is here: the next choice is immediate
    host->Tap("Canvas/ProjectSwitcher/Window/Close");
    auto& switcher = Get<Vantor::ProjectSwitcher>();
    ASSERT_GE(switcher.Projects().size(), 2u);
    const Vantor::Project a = switcher.Projects()[0];
    const Vantor::Project b = switcher.Projects()[1];

    // The mint of A is on its way (answered in a later frame) when the board switches to B.
    host->Tap("Canvas/GamePanel/AirdropButton");
    switcher.Choose(b);
    host->Advance(3);
    auto& board = Get<Vantor::GamePanel>();
    EXPECT_EQ(board.StaleAnswers(), 1);
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(board.loadedAssets.empty());
    EXPECT_EQ(Nft()["progressStep"], 0);  // its progress screen still closed
    EXPECT_EQ(Nft()["counters"]["supplyLeft"], "Supply Left: 5000");  // A's count left B's alone

    switcher.Choose(a);
    host->Advance(3);
    EXPECT_EQ(Items().size(), 2u);  // the late token is A's
}

TEST_F(NftProjectSwitchTest, TheMarketListsTheOrdersOfTheProjectSwitchedTo) {
    SignIn();
    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    EXPECT_EQ(Get<Vantor::MarketPanel>().Rows().size(), 6u);  // the traders sell in the first project
    host->Tap("Canvas/BottomNavigator/Play");
    host->Dev({{"action", "nft_switch_project"}, {"index", 1}});
    host->Advance(1);
    host->Tap("Canvas/BottomNavigator/Market");
    host->Advance(2);
    EXPECT_TRUE(Get<Vantor::MarketPanel>().Rows().empty());
    EXPECT_TRUE(EndsWith(Nft()["market"]["projectIcon"], "/images/projects/2.png")) << Nft()["market"];
}

TEST_F(NftProjectSwitchTest, TheDeveloperActionRefusesWhatItCannotSwitchTo) {
    auto refused = [this](const Json& args, const std::string& why) {
        Json command = args;
        command["action"] = "nft_switch_project";
        try {
            host->Dev(command);
            ADD_FAILURE() << "accepted " << command;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    };
    refused({{"index", 0}}, "sign in first");
    SignIn();
    OpenList();
    for (const auto& [args, why] : std::vector<std::pair<Json, std::string>>{
             {Json::object(), "one of them"},
             {{{"index", 0}, {"project_id", "x"}}, "one of them"},
             {{{"project_id", 7}}, "project_id"},
             {{{"index", 9}}, "no live project at position 9"},
             {{{"project_id", "nope"}}, "no live project \"nope\""}})
        refused(args, why);
    host->Dev({{"action", "reachability"}, {"online", false}});
    refused({{"index", 1}}, "offline");
}

}  // namespace
