/*
 * Builds the panels of the NFT layer in code and connects them to their components. The build
 * functions create the nodes, add the panels' components to the managers node and hand them
 * pointers to the nodes they drive. BuildNftLayerScreens runs them in an order that matters,
 * because the settings look up a component made for the rewards. RegisterNftLayerBackSteps then
 * gives the bottom navigator a way to close the panels, and NftLayerModule offers developer
 * actions and a JSON dump that reach the same components through the scene.
 */
#include "nft/screens/NftLayerScreens.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/NftUi.hpp"
#include "nft/screens/HomePanel.hpp"
#include "nft/screens/LeaderboardPanel.hpp"
#include "nft/screens/RewardsPanel.hpp"
#include "nft/screens/SettingsPanels.hpp"
#include "nft/screens/VideoRewards.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Clipboard.hpp"
#include "platform/Services.hpp"
#include "ui/ScrollView.hpp"

namespace Vantor {

namespace {

using engine::Node;
using engine::Vec2;
using Json = nlohmann::json;
namespace parts = feature::parts;

constexpr float kBarHeight = 120;  // the bottom bar's

// A tab that leaves room for the bottom bar. The anchors stretch it over the parent, the height is
// cut by 120 and the centre moves up by 60, so the top edge stays in place and the bottom edge
// rises by 120: in a parent 1280 high the tab is 1160 high.
Node& Tab(engine::Scene& scene, const std::string& name) {
    Node& n = scene.Root().AddChild(name);
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 1};
    n.sizeDelta = {0, -kBarHeight};
    n.anchoredPosition = {0, kBarHeight / 2};
    n.panel = true;
    return n;
}

// Positions count from the window's centre. In a 660 by 1120 window the button sits at (280, 510);
// being 70 wide and high, it ends 15 inside the right and top edges.
Node& Close(Node& window, Vec2 windowSize, std::function<void()> onClick) {
    return parts::Button(window, "Close", "icon_close", {70, 70}, {windowSize.x / 2 - 50, windowSize.y / 2 - 50},
                         std::move(onClick));
}

// A list under a window that scrolls; rows are added to it.
Node& List(engine::Scene& scene, Node& parent, Vec2 top, Vec2 cell, int columns, float window) {
    Node& list = parent.AddChild("List");
    list.anchoredPosition = top;
    // Four columns of 140 need 4 * 140 + 3 * 12 = 596. The 12 is the same as the grid's spacing
    // below; change both together.
    list.sizeDelta = {cell.x * static_cast<float>(columns) + 12.f * static_cast<float>(columns - 1), 0};
    // With the pivot at the top edge the list grows downwards from its position, and the first row
    // stays where it is.
    list.pivot = {0.5f, 1};
    auto& layout = list.AddGridLayout();
    layout.cellSize = cell;
    layout.spacing = {12, 12};
    layout.columnCount = columns;
    scene.Add<ScrollView>(&list).windowHeight = window;
    return list;
}

// The wallet panel has two scrolling lists, projects above and tokens below, whose rows come later
// through the two templates. HomePanel calls these when the service answers, so what the lambdas
// capture must last as long as the component: the list nodes by reference, the counters by shared
// pointer.
void BuildHome(engine::Scene& scene, Node& managers) {
    const Vec2 size{660, 1120};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, "HomePanel", size, w);
    auto& home = scene.Add<HomePanel>(&managers);
    home.panel = &panel;
    parts::Label(*w, "Title", "My wallet", 44, {480, 64}, {0, 500}).text->bold = true;
    home.closeButton = &Close(*w, size, {});
    home.burnedText = &parts::Label(*w, "Burned", "", 26, {600, 40}, {0, 440});
    home.balanceText = &parts::Label(*w, "Balance", "", 26, {600, 40}, {0, 396});
    parts::Label(*w, "ProjectsTitle", "Projects", 32, {600, 48}, {0, 340}).text->bold = true;
    home.projectsLoadingText = &parts::Label(*w, "ProjectsLoading", "", 26, {600, 40}, {0, 200});
    // A row takes 190 + 12 = 202, so the 440 high window shows two projects and the top 36 of a
    // third.
    Node& projects = List(scene, *w, {0, 306}, {600, 190}, 1, 440);
    projects.SetName("Projects");
    home.projectsContent = &projects;
    auto projectCounter = std::make_shared<int>(0);
    home.projectTemplate = [&projects, projectCounter](HomePanel&) -> ProjectItem& {
        Node& n = projects.AddChild("Project" + std::to_string((*projectCounter)++));
        n.sizeDelta = {600, 190};
        n.AddImage("upgrade_row");
        n.AddButton();
        // The row is returned without its project: OnProjects sets home, the texts and the mark
        // afterwards.
        auto& item = n.GetScene().Add<ProjectItem>(&n);
        item.icon = &parts::Picture(n, "Icon", "project_icon", {100, 100}, {-235, 10});
        item.title = &parts::Label(n, "Title", "", 28, {360, 40}, {20, 62});
        item.description = &parts::Label(n, "Description", "", 19.2f, {400, 50}, {20, 16});
        item.supplyLabel = &parts::Label(n, "Supply", "", 20, {220, 30}, {-60, -30});
        item.burnedLabel = &parts::Label(n, "Burned", "", 20, {190, 30}, {150, -30});
        item.freeMintsLabel = &parts::Label(n, "FreeMints", "", 20, {400, 30}, {20, -66});
        item.currentMark = &parts::Picture(n, "Current", "icon_check", {50, 50}, {260, 62});
        item.currentMark->SetActive(false);
        return item;
    };
    parts::Label(*w, "TokensTitle", "My NFTs", 32, {600, 48}, {0, -170}).text->bold = true;
    home.emptyText = &parts::Label(*w, "Empty", "No NFT in this wallet yet.", 26, {600, 40}, {0, -260});
    home.emptyText->SetActive(false);
    Node& assets = List(scene, *w, {0, -204}, {140, 170}, 4, 330);
    assets.SetName("Tokens");
    home.assetsContent = &assets;
    // The count is not reset when tokens are listed again: after Token0 to Token4 a new listing
    // starts at Token5, so old tiles still being destroyed do not share a name with new ones.
    auto assetCounter = std::make_shared<int>(0);
    home.assetTemplate = [&assets, assetCounter](HomePanel& owner, const AssetIMX& asset) -> Node& {
        Node& n = assets.AddChild("Token" + std::to_string((*assetCounter)++));
        n.sizeDelta = {140, 170};
        n.AddImage("cell");  // catches the drags that scroll the list
        // The sprite stands in until the token's picture arrives. "Picture" and its child
        // "Loading" are the names HomePanel::Update searches to take the circle away.
        Node& picture = parts::Picture(n, "Picture", "minion_0", {110, 110}, {0, 20});
        ShowPictureOf(owner, &picture, asset.image_url);
        parts::Picture(picture, "Loading", "circle", {60, 60}, {0, 0});
        parts::Label(n, "Name", asset.name, 19.2f, {136, 36}, {0, -62});
        return n;
    };
    OnClick(home.closeButton, [&home] { home.Hide(); });
}

