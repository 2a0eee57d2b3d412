// The NFT layer's screens around the board, on a scripted service: the video rewards' refill on
// the network time, projects, the leaderboard, the timed gift, the rate-us prompt, the developer
// code and the reset of the saves.
#include <gtest/gtest.h>

#include "NftFixture.hpp"
#include "engine/Node.hpp"
#include "nft/NetTime.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"
#include "nft/screens/HomePanel.hpp"
#include "nft/screens/LeaderboardPanel.hpp"
#include "nft/screens/RewardsPanel.hpp"
#include "nft/screens/SettingsPanels.hpp"
#include "nft/screens/VideoRewards.hpp"
#include "platform/Clipboard.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/SettableClock.hpp"

#include <filesystem>

using namespace Vantor;
using platform::ScriptedHttp;

namespace {

// The services hold plain pointers to these members, so a fixture has to stay where it was built
// and outlive what a test does with the scene.
struct LayerFixture : NftFixture {
    platform::SettableClock clock;
    platform::MemoryClipboard clipboard;
    platform::RecordingUrlOpener urls;
    LayerFixture() {
        services.clock = &clock;
        services.clipboard = &clipboard;
        services.urls = &urls;
    }
    engine::Node& Node(const std::string& name) { return scene.Root().AddChild(name); }
    // The text starts out empty, so whatever a test reads from it later was put there by the code
    // under test.
    engine::Node& TextNode(engine::Node& parent, const std::string& name) {
        engine::Node& n = parent.AddChild(name);
        n.AddText("");
        return n;
    }
    // The body is left empty because the time is read from the Date header alone.
    void Date(const char* header) { http.Push(ScriptedHttp::Answer(200, "", {{"Date", header}})); }
};

// The video-for-NFT button with its counter and timer, as the rewards panel holds it.
WatchVideoForNFT& AddVideoForNft(LayerFixture& f) {
    // A NetTime already in the scene is kept, so a second call would add another button but no
    // second source of time. The 5 is the request's timeout in seconds.
    if (!f.scene.Get<NetTime>()) f.scene.Add<NetTime>("https://time.test/", 5);
    engine::Node& button = f.Node("VideoForNFT");
    button.AddImage("button_video");
    button.AddButton();
    auto& video = f.scene.Add<WatchVideoForNFT>(&button);
    video.button = &button;
    video.counterText = &f.TextNode(button, "Counter");
    video.timerText = &f.TextNode(button, "Timer");
    return video;
}

}  // namespace

// Watching the last video takes the count from 1 to 0. The answer of 00:00 network time then puts
// the refill at 08:00, and the countdown runs from there.
TEST(VideoForNft, TheLastVideoOfAPeriodGraysTheButtonForEightHoursOnTheNetworkTime) {
    LayerFixture f;
    f.clock.Set(platform::DateTime(2024, 1, 1, 0, 0, 0, platform::DateTimeKind::Utc));
    // The stored count has to be in place before the component's first frame, which shows it as
    // "1/10".
    f.prefs.SetInt(WatchVideoForNFT::kAvailableKey, 1);
    WatchVideoForNFT& video = AddVideoForNft(f);
    f.Frame();
    EXPECT_EQ(TextOf(video.counterText), "1/10");
    video.VideoWatchedCallback();
    f.Date("Mon, 01 Jan 2024 00:00:00 GMT");
    // Two frames leave room for the answer to arrive and for the texts to be drawn from it.
    f.Frame();
    f.Frame();
    EXPECT_EQ(TextOf(video.counterText), "0/10");
    EXPECT_EQ(video.button->image->sprite, "button_video_gray");
    EXPECT_EQ(TextOf(video.timerText), "7h:59m");  // eight hours less the frame since the answer
    EXPECT_EQ(f.prefs.GetInt(WatchVideoForNFT::kAvailableKey), 0);
    // No video while none is left: nothing is asked for.
    const std::size_t asked = f.http.Requests().size();
    video.OnClick_WatchVideo();
    EXPECT_EQ(f.http.Requests().size(), asked);

    // A device clock moved a day ahead neither refills nor shortens the countdown: a minute of
    // play takes a minute off.
    f.clock.Advance(platform::TimeSpan(24, 0, 0));
    // The countdown stands just under 7:59:60 here, and sixty seconds of play bring it just under
    // 7:58:60. Counted on the device clock, the extra 24 hours would have passed the eight and
    // shown "10/10".
    f.Run(60);
    EXPECT_EQ(TextOf(video.counterText), "0/10");
    EXPECT_EQ(TextOf(video.timerText), "7h:58m");
}

