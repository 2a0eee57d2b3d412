/*
 * Builds the NFT scene in code: small helpers make boxes, labels, buttons and whole screens, and
 * each Build function lays out one area, adds its components and gives them pointers to the nodes
 * they drive. Most components hang on the shared "Managers" node, apart from the screens they show
 * and hide. BuildNftScene must call the builders in its order, because later ones look up what
 * earlier ones made: the listing finds the market cell, the cart finds the market. The back-key
 * steps come after the screens they refer to, and a last step puts the tabs and the bar in drawing
 * order. Components keep the plain pointers set here, so nodes and components must stay at their
 * addresses while the scene lives.
 */
#include "scenes/NftScene.hpp"

#include <memory>

#include "analytics/notifications/CustomNotifications.hpp"
#include "analytics/outbox/AnalyticsPipelineDriver.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/BoardSettings.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/Cart.hpp"
#include "nft/Cell.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/ErrorPanel.hpp"
#include "nft/GamePanel.hpp"
#include "nft/Grid.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/Item.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NetTime.hpp"
#include "nft/Onboarding.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/ProjectSwitcher.hpp"
#include "nft/SendToMarket.hpp"
#include "nft/ServiceSettings.hpp"
#include "nft/UserManager.hpp"
#include "nft/classic/VantorTestManager.hpp"
#include "nft/screens/NftLayerScreens.hpp"
#include "persistence/options/PlayerOptions.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Services.hpp"
#include "scenes/ProgressionPanels.hpp"
#include "scenes/SceneCatalog.hpp"
#include "ui/ScrollView.hpp"

namespace scenes {

// The classic game's wallet button opens this scene by its number.
static_assert(Vantor::kNftSceneIndex == kNftScene);

namespace {

using engine::Node;
using engine::Vec2;

// kBarHeight sizes the bottom bar and also the strip that Tab leaves free for it, so changing it
// here keeps the two matched. The contents of tabs are placed by fixed offsets and do not follow
// it.
constexpr float kWidth = 720;
constexpr float kBarHeight = 120;

// The base of the other helpers. With a sprite it adds an image that ignores touches, so
// decoration does not block a button beneath it; without one it adds no image at all. A caller
// that wants touches adds the image itself, as Button does, or turns raycastTarget back on.
Node& Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite = {}) {
    Node& n = parent.AddChild(name);
    n.anchoredPosition = pos;
    n.sizeDelta = size;
    if (!sprite.empty()) n.AddImage(sprite).raycastTarget = false;
    return n;
}

// Many labels start with an empty text, because the component that receives the node writes it
// later.
Node& Label(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            float fontSize = 30) {
    Node& n = Box(parent, name, pos, size);
    n.AddText(text).fontSize = fontSize;
    return n;
}

// Box is called without the sprite on purpose: given one, it would switch off touches for the
// image, and the button could not be tapped. The caption, if there is one, is a child named "Text"
// of the same size as the button.
Node& Button(Node& parent, const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size,
             const std::string& text = {}, float fontSize = 30) {
    Node& n = Box(parent, name, pos, size);
    n.AddImage(sprite);
    n.AddButton();
    if (!text.empty()) Label(n, "Text", text, {0, 0}, size, fontSize).text->bold = true;
    return n;
}

// A screen over everything: a dimmer and a window in the middle.
Node& Screen(engine::Scene& scene, const std::string& name, Vec2 window = {640, 900}) {
    // Anchors from 0 to 1 with a zero size difference stretch the node over the whole root. The
    // child must keep the name "Window", since the builders fetch it by that name and use it
    // without a null check. The screen starts hidden, and its component shows it when needed.
    Node& n = scene.Root().AddChild(name);
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 1};
    n.sizeDelta = {0, 0};
    n.panel = true;
    n.AddImage("panel_backdrop");  // catches taps meant for what lies below
    Box(n, "Window", {0, 0}, window, "panel_window");
    n.SetActive(false);
    return n;
}

// Fills the three-step progress layout shared by minting, purchase and wallet creation. The screen
// must come from the Screen helper, as its "Window" child is used unchecked. The third step is
// named "Complete" in each case, so callers name just the first two.
Vantor::StepScreenParts Steps(Node& screen, const std::string& first, const std::string& middle) {
    Node& w = *screen.Child("Window");
    Vantor::StepScreenParts p;
    p.panel = &screen;
    const char* names[3] = {first.c_str(), middle.c_str(), "Complete"};
    for (int i = 0; i < 3; ++i) {
        // The steps stand at x = -200, 0 and 200. A bar is 170 wide, which leaves a gap of 30
        // between neighbours.
        const float x = -200.f + 200.f * static_cast<float>(i);
        p.steps[static_cast<std::size_t>(i)].icon = &Box(w, std::string(names[i]) + "Icon", {x, 250}, {110, 110}, "step_inactive");
        p.steps[static_cast<std::size_t>(i)].bar = &Box(w, std::string(names[i]) + "Bar", {x, 170}, {170, 16}, "bar_gray");
    }
    p.description = &Label(w, "Description", "", {0, 60}, {600, 60}, 34);
    p.loadingText = &Label(w, "LoadingText", "", {0, -20}, {600, 50}, 28);
    p.loadingCircle = &Box(w, "LoadingCircle", {0, -140}, {100, 100}, "circle");
    p.okButton = &Button(w, "OK", "button_green", {0, -320}, {300, 100}, "OK", 40);
    return p;
}

// Stretches over the root except for the bar's strip at the bottom. On a root 1280 high the tab is
// 1280 - 120 = 1160 high and its centre is moved up by 60, so it reaches from 120 to the top edge.
// It starts active, so a tab that should begin hidden must be switched off by its builder.
Node& Tab(engine::Scene& scene, const std::string& name) {
    Node& n = scene.Root().AddChild(name);
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 1};
    n.sizeDelta = {0, -kBarHeight};
    n.anchoredPosition = {0, kBarHeight / 2};
    n.panel = true;
    return n;
}