// Rows are made by rowTemplate when the answer comes. At 110 + 12 = 122 per row, the 880 high list
// shows seven rows and the top 26 of an eighth.
void BuildLeaderboard(engine::Scene& scene, Node& managers) {
    const Vec2 size{660, 1080};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, "LeaderboardPanel", size, w);
    auto& board = scene.Add<LeaderboardPanel>(&managers);
    board.panel = &panel;
    parts::Label(*w, "Title", "Leaderboard", 44, {480, 64}, {0, 480}).text->bold = true;
    board.closeButton = &Close(*w, size, {});
    board.loading = &parts::Picture(*w, "Loading", "circle", {100, 100}, {0, 0});
    Node& list = List(scene, *w, {0, 420}, {620, 110}, 1, 880);
    board.content = &list;
    auto counter = std::make_shared<int>(0);
    board.rowTemplate = [&list, counter](LeaderboardPanel&) -> Node& {
        Node& n = list.AddChild("Row" + std::to_string((*counter)++));
        n.sizeDelta = {620, 110};
        n.AddImage("upgrade_row");
        // UpdateLeaderRow writes these three labels by name and the developer dump reads them the
        // same way, so a renamed label must change in all three places.
        parts::Label(n, "Number", "", 30, {70, 50}, {-265, 0}).text->bold = true;
        parts::Label(n, "Address", "", 20, {520, 40}, {35, 22});
        parts::Label(n, "Level", "", 26, {520, 40}, {35, -24});
        return n;
    };
}