// The stored refill time is 08:00 UTC, and the two answers lie one minute on either side of it:
// 07:59 leaves the count at 0, 08:01 fills it to 10.
TEST(VideoForNft, AStartAfterTheRefillTimeOnTheNetworkGivesTenAgainAndNotBefore) {
    struct Case {
        const char* netNow;
        const char* counter;
    };
    for (const Case c : {Case{"Mon, 01 Jan 2024 07:59:00 GMT", "0/10"}, Case{"Mon, 01 Jan 2024 08:01:00 GMT", "10/10"}}) {
        LayerFixture f;
        f.clock.Set(platform::DateTime(2024, 1, 1, 0, 0, 0, platform::DateTimeKind::Utc));
        f.prefs.SetInt(WatchVideoForNFT::kAvailableKey, 0);
        f.prefs.SetString(WatchVideoForNFT::kNextKey,
                          platform::DateTime(2024, 1, 1, 8, 0, 0, platform::DateTimeKind::Utc).ToStoredText(f.clock));
        // The device says the period is long over; only the network's answer counts.
        f.clock.Advance(platform::TimeSpan(30, 0, 0));
        WatchVideoForNFT& video = AddVideoForNft(f);
        // The answer is queued before the first frame, so it is already waiting when the component
        // asks for the time.
        f.Date(c.netNow);
        f.Frame();
        f.Frame();
        EXPECT_EQ(TextOf(video.counterText), c.counter) << c.netNow;
    }
}

// The user's project and the list's record for "p-1" differ on purpose: burned_count is 0 in the
// one and 2 in the other. That difference shows whether a tap has copied the list's record over
// the user's.
TEST(Projects, TappingTheCurrentTileChangesNothingAndAnotherMovesTheMarkAndTheProject) {
    LayerFixture f;
    auto& users = f.scene.Add<UserManager>();
    Project first;
    first.project_id = "p-1";
    first.project_no = 1;
    users.project = first;
    engine::Node& panel = f.Node("HomePanel");
    auto& home = f.scene.Add<HomePanel>(&panel);
    home.panel = &panel;
    // The panel calls this for the tiles it needs. It captures the fixture and the panel node by
    // reference, so both must live as long as the panel can still build tiles. The image and
    // button are added before the ProjectItem, which sits on the same node.
    home.projectTemplate = [&f, &panel](HomePanel&) -> ProjectItem& {
        engine::Node& n = panel.AddChild("Project");
        n.AddImage("upgrade_row");
        n.AddButton();
        auto& item = f.scene.Add<ProjectItem>(&n);
        item.currentMark = &n.AddChild("Current");
        return item;
    };
    f.Frame();
    home.Show();
    f.http.Push(ScriptedHttp::Answer(200, R"([{"project_id":"p-1","project_no":1,"project_name":"One","burned_count":2},
                                             {"project_id":"p-2","project_no":2,"project_name":"Two","burned_count":5}])"));
    f.Frame();
    f.Frame();
    std::vector<ProjectItem*> tiles = home.Projects();
    // This has to stop the test on failure, since the lines below index both tiles.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE(tiles[0]->Current());
    EXPECT_FALSE(tiles[1]->Current());

    tiles[0]->OnClick_SetProject();
    EXPECT_EQ(users.project->project_id, "p-1");
    EXPECT_EQ(users.project->burned_count, 0);  // the record was not replaced
    EXPECT_TRUE(tiles[0]->Current());

    // Tapping the other tile swaps the user's record for the listed one, and the mark follows: it
    // leaves the first tile in the same call, with no frame run in between.
    tiles[1]->OnClick_SetProject();
    EXPECT_EQ(users.project->project_id, "p-2");
    EXPECT_FALSE(tiles[0]->Current());
    EXPECT_TRUE(tiles[1]->Current());
    // The list is asked for once a run.
    home.Hide();
    home.Show();
    f.Frame();
    int listings = 0;
    // Each comparison adds 0 or 1, so the sum is the number of requests whose URL contains
    // "/projects"; requests of other kinds don't count.
    for (const auto& sent : f.http.Requests()) listings += sent.request.url.find("/projects") != std::string::npos;
    EXPECT_EQ(listings, 1);
}