// Builds the play tab with its grid, the sell cell and the airdrop button, then the GamePanel
// component and the two screens it uses. It has to run before the project switcher and the
// listing, which look for nodes and components made here.
void BuildBoard(engine::Scene& scene, Node& managers, const Vantor::BoardSettings& values,
                const Vantor::ServiceSettings& service) {
    Node& tab = Tab(scene, "GamePanel");
    Node& header = Box(tab, "Header", {0, 480}, {680, 180}, "panel_dark");
    Node& totalSupply = Label(header, "TotalSupply", "Total Supply: 0", {-170, 50}, {320, 40}, 26);
    Node& supplyLeft = Label(header, "SupplyLeft", "Supply Left: 0", {-170, 0}, {320, 40}, 26);
    Node& burned = Label(header, "TotalBurned", "Total Burned: 0", {-170, -50}, {320, 40}, 26);
    Node& icon = Box(header, "ProjectIcon", {250, 0}, {140, 140}, "project_icon");
    Node& estimated = Label(header, "EstimatedBalance", "", {60, -50}, {240, 40}, 24);

    Node& board = Box(tab, "Board", {0, 0}, {kWidth, 760});
    Node& gridNode = Box(board, "Grid", {0, 0}, {680, 740});
    gridNode.AddGridLayout().columnCount = 2;
    auto& grid = scene.Add<Vantor::Grid>(&gridNode);
    grid.patterns = values.patterns;
    grid.dragLayer = &board;
    // The counter is shared because makeCell is copied into grid.cellTemplate below. Both copies
    // then count on from the same number, so a cell added later does not repeat the name of one of
    // the first; a plain int captured by value would start each copy at zero.
    auto cellCounter = std::make_shared<int>(0);
    auto makeCell = [cellCounter](Node& parent) -> Vantor::Cell& {
        Node& cellNode = parent.AddChild("Cell" + std::to_string((*cellCounter)++));
        cellNode.sizeDelta = {300, 300};
        cellNode.AddImage("cell");
        Node& level = Box(cellNode, "Level", {0, -108}, {180, 60}, "badge_0");
        // The badge starts scaled to nothing, so a new cell shows no level.
        level.localScale = {0, 0};
        Label(level, "Text", "", {0, 0}, {180, 60}, 28).text->bold = true;
        auto& cell = cellNode.GetScene().Add<Vantor::Cell>(&cellNode);
        cell.levelLabel = &level;
        return cell;
    };
    // The range of the first pattern includes both ends, so the count is last + 1 - first: a range
    // of 1 to 4 gives 4 + 1 - 1 = 4 cells. Without patterns the board starts with one cell.
    const int firstCells = values.patterns.empty()
                               ? 1
                               : static_cast<int>(values.patterns[0].itemsCountRange.y) + 1 -
                                     static_cast<int>(values.patterns[0].itemsCountRange.x);
    for (int i = 0; i < firstCells; ++i) grid.cells.push_back(&makeCell(gridNode));
    // This copy outlives the function, so it takes the parent from the grid it is handed and
    // captures no local by reference. It makes and returns a cell but does not add it to
    // grid.cells, as the loop above does.
    grid.cellTemplate = [makeCell](Vantor::Grid& g) -> Vantor::Cell& { return makeCell(*g.GetNode()); };
    // The first pattern also sets the layout, to match the number of cells just made. Without
    // patterns the layout keeps its own defaults.
    if (!values.patterns.empty()) {
        const Vantor::GridPattern& p = values.patterns[0];
        gridNode.grid->cellSize = p.cellSize;
        gridNode.grid->spacing = p.spacing;
    }

    // The sell cell is a child of the tab and not of the grid node, so the grid layout does not
    // place it and it is not part of grid.cells. Its link to the listing screen is set later, in
    // BuildListing.
    Node& marketCellNode = Box(tab, "MarketCell", {250, -450}, {160, 160});
    marketCellNode.AddImage("cell_glow");
    Label(marketCellNode, "Text", "Sell", {0, -95}, {160, 36}, 26);
    auto& marketCell = scene.Add<Vantor::MarketCell>(&marketCellNode);
    marketCell.grid = &grid;

    Node& airdrop = Button(tab, "AirdropButton", "button_green", {-120, -450}, {340, 110});
    Node& airdropLabel = Label(airdrop, "Label", "Airdrop 5/5", {0, 12}, {320, 50}, 36);
    airdropLabel.text->bold = true;
    Node& timer = Label(airdrop, "Timer", "", {0, -32}, {320, 36}, 24);
    // The button starts hidden and the loading circle lies in the same place, so the circle stands
    // there until the button is shown.
    airdrop.SetActive(false);
    Node& loading = Box(tab, "Loading", {-120, -450}, {90, 90}, "circle");
    Node& finger = Box(tab, "HintFinger", {0, 0}, {90, 90}, "finger");

    // The NFT layer's events go out from this scene too, and leaving from it brings the reminders.
    scene.Add<GameAnalytics::AnalyticsPipelineDriver>(&managers);
    scene.Add<Notifications::CustomNotifications>(&managers);
    // Both are added before their screens exist because GamePanel below takes pointers to them.
    // Their own parts are filled in at the end of this function.
    auto& progress = scene.Add<Vantor::MintLoadingProcess>(&managers);
    auto& newLevel = scene.Add<Vantor::NewNFTUnlocked>(&managers);
    auto& panel = scene.Add<Vantor::GamePanel>(&managers);
    panel.panel = &tab;
    panel.grid = &grid;
    panel.progress = &progress;
    panel.newLevel = &newLevel;
    panel.airdropButton = &airdrop;
    panel.airdropLabel = &airdropLabel;
    panel.timerLabel = &timer;
    panel.loading = &loading;
    panel.totalSupplyLabel = &totalSupply;
    panel.supplyLeftLabel = &supplyLeft;
    panel.burnedLabel = &burned;
    panel.projectIcon = &icon;
    panel.estimatedBalance = &estimated;
    panel.hintFinger = &finger;
    panel.mintingDelay = values.mintingDelay;
    panel.fallbackCollectionAddress = service.fallbackCollectionAddress;
    // Makes the node of a new token inside its cell. The image is added directly, so unlike a Box
    // it still takes touches, which an item that is dragged needs. Both badges start hidden. The
    // lambda captures nothing and can be called at any time after this function ends.
    panel.itemTemplate = [](Vantor::Cell& cell) -> Vantor::Item& {
        Node& n = cell.GetNode()->AddChild("Item");
        n.sizeDelta = {200, 200};
        n.AddImage("minion_0");
        Node& onSale = Box(n, "OnSale", {60, 60}, {70, 40}, "badge_3");
        Label(onSale, "Text", "SALE", {0, 0}, {70, 40}, 20);
        onSale.SetActive(false);
        Node& isNew = Box(n, "New", {-60, 60}, {70, 40}, "badge_1");
        Label(isNew, "Text", "NEW", {0, 0}, {70, 40}, 20);
        isNew.SetActive(false);
        auto& item = n.GetScene().Add<Vantor::Item>(&n);
        item.onSaleBadge = &onSale;
        item.newBadge = &isNew;
        return item;
    };
    // Takes the size of the cell it plays in and ignores touches, so the item under it can still
    // be reached while it is shown.
    panel.mergeEffectTemplate = [](Vantor::Cell& cell) -> Node& {
        Node& n = cell.GetNode()->AddChild("MergeEffect");
        n.sizeDelta = cell.GetNode()->sizeDelta;
        n.AddImage("fusion").raycastTarget = false;
        return n;
    };

    Node& unlocked = Screen(scene, "NewNFTUnlocked");
    Node& uw = *unlocked.Child("Window");
    newLevel.panel = &unlocked;
    newLevel.title = &Label(uw, "Title", "New NFT unlocked!", {0, 340}, {600, 70}, 44);
    newLevel.levelLabel = &Label(uw, "Level", "", {0, 260}, {400, 60}, 38);
    // Two glows around the same centre, 360 and 300 wide. The picture is added after them and so
    // lies on top.
    for (int i = 0; i < 2; ++i)
        newLevel.circles.push_back(&Box(uw, "Circle" + std::to_string(i), {0, 30}, {360.f - 60.f * i, 360.f - 60.f * i}, "glow"));
    newLevel.picture = &Box(uw, "Picture", {0, 30}, {240, 240}, "minion_1");
    newLevel.picture->AddAnimator();
    newLevel.supplyLabel = &Label(uw, "Supply", "", {0, -200}, {400, 50}, 32);
    newLevel.closeButton = &Button(uw, "Close", "button_green", {0, -330}, {300, 100}, "Claim", 38);

    // The steps read Approve, Mint, Complete.
    progress.parts = Steps(Screen(scene, "MintLoadingProcess"), "Approve", "Mint");
}