// Builds two windows, the rewards and the ETH animation, driven by four components: RewardsPanel,
// WatchVideoForNFT, AddEthAnimation and WatchVideoForETH.
void BuildRewards(engine::Scene& scene, Node& managers) {
    const Vec2 size{640, 1080};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, "RewardsPanel", size, w);
    auto& rewards = scene.Add<RewardsPanel>(&managers);
    rewards.panel = &panel;
    parts::Label(*w, "Title", "Rewards", 44, {480, 64}, {0, 470}).text->bold = true;
    rewards.closeButton = &Close(*w, size, {});
    rewards.balanceText = &parts::Label(*w, "Balance", "", 26, {600, 40}, {0, 390});
    rewards.supplyText = &parts::Label(*w, "Supply", "", 26, {600, 40}, {0, 345});
    rewards.burnedText = &parts::Label(*w, "Burned", "", 26, {600, 40}, {0, 300});
    rewards.freeGiftButton = &parts::Button(*w, "FreeGift", parts::kVideoSprite, {440, 100}, {0, 190}, {}, "Free NFT", 32);
    parts::RegisterVideoButton(scene, *rewards.freeGiftButton);
    rewards.timedGiftButton = &parts::Button(*w, "TimedGift", "button_gray", {440, 100}, {0, 60}, {}, "Gift", 32);

    auto& forNft = scene.Add<WatchVideoForNFT>(&managers);
    forNft.button = &parts::Button(*w, "VideoForNFT", parts::kVideoSprite, {440, 120}, {0, -90}, {});
    forNft.counterText = &parts::Label(*forNft.button, "Counter", "10/10", 32, {300, 44}, {20, 18});
    forNft.counterText->text->bold = true;
    forNft.timerText = &parts::Label(*forNft.button, "Timer", "", 24, {300, 34}, {20, -30});
    forNft.finger = &parts::Picture(*forNft.button, "Finger", "finger", {80, 80}, {200, -40});
    parts::Label(*w, "VideoForNFTNote", "An NFT for each video, 10 every 8 hours", 22, {600, 36}, {0, -175});

    // Created ahead of WatchVideoForETH, which is given its address. The nodes it drives are
    // filled in at the end of this function.
    auto& ethScreen = scene.Add<AddEthAnimation>(&managers);
    auto& forEth = scene.Add<WatchVideoForETH>(&managers);
    forEth.button = &parts::Button(*w, "VideoForETH", parts::kVideoSprite, {440, 100}, {0, -280}, {}, "ETH for a video", 30);
    parts::RegisterVideoButton(scene, *forEth.button);
    forEth.ethScreen = &ethScreen;
    // The client must be in the scene by now for its settings to count. A tier of 0 or less
    // becomes 1, and an empty topUpEth leaves the component's own amount.
    if (auto* client = scene.Get<BLOCKCHAIN>()) {
        forEth.tier = client->Settings().topUpTier > 0 ? client->Settings().topUpTier : 1;
        if (!client->Settings().topUpEth.empty()) ethScreen.amount = client->Settings().topUpEth;
    }

    const Vec2 ethSize{600, 640};
    Node* ew = nullptr;
    Node& eth = parts::Panel(scene, "AddEthAnimation", ethSize, ew);
    ethScreen.panel = &eth;
    ethScreen.description = &parts::Label(*ew, "Description", "", 30, {560, 80}, {0, 220});
    ethScreen.cube = &parts::Picture(*ew, "Cube", "crate", {160, 160}, {0, 60});
    // Three marks, 120 apart around the centre: x is -120, 0 and 120, and stepMarks holds them
    // from left to right.
    for (int i = 0; i < 3; ++i)
        ethScreen.stepMarks.push_back(
            &parts::Picture(*ew, "Step" + std::to_string(i), "step_active", {70, 70}, {-120.f + 120.f * static_cast<float>(i), -70}));
    ethScreen.loadingText = &parts::Label(*ew, "LoadingText", "", 28, {560, 44}, {0, -150});
    ethScreen.okButton = &parts::Button(*ew, "OK", "button_green", {260, 90}, {0, -250}, {}, "OK", 36);
    ethScreen.okButton->SetActive(false);
}

void BuildWelcomeBack(engine::Scene& scene, Node& managers) {
    const Vec2 size{560, 520};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, "NftWelcomeBack", size, w);
    auto& welcome = scene.Add<NftWelcomeBack>(&managers);
    welcome.panel = &panel;
    parts::Label(*w, "Title", "Welcome back!", 44, {500, 64}, {0, 180}).text->bold = true;
    parts::Label(*w, "Text", "NFTs burned in your project meanwhile:", 26, {500, 80}, {0, 80});
    welcome.burnedCountText = &parts::Label(*w, "BurnedCount", "0", 64, {400, 90}, {0, -30});
    welcome.closeButton = &parts::Button(*w, "OK", "button_green", {260, 90}, {0, -180}, {}, "OK", 36);
}

// Serves both the wallet address and the private key. The scene thus holds two AccountTextPanel
// components, told apart by their what field. A lookup by type would not say which one it gives,
// so BuildSettings keeps the returned references.
AccountTextPanel& BuildAccountText(engine::Scene& scene, Node& managers, const std::string& name,
                                    const std::string& title, AccountTextPanel::What what) {
    const Vec2 size{640, 540};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, name, size, w);
    panel.AddAnimator();
    auto& p = scene.Add<AccountTextPanel>(&managers);
    p.what = what;
    p.panel = &panel;
    parts::Label(*w, "Title", title, 40, {520, 60}, {0, 200}).text->bold = true;
    p.text = &parts::Label(*w, "Text", "", 22, {600, 150}, {0, 50});
    p.copyButton = &parts::Button(*w, "Copy", "button_blue", {260, 90}, {0, -110}, {}, "Copy", 34);
    // Lies at the same spot as the Copy button and starts hidden, so the two should not show at
    // the same time.
    p.copiedNote = &parts::Label(*w, "Copied", "", 26, {560, 40}, {0, -110});
    p.copiedNote->SetActive(false);
    if (what == AccountTextPanel::What::PrivateKey)
        parts::Label(*w, "Warning", "Whoever has this key owns your wallet. Keep it to yourself.", 22, {600, 40}, {0, -200});
    p.closeButton = &Close(*w, size, {});
    return p;
}

