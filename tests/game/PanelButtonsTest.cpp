// Every button a player sees on the classic game's panels acts, or looks disabled and says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgressionFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/CoinsBox.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/FreeCoinsWithTimer.hpp"
#include "events/GameEvents.hpp"
#include "events/MagnetMerge.hpp"
#include "events/MysteryBox.hpp"
#include "events/TicketBoosters.hpp"
#include "events/Tickets.hpp"
#include "events/WelcomeBack.hpp"
#include "minigames/PickABox.hpp"
#include "minigames/Pinata.hpp"
#include "minigames/ThrowingKnifes.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/PrestigeEffect.hpp"
#include "progression/UpgradesManager.hpp"
#include "feature/PanelParts.hpp"
#include "ui/Utilities.hpp"

namespace {

engine::Node& At(ProgressionFixture& f, const std::string& path) {
    engine::Node* node = f.scene.Find(path);
    if (!node) throw std::logic_error("no node " + path);
    return *node;
}

bool Shown(ProgressionFixture& f, const std::string& path) { return At(f, path).ActiveInHierarchy(); }

// The weapon delivery cannot be bought in this game: its row says it is coming, grey and untouched
// whatever the balance, while the boosters on sale take the taps their price allows.
TEST(PanelButtons, TheWeaponDeliveryIsForSaleAndDelivers) {
    ProgressionFixture f;
    auto& tickets = *f.scene.Get<Tickets::Tickets>();
    tickets.AddTickets(50);
    tickets.OnClick_OpenPanel();
    f.Frames(1);
    const std::string row = "Canvas/TicketsPanel/Window/WeaponDelivery/";
    engine::Node& buy = At(f, row + "BuyButton");
    EXPECT_EQ(buy.image->sprite, f.scene.Get<Tickets::DropWeaponBox>()->colourfulSpr);
    EXPECT_TRUE(buy.button->interactable);
    EXPECT_FALSE(Shown(f, row + "ComingSoon"));
    EXPECT_FALSE(Shown(f, row + "BuyButton/Soon"));
    EXPECT_TRUE(Shown(f, row + "BuyButton/Price"));
    EXPECT_TRUE(Shown(f, row + "BuyButton/TicketIcon"));

    // The purchase spends its price and announces the delivery, which starts when that closes.
    const int price = f.scene.Get<Tickets::DropWeaponBox>()->ticketsCost;
    for (const auto& click : buy.button->onClick) click();
    f.Frames(1);
    EXPECT_EQ(tickets.GetTicketsCount(), 50 - price);
    EXPECT_EQ(f.TextAt("Canvas/VideoWatchedEffect/Window/Text"), "18 NEW SKINS DROPPING NOW. cool!");
    EXPECT_EQ(f.scene.Get<GameEvents::WeaponBoxManager>()->delivery->Granted(), 18);
}

// The coins box pays and offers nothing more: its text asks no question its one button cannot answer.
TEST(PanelButtons, TheCoinsBoxAsksNothingItCannotOffer) {
    ProgressionFixture f;
    f.scene.Get<CoinsBox>()->OnUnbox();
    f.Frames(1);
    const std::string text = f.TextAt("Canvas/CoinsBoxPanel/Window/Text");
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    EXPECT_EQ(text.find("triple"), std::string::npos) << text;
    EXPECT_FALSE(Shown(f, "Canvas/CoinsBoxPanel/Window/WatchButton"));
    EXPECT_TRUE(Shown(f, "Canvas/CoinsBoxPanel/Window/CloseButton"));
}

// A lost fight: "no thanks" looks like the button it is; the video button is lit with a video
// and pays, and without one it is grey and its note says there is no video.
TEST(PanelButtons, AfterALostFightEachButtonActsOrSaysWhyNot) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "with videos" : "without videos");
        ProgressionFixture f(ads);
        f.Seconds(1.5);  // the video buttons' first check
        f.minions().LastUnlockedMinion = 0;
        auto& knives = *f.scene.Get<ThrowingKnifesManager>();
        knives.OpenPanel();
        knives.OnClick_Tap();
        f.Seconds(2);
        ASSERT_TRUE(knives.Lost());
        engine::Node& noThanks = At(f, "Canvas/KnivesPanel/Window/LosePanel/NoThanksButton");
        EXPECT_NE(noThanks.image->sprite, "button_gray");
        EXPECT_TRUE(noThanks.button->interactable);
        engine::Node& watch = At(f, "Canvas/KnivesPanel/Window/LosePanel/WatchButton");
        EXPECT_EQ(watch.image->sprite, ads ? feature::parts::kVideoSprite : feature::parts::kVideoGraySprite);
        EXPECT_EQ(watch.button->interactable, ads);
        EXPECT_EQ(Shown(f, "Canvas/KnivesPanel/Window/LosePanel/WatchButton/NoVideo"), !ads);
        if (!ads) {
            EXPECT_EQ(f.TextAt("Canvas/KnivesPanel/Window/LosePanel/WatchButton/NoVideo"), "NO VIDEO NOW");
            continue;
        }
        const double coins = f.wallet().TotalCoins;
        knives.OnClick_Watch();
        f.Seconds(2);
        EXPECT_GT(f.wallet().TotalCoins, coins);
        EXPECT_FALSE(knives.IsOpen());
    }
}