// The part of the project list that shows at once: from the list's top at 300 down to -300. Three
// rows take 3 * 150 + 2 * 16 = 482 and fit; four take 648 and have to scroll.
constexpr float kProjectsWindowHeight = 600;

// The board's project icon opens the list of the service's projects; a tap on one switches.
void BuildProjectSwitcher(engine::Scene& scene, Node& managers) {
    // The icon comes from BuildBoard, which must have run. Box switched off its touches, so they
    // are turned on again here, or a tap would never reach it. If the icon is not found, the
    // switcher gets a null openButton.
    Node* icon = scene.Find("Canvas/GamePanel/Header/ProjectIcon");
    if (icon && icon->image) icon->image->raycastTarget = true;
    Node& screen = Screen(scene, "ProjectSwitcher", {640, 900});
    Node& w = *screen.Child("Window");
    Label(w, "Title", "Projects", {0, 380}, {500, 70}, 44).text->bold = true;
    auto& switcher = scene.Add<Vantor::ProjectSwitcher>(&managers);
    switcher.panel = &screen;
    switcher.openButton = icon;
    switcher.closeButton = &Button(w, "Close", "icon_close", {270, 380}, {70, 70});
    switcher.loading = &Box(w, "Loading", {0, 0}, {100, 100}, "circle");
    // The circle and the empty-list label share the middle of the window, so both start hidden and
    // the switcher shows the one that applies.
    switcher.loading->SetActive(false);
    switcher.emptyLabel = &Label(w, "Empty", "No projects to play yet.", {0, 0}, {560, 60}, 30);
    switcher.emptyLabel->SetActive(false);
    // The list has no height of its own at first. With the pivot on its top edge the position
    // names that edge, so the list grows downwards from 300 as rows are added.
    Node& list = Box(w, "List", {0, 300}, {600, 0});
    list.pivot = {0.5f, 1};
    auto& layout = list.AddGridLayout();
    layout.cellSize = {580, 150};
    layout.spacing = {0, 16};
    layout.columnCount = 1;
    scene.Add<ScrollView>(&list).windowHeight = kProjectsWindowHeight;
    auto rowCounter = std::make_shared<int>(0);
    // The list is captured by reference: it is a node owned by the scene and not a local of this
    // function, so the reference holds as long as the node does. The shared counter keeps row
    // names unique over the life of the scene, even if earlier rows have been removed.
    switcher.rowTemplate = [&list, rowCounter](Vantor::ProjectSwitcher&) -> Vantor::ProjectRow& {
        Node& n = list.AddChild("Row" + std::to_string((*rowCounter)++));
        n.sizeDelta = {580, 150};
        n.AddImage("upgrade_row");
        n.AddButton();
        auto& row = n.GetScene().Add<Vantor::ProjectRow>(&n);
        row.picture = &Box(n, "Picture", {-210, 0}, {120, 120}, "project_icon");
        row.nameLabel = &Label(n, "Name", "", {30, 30}, {340, 44}, 30);
        row.supplyLabel = &Label(n, "Supply", "", {30, -25}, {340, 36}, 24);
        row.mark = &Box(n, "Current", {240, 0}, {60, 60}, "icon_check");
        row.mark->SetActive(false);
        return row;
    };
}