// A title, a fixed text and an OK button. Several of these live in one scene, and the caller needs
// the returned reference to open the right one.
InfoPanel& BuildInfo(engine::Scene& scene, Node& managers, const std::string& name, const std::string& title,
                     const std::string& body) {
    const Vec2 size{600, 480};
    Node* w = nullptr;
    Node& panel = parts::Panel(scene, name, size, w);
    panel.AddAnimator();
    auto& p = scene.Add<InfoPanel>(&managers);
    p.panel = &panel;
    parts::Label(*w, "Title", title, 40, {480, 60}, {0, 170}).text->bold = true;
    parts::Label(*w, "Text", body, 26, {540, 200}, {0, 10});
    p.closeButton = &parts::Button(*w, "OK", "button_green", {240, 90}, {0, -170}, {}, "OK", 34);
    return p;
}

// Fills the settings tab from top to bottom and builds the panels its rows open. Rows with a
// lambda call Show on their panel directly; the reset buttons, the buttons inside the rate-us
// window and the hidden spots get no action here.
void BuildSettings(engine::Scene& scene, Node& managers, const Tuning& tuning) {
    Node& tab = Tab(scene, "SettingsPanel");
    tab.SetActive(false);
    auto& settings = scene.Add<SettingsPanel>(&managers);
    settings.panel = &tab;
    if (auto* nav = scene.Get<BottomNavigator>()) nav->settingsPanel = &tab;
    parts::Label(tab, "Title", "Settings", 48, {400, 70}, {0, 510}).text->bold = true;

    AccountTextPanel& wallet = BuildAccountText(scene, managers, "WalletPanel", "Wallet address", AccountTextPanel::What::Address);
    AccountTextPanel& key = BuildAccountText(scene, managers, "PrivateKeyPanel", "Private key", AccountTextPanel::What::PrivateKey);
    const Vec2 row{600, 78};
    float y = 420;
    // Gives the current height and then steps down by 92, a 78 high row plus a gap of 14: 420,
    // 328, 236 and so on. The order of the calls is therefore the order on the screen.
    auto next = [&y] { const float at = y; y -= 92; return at; };
    parts::Button(tab, "Wallet", "button_blue", row, {0, next()}, [&wallet] { wallet.Show(); }, "Wallet address", 30);
    parts::Button(tab, "PrivateKey", "button_blue", row, {0, next()}, [&key] { key.Show(); }, "Private key", 30);
    Node& notificationsRow = parts::Picture(tab, "Notifications", "panel_dark", row, {0, next()});
    parts::Label(notificationsRow, "Label", "Notifications", 30, {380, 50}, {-90, 0});
    auto& toggle = scene.Add<NotificationsToggle>(&managers);
    toggle.toggle = &parts::Picture(notificationsRow, "Switch", "switch_notifications_on", {130, 64}, {220, 0}, true);
    toggle.toggle->AddButton();
    settings.resetTimersButton = &parts::Button(tab, "ResetTimers", "button_orange", row, {0, next()}, {}, "Reset timers", 30);
    settings.resetSavesButton = &parts::Button(tab, "ResetSaves", "button_red", row, {0, next()}, {}, "Reset saves", 30);

    auto& rate = scene.Add<RateUs>(&managers);
    rate.storePage = tuning.Text("nft.StorePage", "market://details?id=com.mergeworks.game");
    parts::Button(tab, "RateUs", "button_green", row, {0, next()}, [&rate] { rate.Show("settings"); }, "Rate us", 30);

    struct Info {
        const char* name;
        const char* caption;
        const char* body;
    };
    static const Info kInfo[] = {
        {"CurrencyPanel", "Currency", "Prices are in ETH, with an estimate in US dollars."},
        {"FAQPanel", "FAQ", "Merge two NFTs of one level into one of the next level. Sell and buy them in the market."},
        {"LanguagePanel", "Language", "English is the only language of this edition."},
        {"LinkedAccountsPanel", "Linked accounts", "Your wallet is a guest wallet on this device."},
        {"PrivacySettingsPanel", "Privacy", "Your wallet's key stays on this device, sealed."},
        {"SignOutPanel", "Sign out", "Signing out is not in this edition: a guest wallet lives on this device."},
        {"SupportPanel", "Support", "Write to the game's support from the store page."},
    };
    // Six rows have been placed, so y is 420 - 6 * 92 = -132 and the first info row lies at -138.
    const float top = y - 6;
    int i = 0;
    for (const Info& info : kInfo) {
        InfoPanel& p = BuildInfo(scene, managers, info.name, info.caption, info.body);
        // Even entries go left and odd ones right, and i / 2 is the row: entry 3 is on the right
        // at -138 - 84 = -222. Two buttons of 296 at -152 and 152 leave a gap of 8 and together
        // span 600, like the rows above.
        const float x = i % 2 == 0 ? -152.f : 152.f;
        const float at = top - 84.f * static_cast<float>(i / 2);
        std::string name = info.name;
        // Names in kInfo must end in "Panel", since the last five letters are cut without a check.
        // DevOpen finds the buttons by what remains, so a renamed entry must change there too.
        name.resize(name.size() - 5);  // "CurrencyPanel" -> "Currency"
        parts::Button(tab, name, "button_gray", {296, 72}, {x, at}, [&p] { p.Show(); }, info.caption, 26);
        ++i;
    }

    // Confirming the reset of every saved value.
    const Vec2 confirmSize{600, 460};
    Node* cw = nullptr;
    Node& confirm = parts::Panel(scene, "ResetSavesConfirm", confirmSize, cw);
    parts::Label(*cw, "Title", "Reset saves?", 40, {520, 60}, {0, 160}).text->bold = true;
    parts::Label(*cw, "Text", "Every saved value of the game and of the wallet on this device is deleted.", 26, {540, 120}, {0, 40});
    // The back step for this panel uses the same pointer, and going back there cancels the reset.
    settings.confirmPanel = &confirm;
    settings.confirmYes = &parts::Button(*cw, "Yes", "button_red", {230, 90}, {-130, -140}, {}, "Delete", 32);
    settings.confirmNo = &parts::Button(*cw, "No", "button_green", {230, 90}, {130, -140}, {}, "Keep", 32);

    // Rate us: the like question, then the store.
    const Vec2 rateSize{600, 480};
    Node* rw = nullptr;
    Node& ratePanel = parts::Panel(scene, "RateUs", rateSize, rw);
    rate.panel = &ratePanel;
    // This part and the rating part fill the same window at the same spot, so one of them has to
    // be hidden at a time; rating starts hidden and the like question comes first.
    Node& like = parts::Picture(*rw, "LikeQuestion", "panel_window", rateSize, {0, 0});
    parts::Label(like, "Text", "Do you like the game?", 36, {540, 60}, {0, 100});
    parts::Button(like, "Yes", "button_green", {220, 90}, {-130, -100}, {}, "Yes", 34);
    parts::Button(like, "No", "button_gray", {220, 90}, {130, -100}, {}, "No", 34);
    rate.likePart = &like;
    Node& rating = parts::Picture(*rw, "Rating", "panel_window", rateSize, {0, 0});
    parts::Label(rating, "Text", "Rate us in the store!", 36, {540, 60}, {0, 140});
    parts::Button(rating, "Rate", "button_green", {300, 90}, {0, 20}, {}, "Rate", 34);
    parts::Button(rating, "Later", "button_gray", {220, 80}, {-130, -130}, {}, "Later", 30);
    parts::Button(rating, "Never", "button_gray", {220, 80}, {130, -130}, {}, "Never", 30);
    rate.ratePart = &rating;
    rating.SetActive(false);

    // The developer panel behind three hidden spots of the title and a hidden reset.
    auto& opener = scene.Add<OpenDevPanel>(&managers);
    opener.code = tuning.Text("nft.DevUnlockCode", "132231");
    // Makes a spot that can be tapped but not seen. Alpha 0 keeps the node active with its image
    // and button; switching the node off would take the button away too.
    auto hidden = [&tab](const char* name, Vec2 at, Vec2 box) -> Node* {
        Node& n = parts::Picture(tab, name, "panel_dark", box, at, true);
        n.image->color.a = 0;
        n.AddButton();
        return &n;
    };
    // The title is 400 wide, so spots one and two, reaching from 200 to 320 on either side, lie
    // just beside it.
    opener.one = hidden("DevOne", {-260, 510}, {120, 80});
    opener.two = hidden("DevTwo", {260, 510}, {120, 80});
    opener.three = hidden("DevThree", {-260, -540}, {120, 60});
    opener.resetPass = hidden("DevReset", {260, -540}, {120, 60});
    const Vec2 devSize{600, 420};
    Node* dw = nullptr;
    Node& dev = parts::Panel(scene, "NftDevPanel", devSize, dw);
    auto& devPanel = scene.Add<DevPanel>(&managers);
    devPanel.panel = &dev;
    opener.devPanel = &dev;
    parts::Label(*dw, "Title", "Developer", 40, {480, 60}, {0, 140}).text->bold = true;
    devPanel.addEthButton = &parts::Button(*dw, "AddEth", "button_green", {320, 90}, {0, 0}, {}, "Add ETH", 32);
    devPanel.closeButton = &Close(*dw, devSize, {});
    // Get finds nothing if BuildRewards has not run yet, and the developer panel would be left
    // without its top-up.
    devPanel.topUp = scene.Get<WatchVideoForETH>();
}