// The levels arrive as 3, 9, 1, which is neither rising nor falling, so sorting by level in either
// direction would break the expected rows. The number in front is just the place in the answer,
// counted from 1.
TEST(Leaderboard, ThreeLeadersShowInTheOrderReceived) {
    LayerFixture f;
    engine::Node& panel = f.Node("LeaderboardPanel");
    auto& board = f.scene.Add<LeaderboardPanel>(&panel);
    board.panel = &panel;
    // The panel gets back only the row's node, so the three texts are reached through their child
    // names. Renaming one here means renaming it in the lookups below too.
    board.rowTemplate = [&f, &panel](LeaderboardPanel&) -> engine::Node& {
        engine::Node& row = panel.AddChild("Row");
        for (const char* name : {"Number", "Address", "Level"}) f.TextNode(row, name);
        return row;
    };
    f.Frame();
    board.Show();
    f.http.Push(ScriptedHttp::Answer(200, R"([{"user":"0xccc","max_level":3},{"user":"0xaaa","max_level":9},
                                             {"user":"0xbbb","max_level":1}])"));
    f.Frame();
    f.Frame();
    const std::vector<engine::Node*> rows = board.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const char* expected[3][3] = {{"1.", "address: 0xccc", "MAX LEVEL: 3"},
                                  {"2.", "address: 0xaaa", "MAX LEVEL: 9"},
                                  {"3.", "address: 0xbbb", "MAX LEVEL: 1"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TextOf(rows[i]->Child("Number")), expected[i][0]);
        EXPECT_EQ(TextOf(rows[i]->Child("Address")), expected[i][1]);
        EXPECT_EQ(TextOf(rows[i]->Child("Level")), expected[i][2]);
    }
    // A second opening replaces the rows.
    board.Show();
    // One leader after three: four rows here would mean that the new ones were added to the old.
    f.http.Push(ScriptedHttp::Answer(200, R"([{"user":"0xddd","max_level":4}])"));
    f.Frame();
    f.Frame();
    EXPECT_EQ(board.Rows().size(), 1u);
}

// The second pass builds a new fixture and must go the same way, so a count or timer kept outside
// the scene would show up as a failure. The gift opens somewhere between 29 and 30.2 seconds of
// play, whatever period the handler's name suggests.
TEST(Rewards, TheTimedGiftCanBeTakenOnceARunAfterThirtySeconds) {
    for (int run = 0; run < 2; ++run) {
        LayerFixture f;
        engine::Node& panel = f.Node("RewardsPanel");
        auto& rewards = f.scene.Add<RewardsPanel>(&panel);
        engine::Node& gift = panel.AddChild("TimedGift");
        gift.AddImage("button_gray");
        gift.AddButton();
        rewards.panel = &panel;
        rewards.timedGiftButton = &gift;
        f.Run(29);
        EXPECT_FALSE(gift.button->interactable) << run;
        // The handler is called directly, past the gray button, so it has to check the time
        // itself.
        rewards.OnClick_GetGiftFor15Min();
        EXPECT_EQ(rewards.Gifts(), 0);
        f.Run(1.2);
        EXPECT_TRUE(gift.button->interactable) << run;
        EXPECT_EQ(gift.image->sprite, "button_green");
        rewards.OnClick_GetGiftFor15Min();
        // The second tap comes in the same frame, before the button can turn gray again. The count
        // stays at 1 because the handler itself refuses it.
        rewards.OnClick_GetGiftFor15Min();
        EXPECT_EQ(rewards.Gifts(), 1);
        f.Frame();
        EXPECT_FALSE(gift.button->interactable);
        EXPECT_EQ(gift.image->sprite, "button_gray");
    }
}

// Both ways out of the prompt, "never" and "rate", must end in the same stored state. The prompt
// opens with a delay: it is still closed 1.9 seconds after Show and open at 2.1.
TEST(RateUs, RatedKeepsThePromptClosedAfterNeverOrRate) {
    for (bool rate : {false, true}) {
        LayerFixture f;
        engine::Node& panel = f.Node("RateUs");
        engine::Node& like = panel.AddChild("LikeQuestion");
        engine::Node& rating = panel.AddChild("Rating");
        auto& prompt = f.scene.Add<RateUs>(&panel);
        prompt.panel = &panel;
        prompt.likePart = &like;
        prompt.ratePart = &rating;
        prompt.storePage = "market://details?id=test";
        // The panel starts closed, so finding it open later can only come from Show.
        panel.SetActive(false);
        f.Frame();
        prompt.Show("a reason");
        f.Run(1.9);
        EXPECT_FALSE(prompt.IsOpen());
        f.Run(0.2);
        ASSERT_TRUE(prompt.IsOpen());
        EXPECT_TRUE(like.ActiveSelf());
        EXPECT_FALSE(rating.ActiveSelf());
        if (rate) {
            prompt.OnClick_LikeYes();
            EXPECT_TRUE(rating.ActiveSelf());
            // Rating closes the prompt and opens the store page exactly once, since the whole list
            // of opened URLs is compared.
            prompt.OnClick_Rate();
            EXPECT_EQ(f.urls.Opened(), std::vector<std::string>{"market://details?id=test"});
        } else {
            prompt.OnClick_Never();
        }
        EXPECT_FALSE(prompt.IsOpen());
        // The value is 1 even when the player chose "never", so it means that the question is
        // settled and not that a rating was given.
        EXPECT_EQ(f.prefs.GetInt("Rated"), 1);
        prompt.Show("again");
        // Three seconds are well past the delay of about two, so a prompt that was still going to
        // open would be open by now.
        f.Run(3);
        EXPECT_FALSE(prompt.IsOpen()) << rate;
    }
}