// Builds one screen with two windows: the one that sets a price and lists an item, and over it the
// one that cancels an existing order. BuildBoard must have run first, because the sell cell is
// linked here.
void BuildListing(engine::Scene& scene, Node& managers) {
    Node& screen = Screen(scene, "SendToMarket", {640, 980});
    Node& w = *screen.Child("Window");
    auto& s = scene.Add<Vantor::SendToMarket>(&managers);
    s.panel = &screen;
    // It hangs on the screen and not on the window, at 560, above the window's top edge at 490.
    // Being outside both windows, it stays in reach whichever of them is open.
    s.screenCloseButton = &Button(screen, "ScreenClose", "icon_close", {300, 560}, {80, 80});
    s.title = &Label(w, "Title", "", {0, 420}, {600, 60}, 38);
    s.picture = &Box(w, "Picture", {0, 250}, {220, 220}, "minion_0");
    s.description = &Label(w, "Description", "", {0, 100}, {600, 60}, 26);
    s.minPriceLabel = &Label(w, "MinPrice", "", {-160, 20}, {280, 40}, 24);
    s.minUsdLabel = &Label(w, "MinUsd", "", {-160, -20}, {280, 36}, 22);
    s.maxPriceLabel = &Label(w, "MaxPrice", "", {160, 20}, {280, 40}, 24);
    s.maxUsdLabel = &Label(w, "MaxUsd", "", {160, -20}, {280, 36}, 22);
    s.decreaseButton = &Button(w, "Decrease", "button_blue", {-220, -130}, {100, 100}, "-", 50);
    s.priceLabel = &Label(w, "Price", "", {0, -110}, {320, 50}, 36);
    s.priceUsdLabel = &Label(w, "PriceUsd", "", {0, -160}, {320, 40}, 26);
    s.increaseButton = &Button(w, "Increase", "button_blue", {220, -130}, {100, 100}, "+", 50);
    s.listButton = &Button(w, "List", "button_green", {120, -360}, {260, 100}, "List", 40);
    s.closeButton = &Button(w, "Close", "button_red", {-160, -360}, {220, 100}, "Close", 36);
    s.loading = &Box(w, "Loading", {0, -260}, {90, 90}, "circle");
    // A child of the listing window with the same size, added last, so when shown it covers the
    // listing controls completely. It starts hidden.
    Node& cancel = Box(w, "CancelWindow", {0, 0}, {640, 980}, "panel_window");
    s.cancelWindow = &cancel;
    s.cancelPicture = &Box(cancel, "Picture", {0, 250}, {220, 220}, "minion_0");
    s.cancelName = &Label(cancel, "Name", "", {0, 420}, {600, 60}, 38);
    s.cancelDescription = &Label(cancel, "Description", "", {0, 80}, {600, 60}, 26);
    Label(cancel, "Question", "This NFT is on sale. Cancel the order?", {0, 0}, {600, 50}, 28);
    s.cancelButton = &Button(cancel, "Cancel", "button_red", {120, -360}, {300, 100}, "Cancel order", 32);
    s.cancelCloseButton = &Button(cancel, "Close", "button_gray", {-190, -360}, {200, 100}, "Keep", 34);
    s.cancelLoading = &Box(cancel, "Loading", {0, -240}, {90, 90}, "circle");
    cancel.SetActive(false);
    // Links the two both ways: the sell cell can open the listing, and the listing knows the cell
    // that holds the item. Without a sell cell both links stay unset.
    auto* cell = scene.Get<Vantor::MarketCell>();
    s.marketCell = cell;
    if (cell) cell->sendToMarket = &s;
}

// These heights are tied to the layouts below. The market list starts at 350 and so ends at 350 -
// 760 = -410, above the cart button's top at -425. The cart list runs from 380 to -340, above the
// buy button's top at -350. Move a list or a button and the height must follow.
constexpr float kMarketWindowHeight = 760;
constexpr float kCartWindowHeight = 720;