// The tickets' video button is green only while a video is ready; otherwise grey, with the note.
TEST(PanelButtons, TheTicketVideoButtonIsGreyWithoutAVideoAndSaysSo) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "with videos" : "without videos");
        ProgressionFixture f(ads);
        f.scene.Get<Tickets::Tickets>()->OnClick_OpenPanel();
        f.Seconds(1);
        auto& video = *f.scene.Get<Tickets::TicketForVideo>();
        engine::Node& watch = At(f, "Canvas/TicketsPanel/Window/WatchButton");
        EXPECT_EQ(watch.image->sprite, ads ? video.greenSpr : video.graySpr);
        EXPECT_EQ(Shown(f, "Canvas/TicketsPanel/Window/WatchButton/NoVideo"), !ads);
    }
}

// The gold prestige's confirmation keeps its two "DESTROY" buttons and tells them apart (at once,
// or after a video, which the video button's look also shows); the tickets button says what it buys.
TEST(PanelButtons, TheTwoDestroyButtonsAndTheTicketsButtonSayWhatTheyDo) {
    ProgressionFixture f;
    auto& gold = *f.scene.Get<Prestige::GoldPrestige>();
    gold.OnClick_OpenPrestigePanel();
    f.Frames(1);
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/GunsView/PremiumButton/Text"), "50 TICKETS");
    const std::string premium = f.TextAt("Canvas/PrestigePanel/Window/GunsView/PremiumCaption");
    EXPECT_NE(premium.find("KEEP"), std::string::npos) << premium;
    gold.OnClick_OpenAreYouSure();
    f.Seconds(1.5);
    const std::string sure = "Canvas/AreYouSurePanel/Window/";
    ASSERT_TRUE(Shown(f, sure + "DestroyButton"));
    EXPECT_EQ(f.TextAt(sure + "DestroyButton/Text"), "DESTROY");
    EXPECT_EQ(f.TextAt(sure + "DestroyWithBoostButton/Text"), "DESTROY");
    EXPECT_EQ(At(f, sure + "DestroyWithBoostButton").image->sprite, feature::parts::kVideoSprite);
    EXPECT_NE(At(f, sure + "DestroyButton").image->sprite, At(f, sure + "DestroyWithBoostButton").image->sprite);
    ASSERT_TRUE(Shown(f, sure + "DestroyCaption"));
    ASSERT_TRUE(Shown(f, sure + "DestroyWithBoostCaption"));
    EXPECT_NE(f.TextAt(sure + "DestroyCaption"), f.TextAt(sure + "DestroyWithBoostCaption"));
    EXPECT_NE(f.TextAt(sure + "DestroyWithBoostCaption").find("VIDEO"), std::string::npos);
    EXPECT_NE(At(f, sure + "CancelButton").image->sprite, "button_gray");
}

}  // namespace