TEST(DevPanel, OneWrongDigitOfTheUnlockCodeNeedsTheResetBeforeANewAttempt) {
    LayerFixture f;
    engine::Node& dev = f.Node("DevPanel");
    dev.SetActive(false);
    auto& opener = f.scene.Add<OpenDevPanel>();
    opener.devPanel = &dev;
    opener.code = "132231";
    // Presses one button per digit, in order. Only 1, 2 and 3 have a button, and other characters
    // are skipped.
    auto enter = [&opener](const std::string& digits) {
        for (char d : digits) {
            if (d == '1') opener.OnClick_One();
            if (d == '2') opener.OnClick_Two();
            if (d == '3') opener.OnClick_Three();
        }
    };
    enter("132211");  // the fifth digit wrong
    EXPECT_FALSE(dev.ActiveSelf());
    // The digits pressed so far now end in the right code, yet the panel stays closed: matching
    // just the last six presses would open it here.
    enter("132231");
    EXPECT_FALSE(dev.ActiveSelf());  // the wrong attempt is still in the entry
    opener.OnClick_ResetPass();
    enter("132231");
    EXPECT_TRUE(dev.ActiveSelf());
}

TEST(Settings, ResetSavesDeletesNothingUntilThePlayerConfirms) {
    LayerFixture f;
    // The folder is emptied before the test as well as after it, so files left by a run that broke
    // off can't affect this one.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "mw-nft-reset-saves";
    std::filesystem::remove_all(dir);
    platform::DiskFiles files(dir, f.log);
    f.services.files = &files;
    f.scene.Add<UserManager>();
    engine::Node& confirm = f.Node("Confirm");
    confirm.SetActive(false);
    auto& settings = f.scene.Add<SettingsPanel>();
    settings.confirmPanel = &confirm;
    // This key stands in for the player's saves: it must survive the question and the cancel, and
    // go with the confirmed reset.
    f.prefs.SetInt("TotalCoinsKept", 7);
    f.Frame();
    settings.OnClick_ResetSaves();
    EXPECT_TRUE(settings.ConfirmOpen());
    EXPECT_EQ(f.prefs.GetInt("TotalCoinsKept"), 7);
    settings.CancelResetSaves();
    settings.ConfirmResetSaves();  // a confirmation without the question open does nothing
    EXPECT_EQ(f.prefs.GetInt("TotalCoinsKept"), 7);
    settings.OnClick_ResetSaves();
    settings.ConfirmResetSaves();
    // HasKey is asked because the key itself must be gone; a stored 0 would not do.
    EXPECT_FALSE(f.prefs.HasKey("TotalCoinsKept"));
    // Of the two confirmations only the second counts, since the first came after the cancel.
    EXPECT_EQ(settings.Resets(), 1);
    std::filesystem::remove_all(dir);
}

TEST(PrivateKey, ShownOnlyOnItsPanelAsASecretAndCopiedOnlyByItsButton) {
    LayerFixture f;
    auto& users = f.scene.Add<UserManager>();
    users.userData = UserData{};
    users.userData->address = "0xabc";
    users.userData->private_key = "0xsecret-key";
    engine::Node& panel = f.Node("PrivateKeyPanel");
    auto& key = f.scene.Add<AccountTextPanel>();
    // The same panel type serves several account texts, and this choice makes it show the key.
    key.what = AccountTextPanel::What::PrivateKey;
    key.panel = &panel;
    key.text = &f.TextNode(panel, "Text");
    engine::Node& copy = panel.AddChild("Copy");
    copy.AddButton();
    key.copyButton = &copy;
    panel.SetActive(false);
    f.Frame();
    // The key is already known to the user manager, but it must not reach the text node before the
    // panel is shown.
    EXPECT_EQ(TextOf(key.text), "");
    key.Show();
    EXPECT_TRUE(key.text->text->secret);
    EXPECT_EQ(TextOf(key.text), "0xsecret-key");
    // Showing the key leaves the clipboard alone; only the button's handler copies it.
    EXPECT_EQ(f.clipboard.Copies(), 0);
    key.OnClick_Copy();
    EXPECT_EQ(f.clipboard.Copies(), 1);
    EXPECT_EQ(f.clipboard.Text(), "0xsecret-key");
    EXPECT_FALSE(copy.ActiveSelf());
    key.Hide();
    // Hiding clears the text, so the key does not stay behind in a closed panel's node.
    EXPECT_EQ(TextOf(key.text), "");
    EXPECT_FALSE(f.log.Contains("0xsecret-key"));
}