void BuildMarket(engine::Scene& scene, Node& managers) {
    Node& tab = Tab(scene, "MarketPanel");
    // The play tab is the one the player sees first, so the market begins hidden.
    tab.SetActive(false);
    Node& header = Box(tab, "Header", {0, 500}, {680, 140}, "panel_dark");
    // Three lines left of the icon: the balance's dollar part needs the width of the header.
    Node& total = Label(header, "TotalSupply", "", {-180, 38}, {300, 38}, 24);
    Node& burned = Label(header, "BurnedSupply", "", {95, 38}, {230, 38}, 24);
    Node& value = Label(header, "Value", "", {-50, -30}, {540, 40}, 24);
    Node& icon = Box(header, "ProjectIcon", {285, -10}, {90, 90}, "project_icon");
    Node& filters = Box(tab, "Filters", {0, 390}, {680, 70});
    Node& list = Box(tab, "List", {0, -120}, {660, 1100});
    // With the pivot on the top edge the position below names that edge, so added rows extend the
    // list downwards and the first row stays in place. The window height above counts from this
    // same edge.
    list.pivot = {0.5f, 1};
    list.anchoredPosition = {0, 350};
    auto& rowsLayout = list.AddGridLayout();
    rowsLayout.cellSize = {640, 200};
    rowsLayout.spacing = {0, 20};
    rowsLayout.columnCount = 1;
    // The list grows with its rows; it scrolls under a window from its top to above the cart
    // button.
    scene.Add<ScrollView>(&list).windowHeight = kMarketWindowHeight;
    Node& loading = Box(tab, "Loading", {0, 0}, {100, 100}, "circle");
    Node& cartButton = Button(tab, "CartButton", "button_orange", {220, -470}, {240, 90}, "Cart", 34);
    Node& badge = Box(cartButton, "SelectionBadge", {110, 40}, {56, 56}, "badge_5");
    Node& count = Label(badge, "Count", "0", {0, 0}, {56, 56}, 28);

    auto& market = scene.Add<Vantor::MarketPanel>(&managers);
    market.panel = &tab;
    market.loading = &loading;
    market.listContent = &list;
    market.totalSupplyLabel = &total;
    market.burnedSupplyLabel = &burned;
    market.projectIcon = &icon;
    market.selectionBadge = &badge;
    market.selectionCount = &count;
    market.valueLabel = &value;
    market.cartButton = &cartButton;
    auto rowCounter = std::make_shared<int>(0);
    // The row as a whole is a button, so a tap anywhere on it reaches the MarketItem. Its check
    // mark starts hidden, as a new row is not selected.
    market.rowTemplate = [&list, rowCounter](Vantor::MarketPanel&) -> Vantor::MarketItem& {
        Node& n = list.AddChild("Row" + std::to_string((*rowCounter)++));
        n.sizeDelta = {640, 200};
        n.AddImage("upgrade_row");
        n.AddButton();
        auto& row = n.GetScene().Add<Vantor::MarketItem>(&n);
        row.picture = &Box(n, "Picture", {-240, 0}, {150, 150}, "minion_0");
        row.nameLabel = &Label(n, "Name", "", {40, 50}, {380, 44}, 30);
        row.projectLabel = &Label(n, "Project", "", {40, 0}, {380, 36}, 24);
        row.priceLabel = &Label(n, "Price", "", {40, -50}, {380, 40}, 26);
        row.mark = &Box(n, "Mark", {270, 50}, {60, 60}, "icon_check");
        row.mark->SetActive(false);
        return row;
    };
    // The index is also the level: 0 stands for all levels and 3 for "LVL3", so the order of the
    // names must not change. Buttons are 104 wide at steps of 114, from -285 to 285; "LVL3" stands
    // at -285 + 3 * 114 = 57. The first one begins with the active sprite.
    static const char* kFilterNames[] = {"All", "LVL1", "LVL2", "LVL3", "LVL4", "LVL5"};
    for (int i = 0; i < 6; ++i) {
        Node& b = Button(filters, kFilterNames[i], i == 0 ? "tab_filter_active" : "tab_filter",
                         {-285.f + 114.f * static_cast<float>(i), 0}, {104, 60}, kFilterNames[i], 24);
        // This component sits on the button's own node, since there is one for each filter. The
        // button knows the market and the market keeps a list of its buttons, so both links are
        // needed.
        auto& f = scene.Add<Vantor::LevelFilterButton>(&b);
        f.isAllLevels = i == 0;
        f.levelFilter = i;
        f.market = &market;
        market.filters.push_back(&f);
    }
}

// Builds the cart and what follows from it: the low-balance notice, the purchase screen and its
// progress steps. The cart does not use the Screen helper because its dimmer and its window are
// separate nodes, which lets the window slide while the dimmer stays. It must run after
// BuildMarket.
void BuildCart(engine::Scene& scene, Node& managers) {
    Node& screen = scene.Root().AddChild("Cart");
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    screen.panel = true;
    Node& backdrop = Box(screen, "Backdrop", {0, 0}, {0, 0});
    backdrop.anchorMin = {0, 0};  // the whole screen, whatever its shape
    backdrop.anchorMax = {1, 1};
    // The image is added here and not through Box, so it keeps taking touches and shields what
    // lies below.
    backdrop.AddImage("panel_backdrop");
    Node& sliding = Box(screen, "Sliding", {0, -140}, {700, 1000}, "panel_window");
    sliding.AddAnimator();
    auto& cart = scene.Add<Vantor::Cart>(&managers);
    cart.panel = &screen;
    cart.backdrop = &backdrop;
    cart.sliding = &sliding;
    cart.bulkBuyLabel = &Label(sliding, "BulkBuy", "Bulk buy (0)", {-100, 440}, {400, 60}, 40);
    cart.closeButton = &Button(sliding, "Close", "icon_close", {300, 440}, {70, 70});
    Node& list = Box(sliding, "List", {0, 380}, {660, 0});
    list.pivot = {0.5f, 1};
    auto& layout = list.AddGridLayout();
    layout.cellSize = {640, 180};
    layout.spacing = {0, 10};
    layout.columnCount = 1;
    // Many rows scroll under a window from the list's top to above the total.
    scene.Add<ScrollView>(&list).windowHeight = kCartWindowHeight;
    cart.listContent = &list;
    cart.totalLabel = &Label(sliding, "Total", "", {-100, -400}, {420, 50}, 30);
    cart.buyNowButton = &Button(sliding, "BuyNow", "button_green", {200, -400}, {240, 100}, "Buy now", 36);
    auto rowCounter = std::make_shared<int>(0);
    // Unlike a market row, a cart row is not a button itself; its Remove button is the part that
    // reacts to a tap.
    cart.rowTemplate = [&list, rowCounter](Vantor::Cart&) -> Vantor::BuyItem& {
        Node& n = list.AddChild("Row" + std::to_string((*rowCounter)++));
        n.sizeDelta = {640, 180};
        n.AddImage("upgrade_row");  // catches the drags that scroll the list
        auto& row = n.GetScene().Add<Vantor::BuyItem>(&n);
        row.picture = &Box(n, "Picture", {-240, 0}, {130, 130}, "minion_0");
        row.nameLabel = &Label(n, "Name", "", {20, 40}, {340, 40}, 28);
        row.projectLabel = &Label(n, "Project", "", {20, 0}, {340, 34}, 22);
        row.priceLabel = &Label(n, "Price", "", {20, -40}, {340, 36}, 24);
        row.removeButton = &Button(n, "Remove", "button_red", {260, 0}, {90, 90}, "x", 40);
        return row;
    };
    Node& notEnough = Screen(scene, "NotEnoughBalance", {560, 420});
    Label(*notEnough.Child("Window"), "Text", "Not enough ETH in your wallet.", {0, 60}, {520, 60}, 30);
    cart.notEnoughBalancePanel = &notEnough;
    cart.notEnoughBalanceOk = &Button(*notEnough.Child("Window"), "OK", "button_green", {0, -110}, {240, 90}, "OK", 36);
    // Built by hand, so it has to be hidden by hand as well; the other screens here get this from
    // the Screen helper.
    screen.SetActive(false);

    Node& purchaseScreen = Screen(scene, "Purchase", {600, 400});
    auto& purchase = scene.Add<Vantor::Purchase>(&managers);
    purchase.panel = &purchaseScreen;
    purchase.picture = &Box(*purchaseScreen.Child("Window"), "Picture", {-150, 0}, {200, 200}, "minion_0");
    purchase.countLabel = &Label(*purchaseScreen.Child("Window"), "Count", "0/0", {120, 0}, {240, 60}, 44);
    // The chain is cart to purchase to progress, and the purchase points back to the cart.
    // RegisterBackSteps follows the same chain to reach the progress screen's OK button.
    purchase.cart = &cart;
    cart.purchase = &purchase;
    Node& progressScreen = Screen(scene, "PurchaseLoadingProcess");
    auto& progress = scene.Add<Vantor::PurchaseLoadingProcess>(&managers);
    progress.parts = Steps(progressScreen, "Approve", "Purchase");
    purchase.progress = &progress;
    // The market was built before the cart existed, so its link is set from this side.
    if (auto* market = scene.Get<Vantor::MarketPanel>()) market->cart = &cart;
}