namespace {

// The tickets panel's balance follows every change while the panel is open: a claim, a ticket
// for a video, a spend.
TEST(PanelFeedback, TheTicketsPanelBalanceFollowsEveryChangeWhileOpen) {
    ProgressionFixture f;
    auto& tickets = *f.scene.Get<Tickets::Tickets>();
    tickets.OnClick_OpenPanel();
    f.Seconds(1);
    const std::string balance = "Canvas/TicketsPanel/Window/Balance";
    // With no tickets every spend button is grey and takes no tap; the claim lights them up.
    engine::Node& magnet = At(f, "Canvas/TicketsPanel/Window/Magnet/BuyButton");
    engine::Node& boosted = At(f, "Canvas/TicketsPanel/Window/BoostedProduction/UseButton");
    EXPECT_FALSE(magnet.button->interactable);
    EXPECT_FALSE(boosted.button->interactable);
    EXPECT_EQ(boosted.image->sprite, f.scene.Get<Tickets::BoostedProduction>()->graySpr);
    f.scene.Get<Tickets::Timer>()->OnClick_Claim();
    f.Seconds(0.5);
    f.scene.Get<Tickets::ClaimTicketsEffect>()->OnClick_Nice();
    f.Seconds(1.2);  // counting up
    EXPECT_NE(f.TextAt("Canvas/TicketsButton/Count"), "0");
    EXPECT_EQ(f.TextAt(balance), f.TextAt("Canvas/TicketsButton/Count"));
    f.Seconds(2);
    EXPECT_EQ(tickets.GetTicketsCount(), 5);
    EXPECT_EQ(f.TextAt(balance), "5");
    EXPECT_TRUE(magnet.button->interactable);
    EXPECT_TRUE(boosted.button->interactable);
    EXPECT_EQ(boosted.image->sprite, f.scene.Get<Tickets::BoostedProduction>()->colourfulSpr);
    EXPECT_EQ(f.TextAt("Canvas/TicketsButton/Count"), "5");
    f.scene.Get<Tickets::TicketForVideo>()->OnClick_Watch();
    f.Seconds(1);
    f.scene.Get<Tickets::ClaimTicketsEffect>()->OnClick_Nice();
    f.Seconds(3);
    EXPECT_EQ(tickets.GetTicketsCount(), 6);
    EXPECT_EQ(f.TextAt(balance), "6");
    f.scene.Get<Tickets::MagnetMerge>()->OnClick_Activate();
    f.Frames(1);
    EXPECT_EQ(f.TextAt(balance), std::to_string(tickets.GetTicketsCount()));
}

}  // namespace

namespace {

// A pinata due while a discovery is on show waits for it, as it waits for any panel.
TEST(PanelFeedback, APinataWaitsForTheDiscoveryScreen) {
    ProgressionFixture f;
    f.Seconds(1);
    auto& pinata = *f.scene.Get<Pinata::Pinata>();
    engine::Node& discovery = At(f, "Canvas/NewMinionScreen");
    discovery.SetActive(true);
    pinata.pinataTimer->currTimer = pinata.pinataTimer->timer;
    f.Frames(3);
    EXPECT_FALSE(pinata.IsShowing());
    discovery.SetActive(false);
    f.Frames(2);
    EXPECT_TRUE(pinata.IsShowing());
}

// Claimed free coins show on the coin total at once: it counts up to them, not seconds later.
TEST(PanelFeedback, ClaimedFreeCoinsCountUpOnTheTotalAtOnce) {
    ProgressionFixture f;
    f.minions().SpawnMinionExecute(*f.scene.Get<Map>()->Cells[0], 8, 0);
    f.Seconds(1);
    auto& free = *f.scene.Get<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>();
    free.DisplayButton();
    free.OnTimerEnded();
    free.OnClick_OpenPanel();
    f.Frames(1);
    const std::string before = f.TextAt("Canvas/TopBar/CoinsText");
    const double coins = f.wallet().TotalCoins;
    for (auto& listener : At(f, "Canvas/FreeCoinsPanel/Window/ClaimButton").button->onClick) listener();
    ASSERT_GT(f.wallet().TotalCoins, coins);
    f.Seconds(0.3);  // counting, before the next production pass could have shown it
    EXPECT_NE(f.TextAt("Canvas/TopBar/CoinsText"), before);
    f.Seconds(1);
    EXPECT_EQ(f.TextAt("Canvas/TopBar/CoinsText"), Utilities::NiceCurrencyFormat(f.wallet().TotalCoins, 2));
}

// A full board stops the drop with a full bar that says why.
TEST(PanelFeedback, AFullBoardSaysSoOnTheDropBar) {
    ProgressionFixture f;
    f.Seconds(1);
    for (Cell* cell : f.scene.Get<Map>()->Cells)
        if (cell->GetNode()->ActiveSelf() && cell->IsReallyEmpty())
            f.minions().SpawnMinionExecute(*cell, static_cast<int>(cell->CellIndex % 4) * 20, 0);
    f.Seconds(10);  // the drop comes due on the full board
    auto& clicker = *f.scene.Get<Clicker>();
    ASSERT_FLOAT_EQ(clicker.SliderFill(), 1.f);
    EXPECT_EQ(f.TextAt("Canvas/DropSlider/TimeLeftText"), "BOARD FULL: MERGE!");
    clicker.StartTimer();
    f.Frames(1);
    EXPECT_NE(f.TextAt("Canvas/DropSlider/TimeLeftText"), "BOARD FULL: MERGE!");
}

}  // namespace