// Three buttons under the board: the home, leaderboard and rewards panels.
void BuildPlayTabButtons(engine::Scene& scene) {
    // The board's panel has to exist by now; without it the whole strip is left out.
    Node* tab = scene.Find("Canvas/GamePanel");
    if (!tab) return;
    Node& strip = tab->AddChild("Panels");
    strip.anchorMin = strip.anchorMax = {0.5f, 0};
    strip.anchoredPosition = {0, 36};
    strip.sizeDelta = {680, 64};
    // Under the airdrop button, clear of the market cell's "Sell" on the right.
    const char* names[] = {"Home", "Leaders", "Rewards"};
    // The buttons sit at x -265, -97 and 71: 160 wide in steps of 168, with 8 between them.
    for (int i = 0; i < 3; ++i) {
        Node& b = parts::Button(strip, names[i], "button_purple", {160, 62}, {-265.f + 168.f * static_cast<float>(i), 0}, {},
                                names[i], 26);
        // The panels are looked up at the tap, not now: BuildNftLayerScreens makes this strip
        // before them, so a pointer taken here would be null.
        if (i == 0) OnClick(&b, [&scene] { if (auto* p = scene.Get<HomePanel>()) p->Show(); });
        if (i == 1) OnClick(&b, [&scene] { if (auto* p = scene.Get<LeaderboardPanel>()) p->Show(); });
        if (i == 2) OnClick(&b, [&scene] { if (auto* p = scene.Get<RewardsPanel>()) p->Show(); });
    }
}

}  // namespace