// The bar is anchored along the bottom edge with its pivot there, so it fills exactly the strip
// that Tab leaves free. Play starts with the active sprite because the play tab is the one shown
// at first.
void BuildNavigation(engine::Scene& scene, Node& managers) {
    Node& bar = scene.Root().AddChild("BottomNavigator");
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, kBarHeight};
    bar.AddImage("top_bar").raycastTarget = false;
    auto& nav = scene.Add<Vantor::BottomNavigator>(&managers);
    nav.backButton = &Button(bar, "Back", "button_gray", {-285, 0}, {140, 90}, "Back", 30);
    nav.marketButton = &Button(bar, "Market", "tab_Market", {-110, 0}, {180, 90}, "Market", 32);
    nav.playButton = &Button(bar, "Play", "tab_Play_active", {80, 0}, {180, 90}, "Play", 32);
    nav.settingsButton = &Button(bar, "Settings", "tab_Settings", {270, 0}, {180, 90}, "Settings", 30);
    nav.backScene = kGameScene;
}

// Builds the way in for a new player: the sign-in panel, wallet creation, the tutorial, then the
// two screens around the first token. The order of nodes matters, as a later screen lies over an
// earlier one.
void BuildOnboarding(engine::Scene& scene, Node& managers, const Vantor::BoardSettings& values) {
    Node& auth = Screen(scene, "AuthPanel", {640, 1000});
    Node& aw = *auth.Child("Window");
    Label(aw, "Title", "Your NFT wallet", {0, 400}, {600, 70}, 46).text->bold = true;
    auto& authPanel = scene.Add<Vantor::AuthPanel>(&managers);
    authPanel.panel = &auth;
    authPanel.defaultProjectNo = values.defaultProjectNo;
    authPanel.closeButton = &Button(aw, "Close", "icon_close", {270, 430}, {70, 70});
    authPanel.googleButton = &Button(aw, "Google", "button_blue", {0, 220}, {480, 100}, "Sign in with Google", 30);
    authPanel.appleButton = &Button(aw, "Apple", "button_gray", {0, 105}, {480, 100}, "Sign in with Apple", 30);
    Label(aw, "SignInNote", "Google and Apple sign-in are not in this edition yet.", {0, 25}, {580, 44}, 24);
    authPanel.guestButton = &Button(aw, "Guest", "button_green", {0, -80}, {480, 100}, "Continue as guest", 32);
    // A checkbox made from a button and a mark inside it; the mark sits within the button and
    // follows it.
    authPanel.privacyCheck = &Button(aw, "Privacy", "cell", {-240, -250}, {60, 60});
    authPanel.privacyMark = &Box(*authPanel.privacyCheck, "Mark", {0, 0}, {50, 50}, "icon_check");
    Label(aw, "PrivacyText", "I agree to the privacy policy", {40, -250}, {480, 50}, 26);

    Node& walletScreen = Screen(scene, "WalletCreationProcess");
    auto& wallet = scene.Add<Vantor::WalletCreationProcess>(&managers);
    wallet.parts = Steps(walletScreen, "Approve", "Registration");

    Node& tutorial = Screen(scene, "TutorialPanel", {640, 900});
    auto& tutorialPanel = scene.Add<Vantor::TutorialPanel>(&managers);
    tutorialPanel.panel = &tutorial;
    tutorialPanel.skipButton = &Button(*tutorial.Child("Window"), "Skip", "icon_close", {270, 380}, {70, 70});
    static const char* kSteps[] = {"Tap Airdrop to mint free NFTs: five every eight hours.",
                                   "Drag an NFT onto one of the same level to merge them into the next level.",
                                   "Drop an NFT on Sell to list it; buy other players' NFTs in the market."};
    // The steps are stacked in one place, each as large as the window, and TutorialPanel gets them
    // in order through its list. The first two have a "Next" button and the last has "GetStarted",
    // so a new step must go before the last one or the condition on i must change.
    for (int i = 0; i < 3; ++i) {
        Node& step = Box(*tutorial.Child("Window"), "Step" + std::to_string(i), {0, 0}, {640, 900});
        Label(step, "Text", kSteps[i], {0, 100}, {580, 200}, 32);
        if (i < 2)
            Button(step, "Next", "button_green", {0, -300}, {280, 100}, "Next", 38);
        else
            Button(step, "GetStarted", "button_green", {0, -300}, {320, 100}, "Get started", 38);
        tutorialPanel.steps.push_back(&step);
    }
    // Runs when wallet creation ends: sign-in is closed and the tutorial takes its place. The
    // captured references name components owned by the scene, not locals, so the callback stays
    // valid after this function returns.
    wallet.onDone = [&authPanel, &tutorialPanel] {
        authPanel.Hide();
        tutorialPanel.Show();
    };

    Node& presentation = Screen(scene, "WalletCreationPanel", {600, 500});
    auto& walletPanel = scene.Add<Vantor::WalletCreationPanel>(&managers);
    walletPanel.panel = &presentation;
    walletPanel.loadingText = &Label(*presentation.Child("Window"), "LoadingText", "", {0, 120}, {560, 60}, 32);
    walletPanel.mintMark = &Box(*presentation.Child("Window"), "MintMark", {-100, -40}, {80, 80}, "icon_check");
    walletPanel.completeMark = &Box(*presentation.Child("Window"), "CompleteMark", {100, -40}, {80, 80}, "icon_check");
    walletPanel.mintMark->SetActive(false);
    walletPanel.completeMark->SetActive(false);

    Node& welcomeScreen = Screen(scene, "Welcome", {600, 700});
    Node& ww = *welcomeScreen.Child("Window");
    auto& welcome = scene.Add<Vantor::Welcome>(&managers);
    welcome.panel = &welcomeScreen;
    Node& intro = Label(ww, "Intro", "Your wallet is ready. Claim your first NFT!", {0, 200}, {560, 100}, 32);
    welcome.claimButton = &Button(ww, "Claim", "button_green", {0, -200}, {280, 100}, "Claim", 40);
    // Both make room for what follows the tap: the intro (150 to 250) overlaps the animation (0 to
    // 200), and the button (-250 to -150) overlaps the two marks (-200 to -120).
    welcome.hideOnClaim = {&intro, welcome.claimButton};
    welcome.animation = &Box(ww, "Animation", {0, 100}, {200, 200}, "minion_0");
    welcome.animation->SetActive(false);
    welcome.loadingText = &Label(ww, "LoadingText", "", {0, -60}, {560, 60}, 32);
    welcome.mintMark = &Box(ww, "MintMark", {-100, -160}, {80, 80}, "icon_check");
    welcome.completeMark = &Box(ww, "CompleteMark", {100, -160}, {80, 80}, "icon_check");
    welcome.mintMark->SetActive(false);
    welcome.completeMark->SetActive(false);
}