namespace {

// A button the player can see and tap: active, interactable, drawn (a picture, not see-through,
// not shrunk to nothing).
bool VisibleButton(const engine::Node& node) {
    if (!node.ActiveInHierarchy() || !node.button || !node.button->interactable) return false;
    if (!node.image || node.image->sprite.empty() || node.image->color.a <= 0) return false;
    for (const engine::Node* n = &node; n; n = n->Parent())
        if (n->localScale.x <= 0 || n->localScale.y <= 0) return false;
    return true;
}

void Walk(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
    visit(node);
    for (const auto& child : node.Children()) Walk(*child, visit);
}

struct Opening {
    const char* panel;
    std::function<void(ProgressionFixture&)> open;
    bool tapAnywhere = false;  // the panel takes a tap anywhere and says so
};

// Every classic panel, opened as the game opens it, offers a way out (or on) that the player
// can see: a button in it, or a tap anywhere that its text asks for.
TEST(PanelButtons, EveryClassicPanelShowsAWayOut) {
    using F = ProgressionFixture;
    const std::vector<Opening> openings{
        {"LevelUpPanel", [](F& f) { f.levels().AddPoints(1e15); f.Seconds(1); f.levels().OnClick_TapToLevelUp(); }},
        {"PrestigePanel", [](F& f) { f.gold().OnClick_OpenPrestigePanel(); }},
        {"AreYouSurePanel", [](F& f) { f.gold().OnClick_OpenAreYouSure(); }},
        {"PremiumPrestigePanel", [](F& f) { f.gold().OnClick_OpenPremiumPrestigePanel(); }},
        {"TicketsPanel", [](F& f) { f.scene.Get<Tickets::Tickets>()->OnClick_OpenPanel(); }},
        {"ClaimTicketsEffect", [](F& f) { f.scene.Get<Tickets::Timer>()->OnClick_Claim(); }},
        {"FastForwardResult",
         [](F& f) {
             f.scene.Get<Tickets::Tickets>()->AddTickets(10);
             f.scene.Get<Tickets::FastForwardTime>()->OnClick_Activate();
         }},
        {"CoinsBoxPanel", [](F& f) { f.scene.Get<CoinsBox>()->OnUnbox(); }},
        {"MysteryBoxPanel", [](F& f) { f.scene.Get<MysteryBox>()->OpenPanel("MYSTERY BOX"); }},
        {"FreeCoinsPanel", [](F& f) { f.scene.Get<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>()->OnClick_OpenPanel(); }},
        {"DoubleProductionPanel", [](F& f) { f.scene.Get<DoubleCoinsProduction>()->OnClick_OpenHUD(); }},
        {"WelcomeBackPanel", [](F& f) { f.scene.Get<WelcomeBack>()->DisplayPanel(3600, 600); }},
        {"GameEventsPanel",
         [](F& f) {
             auto* spawner = f.scene.Get<GameEvents::BoxesSpawner>();
             f.scene.Get<GameEvents::GameEvents>()->ShowPanel(spawner->coinsBox, false);
         }},
        {"VideoWatchedEffect", [](F& f) { f.scene.Get<VideoWatchedEffect>()->Show("icon_coin", "YOU GOT IT", {}); }},
        {"KnivesPanel", [](F& f) { f.scene.Get<ThrowingKnifesManager>()->OpenPanel(); }},
        {"PickABoxPanel", [](F& f) { f.scene.Get<PickABoxMinigame::Game>()->Open(); }},
        {"PinataScreen",
         [](F& f) {
             auto& pinata = *f.scene.Get<Pinata::Pinata>();
             pinata.pinataTimer->currTimer = pinata.pinataTimer->timer;
         }},
        {"UpgradesPanel", [](F& f) { f.upgrades().OnClick_OpenUpgradesPanel(); }},
        {"SettingsPanel",
         [](F& f) {
             for (auto& listener : At(f, "Canvas/SettingsButton").button->onClick) listener();
         }},
        {"PrestigeEffect", [](F& f) { f.scene.Get<Prestige::PrestigeEffect>()->ShowEffect(Prestige::PrestigeType::Guns, 5); },
         true},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.panel);
        ProgressionFixture f;
        f.Seconds(1.5);
        f.minions().SpawnMinionExecute(*f.scene.Get<Map>()->Cells[0], 3, 0);
        f.Seconds(0.5);
        opening.open(f);
        f.Seconds(3);  // entrance animations and late buttons
        engine::Node& panel = At(f, std::string("Canvas/") + opening.panel);
        ASSERT_TRUE(panel.ActiveInHierarchy());
        int ways = 0;
        bool asksForATap = false;
        Walk(panel, [&](const engine::Node& node) {
            if (&node != &panel && VisibleButton(node)) ++ways;
            if (node.ActiveInHierarchy() && node.text && node.text->text.find("TAP") != std::string::npos)
                asksForATap = true;
        });
        if (opening.tapAnywhere) {
            EXPECT_TRUE(asksForATap);
        } else {
            EXPECT_GT(ways, 0);
        }
    }
}

}  // namespace