// The BLOCKCHAIN client, the bottom navigator and the board's panel should be in the scene before
// the call. They are looked up during the build, and if one is missing its part is skipped without
// an error.
void BuildNftLayerScreens(engine::Scene& scene, Node& managers) {
    const Tuning tuning = Tuning::Load(scene.Services().assetsDir, scene.GetLog());
    BuildPlayTabButtons(scene);
    BuildHome(scene, managers);
    BuildLeaderboard(scene, managers);
    BuildRewards(scene, managers);
    // Has to follow BuildRewards, because the developer panel takes its WatchVideoForETH from
    // there.
    BuildSettings(scene, managers, tuning);
    BuildWelcomeBack(scene, managers);
}

// Run it once, after BuildNftLayerScreens: components not yet in the scene get no back step, and a
// second run would add the same steps again.
void RegisterNftLayerBackSteps(engine::Scene& scene) {
    auto* nav = scene.Get<BottomNavigator>();
    if (!nav) return;
    using Step = BottomNavigator::BackStep;
    // Panels that open over others are listed before the ones beneath, such as the ETH animation
    // before the rewards panel. A new step should keep to that order.
    std::vector<Step> steps;
    if (auto* eth = scene.Get<AddEthAnimation>())
        steps.push_back({eth->panel, [eth] { return eth->Running(); }, [eth] { eth->OnClick_OK(); }});
    if (auto* dev = scene.Get<DevPanel>()) steps.push_back({dev->panel, {}, [dev] { SetShown(dev->panel, false); }});
    if (auto* settings = scene.Get<SettingsPanel>())
        steps.push_back({settings->confirmPanel, {}, [settings] { settings->CancelResetSaves(); }});
    if (auto* rate = scene.Get<RateUs>()) steps.push_back({rate->panel, {}, [rate] { rate->OnClick_Later(); }});
    // AccountTextPanel exists twice and InfoPanel seven times, so a lookup by type is not enough.
    // Walking over the components gives these nine panels a step each.
    for (const auto& owned : scene.Components()) {
        engine::Component* c = owned.get();
        if (auto* account = dynamic_cast<AccountTextPanel*>(c))
            steps.push_back({account->panel, {}, [account] { account->Hide(); }});
        else if (auto* info = dynamic_cast<InfoPanel*>(c))
            steps.push_back({info->panel, {}, [info] { info->Hide(); }});
    }
    if (auto* welcome = scene.Get<NftWelcomeBack>()) steps.push_back({welcome->panel, {}, [welcome] { welcome->Hide(); }});
    if (auto* home = scene.Get<HomePanel>()) steps.push_back({home->panel, {}, [home] { home->Hide(); }});
    if (auto* board = scene.Get<LeaderboardPanel>()) steps.push_back({board->panel, {}, [board] { board->Hide(); }});
    if (auto* rewards = scene.Get<RewardsPanel>()) steps.push_back({rewards->panel, {}, [rewards] { rewards->Hide(); }});
    // An ErrorPanel step at the front keeps its place and the new steps go right behind it:
    // [ErrorPanel, X] becomes [ErrorPanel, steps, X]. With an empty list or another screen in
    // front they go to the very beginning.
    auto at = nav->backSteps.begin();
    if (!nav->backSteps.empty() && nav->backSteps.front().screen && nav->backSteps.front().screen->Name() == "ErrorPanel") ++at;
    nav->backSteps.insert(at, steps.begin(), steps.end());
}