// What the back key does on each screen, topmost first; anything else goes back to the classic
// game.
void RegisterBackSteps(engine::Scene& scene) {
    // Each step holds a screen's node, an optional test for a screen that is still busy and an
    // optional action. The order of the list is the order of priority, so a screen that can lie
    // over another must be added before it. The stored actions copy their pointers; the find
    // helper refers to the scene but is used just within this function.
    auto* nav = scene.Get<Vantor::BottomNavigator>();
    if (!nav) return;
    auto find = [&scene](const char* path) { return scene.Find(path); };
    auto leave = [nav] { nav->OnClick_Back(); };
    auto shown = [](engine::Node* n) { return n && n->ActiveInHierarchy(); };
    std::vector<Vantor::BottomNavigator::BackStep>& steps = nav->backSteps;
    if (auto* error = scene.Get<Vantor::ErrorPanel>()) steps.push_back({find("Canvas/ErrorPanel"), {}, [error] { error->Hide(); }});
    // Neither screen can be dismissed by the player, so back leaves for the classic game, the same
    // as the bar's Back button.
    steps.push_back({find("Canvas/OfflinePanel"), {}, leave});
    steps.push_back({find("Canvas/LoadingPanel"), {}, leave});
    // The screens that open from the cart are added here, well before the cart itself further
    // down. In the opposite order, back would close the cart beneath a notice or a running
    // purchase.
    if (auto* cart = scene.Get<Vantor::Cart>()) {
        steps.push_back({find("Canvas/NotEnoughBalance"), {}, [cart] { cart->OnClick_HideNotEnoughBalancePanel(); }});
        // Null if either link of the chain is unset. The busy test then answers true, which keeps
        // the action from being reached with a null pointer.
        Vantor::PurchaseLoadingProcess* progress = cart->purchase ? cart->purchase->progress : nullptr;
        // The purchase waits for its trades; once they are done, back is its OK.
        steps.push_back({find("Canvas/PurchaseLoadingProcess"),
                         [progress, shown] { return !progress || !shown(progress->parts.okButton); },
                         [progress] { progress->OnClick_OK(); }});
        steps.push_back({find("Canvas/Purchase"), {}, {}});
    }
    steps.push_back({find("Canvas/MintLoadingProcess"), {}, {}});
    if (auto* level = scene.Get<Vantor::NewNFTUnlocked>()) steps.push_back({level->panel, {}, [level] { level->Close(); }});
    // Busy while either of the two loading circles is shown, so the screen is not closed in the
    // middle of listing an item or cancelling an order.
    if (auto* sell = scene.Get<Vantor::SendToMarket>())
        steps.push_back({sell->panel,
                         [sell, shown] { return shown(sell->loading) || shown(sell->cancelLoading); },
                         [sell] { sell->Hide(); }});
    if (auto* cart = scene.Get<Vantor::Cart>()) steps.push_back({cart->panel, {}, [cart] { cart->Hide(); }});
    if (auto* switcher = scene.Get<Vantor::ProjectSwitcher>())
        steps.push_back({switcher->panel, {}, [switcher] { switcher->Close(); }});
    steps.push_back({find("Canvas/WalletCreationProcess"), {}, {}});
    steps.push_back({find("Canvas/WalletCreationPanel"), {}, {}});
    // Back on the tutorial does the same as its last button, at whatever step the player is.
    if (auto* tutorial = scene.Get<Vantor::TutorialPanel>())
        steps.push_back({tutorial->panel, {}, [tutorial] { tutorial->OnClick_GetStarted(); }});
}

}  // namespace

void PointAtService(Vantor::ServiceSettings& settings, const std::string& serviceUrl) {
    settings.PointAt(serviceUrl);
}

// Gives usable settings in every case: the file's, or default ones with an error in the log, so a
// damaged file does not stop the scene from being built. An empty assets folder skips the read and
// takes the same fallback, with nothing between the brackets of the message.
Vantor::ServiceSettings NftServiceSettings(engine::Scene& scene) {
    const std::string& assets = scene.Services().assetsDir;
    std::string error;
    std::optional<Vantor::ServiceSettings> settings;
    if (!assets.empty()) settings = Vantor::ServiceSettings::LoadFile(assets + "/nft-service.json", &error);
    if (!settings) {
        scene.GetLog().Error("NFT layer: cannot read " + assets + "/nft-service.json (" + error +
                             "); the layer has no service until the file is mended");
        settings = Vantor::ServiceSettings{};
    }
    // Comes after the load and applies to file and default settings alike, so the host's service
    // address is not overwritten by the file's.
    PointAtService(*settings, scene.Services().serviceUrl);
    return *settings;
}

// Puts the scene together from back to front: the background first, then the tabs and screens, and
// the loading, offline and error screens last so that they cover the rest. The settings are read
// before the builders that need them.
void BuildNftScene(engine::Scene& scene) {
    Node& background = scene.Root().AddChild("Background");
    background.anchorMin = {0, 0};
    background.anchorMax = {1, 1};
    background.sizeDelta = {0, 0};
    background.AddImage("game_background").raycastTarget = false;

    const Vantor::BoardSettings values = Vantor::BoardSettings::Load(scene.Services().assetsDir, scene.GetLog());
    const Vantor::ServiceSettings service = NftServiceSettings(scene);

    Node& managers = scene.Root().AddChild("Managers");
    managers.sizeDelta = {0, 0};
    scene.Add<SoundManager>(&managers);
    scene.Add<PlayerOptions>(&managers);  // the player's text size, palette and motion here too
    scene.Add<Vantor::UserManager>(&managers);
    // These take the service settings instead of a node, so the settings must be loaded by now.
    scene.Add<Vantor::BLOCKCHAIN>(service);
    scene.Add<Vantor::ImagesCache>(&managers);
    scene.Add<Vantor::NetTime>(service.timeUrl, service.timeRequestTimeoutSeconds);
    scene.Add<Vantor::ETHtoUSD>(service.priceUrl, service.requestTimeoutSeconds);
    scene.Add<Vantor::MergeBot>(&managers);

    // The switcher looks for the project icon of the board, the listing for its sell cell and the
    // cart for the market panel. Their lookups accept a null result, so a changed order would not
    // fail here but leave links unset.
    BuildBoard(scene, managers, values, service);
    BuildProjectSwitcher(scene, managers);
    BuildListing(scene, managers);
    BuildMarket(scene, managers);
    BuildCart(scene, managers);
    BuildNavigation(scene, managers);
    BuildOnboarding(scene, managers, values);
    // The rewarded videos of the layer's rewards (and their simulated video screen).
    BuildAds(scene, managers);
    Vantor::BuildNftLayerScreens(scene, managers);

    // Loading, offline and error are added in this order, so the error lies on top.
    // RegisterBackSteps lists the three in reverse, so that back reaches the topmost first.
    Node& loading = Screen(scene, "LoadingPanel", {600, 200});
    auto& loadingPanel = scene.Add<Vantor::LoadingPanel>(&managers);
    loadingPanel.panel = &loading;
    loadingPanel.loadingTime = values.loadingTime;
    loadingPanel.bar = &Box(*loading.Child("Window"), "Bar", {0, 0}, {520, 40}, "bar_green");

    Node& offline = Screen(scene, "OfflinePanel", {600, 420});
    // Two lines as two labels: a label draws one line.
    Label(*offline.Child("Window"), "Text", "No internet connection.", {0, 100}, {560, 50}, 32);
    Label(*offline.Child("Window"), "Waiting", "Waiting for the network...", {0, 40}, {560, 50}, 30);
    Node& offlineBack = Button(*offline.Child("Window"), "Back", "button_gray", {0, -130}, {340, 90}, "Back to the game", 30);
    scene.Add<Vantor::CheckOnlinePanel>(&managers).panel = &offline;
    // The button calls the same method as the bar's Back, which the offline screen covers.
    if (auto* nav = scene.Get<Vantor::BottomNavigator>()) {
        offlineBack.button->AddListener([nav] { nav->OnClick_Back(); });
    }

    Node& error = Screen(scene, "ErrorPanel", {600, 460});
    Node& errorWindow = *error.Child("Window");
    Label(errorWindow, "Description", "", {0, 60}, {560, 220}, 26);
    Button(errorWindow, "OK", "button_green", {0, -150}, {240, 90}, "OK", 36);
    // The panel's own children: the description and the button sit in its window.
    Node& description = *errorWindow.Child("Description");
    // Both were laid out inside the window and now move up to be its siblings, where they lie over
    // it. From here on they must be looked up under the screen, no longer under "Window". The move
    // comes before ErrorPanel is added, and that component sits on the screen node itself and not
    // on the managers.
    description.SetParent(error, true);
    errorWindow.Child("OK")->SetParent(error, true);
    scene.Add<Vantor::ErrorPanel>(&error);

    // Must follow the last builder: a screen that does not exist yet would be registered as null
    // or skipped. The layer's own steps are appended after these.
    RegisterBackSteps(scene);
    Vantor::RegisterNftLayerBackSteps(scene);

    // The tabs side by side, then the bar over them and under every screen.
    Node* market = scene.Find("Canvas/MarketPanel");
    Node* settingsTab = scene.Find("Canvas/SettingsPanel");
    // The settings tab is made after many screens and would lie over them, so it moves to just
    // behind the market. With the market at index 7, settings goes to 8 and the bar to 9. The bar
    // moves last because its place is counted from the settings tab; without that tab it follows
    // the market directly.
    if (market && settingsTab) settingsTab->SetSiblingIndex(market->SiblingIndex() + 1);
    if (Node* bar = scene.Find("Canvas/BottomNavigator"); bar && market)
        bar->SetSiblingIndex((settingsTab ? settingsTab : market)->SiblingIndex() + 1);
}

}  // namespace scenes