namespace {

// --- developer actions ---

void DevTab(engine::Scene& scene, const Json& args) {
    auto& nav = feature::Require<BottomNavigator>(scene, "the NFT layer's bottom bar (enter the NFT layer first)");
    // Both checks come before the value is read as text: nlohmann's const operator[] must not be
    // used with a missing key, and a value of another type would raise the library's own exception
    // rather than a DevError.
    if (!args.contains("tab") || !args["tab"].is_string()) throw feature::DevError("\"tab\" must be market, play or settings");
    const std::string tab = args["tab"];
    // Goes through the navigator's click methods, so the same work is done as after a tap on the
    // bar.
    if (tab == "market") nav.OnClick_Market();
    else if (tab == "play") nav.OnClick_PlayGame();
    else if (tab == "settings") nav.OnClick_Settings();
    else throw feature::DevError("\"tab\" must be market, play or settings, not \"" + tab + "\"");
}

void DevOpen(engine::Scene& scene, const Json& args) {
    // Checked before the arguments, so a scene without the NFT layer is reported as that and not
    // as a bad panel name.
    feature::Require<BottomNavigator>(scene, "the NFT layer's screens (enter the NFT layer first)");
    if (!args.contains("panel") || !args["panel"].is_string()) throw feature::DevError("\"panel\" (text) is missing");
    const std::string panel = args["panel"];
    if (panel == "home") return feature::Require<HomePanel>(scene, "the home panel").Show();
    if (panel == "leaderboard") return feature::Require<LeaderboardPanel>(scene, "the leaderboard").Show();
    if (panel == "rewards") return feature::Require<RewardsPanel>(scene, "the rewards panel").Show();
    if (panel == "rate_us") return feature::Require<RateUs>(scene, "the rate-us prompt").Show("developer");
    // The settings tab's panels: the tab is selected, then its button is tapped.
    static const std::pair<const char*, const char*> kSettingsButtons[] = {
        {"wallet", "Wallet"},          {"private_key", "PrivateKey"}, {"currency", "Currency"},
        {"faq", "FAQ"},                {"language", "Language"},      {"linked_accounts", "LinkedAccounts"},
        {"privacy", "PrivacySettings"}, {"sign_out", "SignOut"},      {"support", "Support"},
        {"reset_saves", "ResetSaves"}, {"reset_timers", "ResetTimers"}};
    // The first text is the developer's word, the second the button's node name under the settings
    // tab: "privacy" leads to "PrivacySettings".
    for (const auto& [key, button] : kSettingsButtons) {
        if (panel != key) continue;
        Node* n = scene.Find(std::string("Canvas/SettingsPanel/") + button);
        // Tested before the tab is selected, so a failed call leaves the current tab as it was.
        if (!n || !n->button) throw feature::DevError("this scene has no NFT settings tab: enter the NFT layer first");
        feature::Require<BottomNavigator>(scene, "the NFT layer's bottom bar").OnClick_Settings();
        // A copy, since a listener might change the button's own list while the loop goes over it.
        const auto listeners = n->button->onClick;
        for (const auto& listener : listeners)
            if (listener) listener();
        return;
    }
    throw feature::DevError("\"panel\" must be home, leaderboard, rewards, rate_us, wallet, private_key, currency, "
                            "faq, language, linked_accounts, privacy, sign_out, support, reset_saves or "
                            "reset_timers, not \"" + panel + "\"");
}

// Gives null for a label that does not exist, which keeps it apart from a label with empty text.
Json Text(const Node* n) { return n ? Json(TextOf(n)) : Json(); }

// Writes the state of the layer's components as one JSON object. Texts such as the balance are
// read back from the labels, so they are what the panel holds and not a value worked out anew. A
// component that is not in the scene leaves its key out.
void Dump(engine::Scene& scene, Json& out) {
    auto* nav = scene.Get<BottomNavigator>();
    if (!nav || !scene.Get<HomePanel>()) {
        out["nftLayer"] = nullptr;
        return;
    }
    Json j;
    j["tab"] = nav->Tab();
    if (auto* home = scene.Get<HomePanel>()) {
        Json tiles = Json::array();
        // Tokens come from the last answer and not from the tiles, so they are listed even where
        // no tile was built.
        for (const AssetIMX& a : home->Assets()) tiles.push_back({{"name", a.name}, {"token_id", a.token_id}});
        Json projects = Json::array();
        for (ProjectItem* p : home->Projects())
            projects.push_back({{"path", p->GetNode()->Path()},
                                {"project_no", p->GetProject().project_no},
                                {"name", p->GetProject().project_name},
                                {"current", p->Current()},
                                {"freeMints", Text(p->freeMintsLabel)}});
        j["home"] = {{"open", home->IsOpen()}, {"listings", home->Listings()}, {"updatingAssets", home->updatingAssets},
                     {"projectsLoaded", home->projectsLoaded}, {"tiles", tiles}, {"projects", projects},
                     {"burned", Text(home->burnedText)}, {"balance", Text(home->balanceText)}};
    }
    if (auto* board = scene.Get<LeaderboardPanel>()) {
        Json rows = Json::array();
        for (Node* row : board->Rows())
            rows.push_back({{"number", Text(row->Child("Number"))}, {"address", Text(row->Child("Address"))},
                            {"level", Text(row->Child("Level"))}});
        j["leaderboard"] = {{"open", board->IsOpen()}, {"rows", rows}};
    }
    if (auto* rewards = scene.Get<RewardsPanel>())
        j["rewards"] = {{"open", rewards->IsOpen()}, {"timedGiftReady", rewards->TimedGiftReady()},
                        {"timedGiftClaimed", rewards->getGiftFor15Min}, {"gifts", rewards->Gifts()},
                        {"balance", Text(rewards->balanceText)}};
    if (auto* video = scene.Get<WatchVideoForNFT>()) {
        // SecondsLeft may hold no value; that becomes null, as does a refill time whose ticks are
        // not above 0.
        const auto left = video->SecondsLeft();
        j["videoForNft"] = {{"available", video->availableNFTs}, {"counter", Text(video->counterText)},
                            {"timer", Text(video->timerText)}, {"countdown", video->isTimerActivated},
                            {"secondsLeft", left ? Json(*left) : Json()},
                            {"refillTime", video->timeToNextAvailableNFT.Ticks() > 0
                                               ? Json(video->timeToNextAvailableNFT.ToIso8601())
                                               : Json()},
                            {"button", video->button && video->button->image ? Json(video->button->image->sprite) : Json()}};
    }
    if (auto* eth = scene.Get<AddEthAnimation>()) {
        auto* forEth = scene.Get<WatchVideoForETH>();
        j["ethTopUp"] = {{"open", eth->IsOpen()}, {"running", eth->Running()}, {"topUps", forEth ? forEth->TopUps() : 0},
                         {"description", Text(eth->description)}};
    }
    if (auto* welcome = scene.Get<NftWelcomeBack>())
        j["welcomeBack"] = {{"open", welcome->IsOpen()}, {"lastAbsenceSeconds", welcome->LastAbsence()},
                            {"burned", Text(welcome->burnedCountText)}};
    if (auto* settings = scene.Get<SettingsPanel>())
        j["settings"] = {{"confirmOpen", settings->ConfirmOpen()}, {"resets", settings->Resets()}};
    if (auto* toggle = scene.Get<NotificationsToggle>()) j["notifications"] = toggle->on;
    if (auto* rate = scene.Get<RateUs>()) j["rateUs"] = {{"open", rate->IsOpen()}, {"rated", rate->Rated()}};
    if (auto* dev = scene.Get<DevPanel>()) {
        auto* opener = scene.Get<OpenDevPanel>();
        // Reports how many digits were entered, not which ones.
        j["devPanel"] = {{"open", dev->IsOpen()}, {"digitsEntered", opener ? opener->password.size() : 0}};
    }
    // What went to the clipboard is not shown: it may be the wallet's key.
    const auto* clipboard = dynamic_cast<const platform::MemoryClipboard*>(scene.Services().clipboard);
    // Both casts succeed with the recording implementations. With another one the pointer is null
    // and so is the entry, which tells "not recorded" from "nothing happened".
    const auto* urls = dynamic_cast<const platform::RecordingUrlOpener*>(scene.Services().urls);
    j["clipboardCopies"] = clipboard ? Json(clipboard->Copies()) : Json();
    j["urlsOpened"] = urls ? Json(urls->Opened()) : Json();
    out["nftLayer"] = std::move(j);
}

// The text beside each name lists the accepted values by hand. A value added to DevTab or DevOpen
// has to be added here and in their error texts.
void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"nft_tab", "tab (market, play or settings): selects that tab of the NFT layer's bottom bar", DevTab});
    actions.push_back({"nft_open_panel", "panel (home, leaderboard, rewards, rate_us, or a settings row: wallet, private_key, currency, faq, "
                       "language, linked_accounts, privacy, sign_out, support, reset_saves, reset_timers): opens it as its button does", DevOpen});
}

}  // namespace

// Bundles the developer actions and the dump; building the screens is a separate call.
feature::Module NftLayerModule() { return {"nft layer", nullptr, AddDevActions, Dump}; }

}  // namespace Vantor
