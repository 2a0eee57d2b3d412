/*
 * Builds the shop's button, panel, scrolling list and video success panel, and registers them as a
 * feature module together with developer actions and a dump. Build sets up the components and the
 * prices, but creates no rows: it gives the shop a function that makes one, and the shop calls it
 * as levels are discovered. Button presses go to the shop, the row or the video offer through
 * captured references. The developer actions use the same handlers, with checks in front that turn
 * a refusal into a readable error.
 */
#include "progression/shop/ShopModule.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/Tuning.hpp"
#include "progression/OwedBoxes.hpp"
#include "progression/shop/Shop.hpp"
#include "ui/ScrollView.hpp"

namespace MinionShop {

using namespace feature::parts;
using feature::DevAction;
using feature::DevError;

namespace {

constexpr float kRowWidth = 600, kRowHeight = 130, kRowGap = 12;
// The list starts at y = 330 and reaches down 720 to y = -390. A row and its gap take 142, so five
// rows fit without scrolling (5 x 130 + 4 x 12 = 698).
constexpr float kListTop = 330, kListWindow = 720;
constexpr const char* kOwedKey = "ShopVideoOwedMinion";

// Base prices of levels 1 to 24: about three minutes of the level's own production each.
constexpr double kBuiltInPrices[] = {1000, 3200, 10000, 33000, 110000, 340000, 1.1e6, 3.5e6, 1.1e7, 3.5e7, 5.7e7,
                                     1.8e8, 5.8e8, 1.9e9, 6e9, 1.9e10, 6.1e10, 1.9e11, 6.2e11, 2e12, 6.4e12,
                                     2e13, 6.5e13, 2.1e14};

// Makes one row in the locked state, matching MinionItem's default of Locked = true; the level,
// count and texts are filled in later by the shop. The reference returned by scene.Add is captured
// by the row's buttons, so the component must stay alive as long as they do.
MinionItem& MakeRow(engine::Scene& scene, engine::Node& list, int position) {
    engine::Node& node = list.AddChild("Row" + std::to_string(position));
    node.sizeDelta = {kRowWidth, kRowHeight};
    // The background is no raycast target, so it does not catch presses meant for what lies around
    // or behind it.
    node.AddImage("upgrade_row").raycastTarget = false;
    node.AddAnimator();
    auto& row = scene.Add<MinionItem>(&node);
    row.MinionImage = &Picture(node, "MinionImage", "icon_lock", {100, 100}, {-240, 0});
    row.MinionNameText = &Label(node, "Name", "", 26, {220, 40}, {-75, 24});
    row.MinionNameText->text->align = engine::TextAlign::Left;
    row.ProduceCoinsText = &Label(node, "Produce", "", 22, {220, 34}, {-75, -26});
    row.ProduceCoinsText->text->align = engine::TextAlign::Left;
    // The free-weapon offer sits between the texts and the buy button; its note says when no
    // video is ready, under its caption.
    row.WatchBtnGO = &Button(node, "WatchButton", kVideoGraySprite, {124, 90}, {92, 0}, [&row] { row.OnClick_WatchVideo(); });
    Label(*row.WatchBtnGO, "Text", Term(scene, "FREE"), 24, {72, 30}, {20, 14});
    RegisterVideoButton(scene, *row.WatchBtnGO);
    // Stays hidden until the video offer picks this row.
    row.WatchBtnGO->SetActive(false);
    row.BuyBtnGO = &Button(node, "BuyButton", "button_green", {130, 84}, {230, 0}, [&row] { row.OnClick_Buy(); });
    Picture(*row.BuyBtnGO, "Coin", "icon_coin", {32, 32}, {-44, 0});
    row.PriceText = &Label(*row.BuyBtnGO, "Price", "", 24, {84, 40}, {14, 0});
    // The buy button and the locked picture have the same size and place, so just one of them may
    // be visible; Unlock and ShowLocked swap them.
    row.BuyBtnGO->SetActive(false);
    row.LockedBtnGO = &Picture(node, "LockedButton", "button_gray", {130, 84}, {230, 0});
    Picture(*row.LockedBtnGO, "Lock", "icon_lock", {50, 50}, {0, 0});
    return row;
}

// The shop, the video offer and the owed boxes share one holder node. That matters: the offer
// looks for OwedBoxes on its own node, and Dump looks for it on the shop's. In the simple
// version's scene nothing is added.
void Build(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    // The simple version's reduced screen has its three upgrade buttons where these would go.
    if (scene.Name() == SimpleVersion::kSceneName) return;
    engine::Node& holder = managers.AddChild("Shop");
    holder.sizeDelta = {0, 0};
    auto& shop = scene.Add<Shop>(&holder);
    auto& offer = scene.Add<WatchToGetMinionFromShop>(&holder);
    auto& owed = scene.Add<OwedBoxes>(&holder);
    owed.key = kOwedKey;

    // The tuning may make the list shorter or longer than the built-in one. Its length also
    // decides where production-based prices begin: with 24 entries, level 25 is the first one
    // priced that way.
    const std::size_t listed = tuning.ListSize("shop.Prices", std::size(kBuiltInPrices));
    for (std::size_t i = 0; i < listed; ++i) {
        // Entries past the built-in list have no price to fall back on and use 0 unless the tuning
        // gives one.
        const double fallback = i < std::size(kBuiltInPrices) ? kBuiltInPrices[i] : 0;
        shop.Prices.push_back(tuning.Number("shop.Prices." + std::to_string(i), fallback, 0, 1e300));
    }
    shop.priceProductionSeconds = tuning.Number("shop.PriceProductionSeconds", 180, 1, 1e9);

    // The entry point on the main screen, right of the upgrades button and clear of where the
    // gem storm's gems fall (x within +-225), so a gem missed at the bottom never opens the shop.
    engine::Node& open = Button(scene.Root(), "ShopButton", "button_purple", {130, 100}, {293, -540},
                                [&shop] { shop.OnClick_Shop(); });
    Picture(open, "Icon", "icon_cart", {50, 50}, {0, 14});
    Label(open, "Text", Term(scene, "SHOP"), 24, {110, 32}, {0, -28}).text->bold = true;
    shop.Exclamation = &Picture(open, "Exclamation", "notification", {36, 36}, {50, 40});
    // Hidden until the shop's refresh finds an affordable row and an empty cell.
    shop.Exclamation->SetActive(false);
    shop.OpenButton = &open;

    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "ShopPanel", {660, 1100}, window);
    // The shop treats the outer panel as its open state: IsShown looks at this node, and closing
    // hides it.
    shop.ShopHUD = &panel;
    Label(*window, "Title", Term(scene, "SHOP"), 52, {400, 70}, {0, 490});
    shop.FullIndicator = &Label(*window, "BoardFull", Term(scene, "THE BOARD IS FULL"), 28, {560, 40}, {0, 420});
    shop.FullIndicator->text->color = {1.f, 0.55f, 0.5f, 1};
    shop.FullIndicator->SetActive(false);
    Label(*window, "Hint", Term(scene, "A bought weapon drops in a box"), 24, {560, 34}, {0, 380});

    engine::Node& list = window->AddChild("List");
    list.anchoredPosition = {0, kListTop};
    // The pivot is at the middle of the top edge, so kListTop is where the first row begins and
    // the list extends downwards from there.
    list.pivot = {0.5f, 1};
    list.sizeDelta = {kRowWidth, kListWindow};
    auto& layout = list.AddGridLayout();
    layout.cellSize = {kRowWidth, kRowHeight};
    layout.spacing = {0, kRowGap};
    // A single column turns the grid into a plain list. Rows appear in the order they were added,
    // which is the shop's row order.
    layout.columnCount = 1;
    auto& scroll = scene.Add<ScrollView>(&list);
    scroll.windowHeight = kListWindow;
    shop.ScrollRect = &scroll;
    shop.ContentTransform = &list;
    // Called long after Build has returned. The captures refer to the scene and to the list node
    // itself, not to Build's own variables, so they hold for as long as those two exist.
    shop.rowTemplate = [&scene, &list](Shop&, int position) -> MinionItem& { return MakeRow(scene, list, position); };
    Button(*window, "BackButton", "button_close_small", {70, 70}, {285, 505}, [&shop] { shop.OnClick_Back(); });

    // The free minion a video gave.
    engine::Node* successWindow = nullptr;
    engine::Node& success = Panel(scene, "ShopVideoSuccess", {600, 560}, successWindow);
    offer.SuccessPanel = &success;
    offer.TitleAnimator = &Label(*successWindow, "Title", Term(scene, "FREE WEAPON!"), 44, {500, 60}, {0, 210});
    // The title and the picture get animators because the video callback triggers "Start" on both.
    offer.TitleAnimator->AddAnimator();
    offer.MinionImage = &Picture(*successWindow, "MinionImage", "minion_0", {220, 220}, {0, 40});
    offer.MinionImage->AddAnimator();
    offer.DescriptionText = &Label(*successWindow, "Description", "", 28, {540, 80}, {0, -120});
    Button(*successWindow, "OkButton", "button_ok", {220, 80}, {0, -210}, [&offer] { offer.OnClick_CloseSuccess(); },
           Term(scene, "NICE"), 30);
}

Shop& RequireShop(engine::Scene& s) { return feature::Require<Shop>(s, "the minion shop (Shop)"); }

// Finds the row named by the "row" argument. The rows are set up first, so a level discovered just
// before the action already counts. A row that exists but is hidden is treated as missing, while
// the next locked row is returned, which is why shop_buy tests Locked itself.
MinionItem& RequireRow(engine::Scene& s, const nlohmann::json& a) {
    Shop& shop = RequireShop(s);
    const int row = feature::RequireInt(a, "row", 0, 1000);
    shop.SetupItems();
    MinionItem* item = shop.Row(row);
    if (!item || !item->GetNode()->ActiveSelf())
        throw DevError("the shop has no row " + std::to_string(row) + " yet (" + std::to_string(shop.UnlockedRows()) +
                       " open; row r opens once level r + 6 is discovered)");
    return *item;
}

// Each action looks its component up when it runs and holds nothing from the time of registration.
void AddDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"open_shop", "opens the minion shop as its button does",
                       [](engine::Scene& s, const nlohmann::json&) { RequireShop(s).OnClick_Shop(); }});
    actions.push_back({"close_shop", "closes the minion shop as its back button does (after 0.5 s)",
                       [](engine::Scene& s, const nlohmann::json&) { RequireShop(s).OnClick_Back(); }});
    actions.push_back({"shop_buy", "row: taps the buy button of that shop row (refused while the row is locked)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           MinionItem& row = RequireRow(s, a);
                           if (row.Locked) throw DevError("shop row " + std::to_string(a["row"].get<int>()) + " is locked");
                           // The result is not looked at: with a full board or too few coins the
                           // action ends without an error and without a purchase.
                           row.OnClick_Buy();
                       }});
    actions.push_back({"shop_watch", "row: taps the free-weapon video button of that shop row (refused while it is hidden)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           MinionItem& row = RequireRow(s, a);
                           // Looks at the button's own state, which is set when the shop opens,
                           // after a purchase, and on a discovery or a finished video while the
                           // shop is open.
                           if (!row.WatchShown())
                               throw DevError("shop row " + std::to_string(a["row"].get<int>()) +
                                              " offers no video now (open the shop first; the offer needs level "
                                              "index 5 and an empty cell)");
                           row.OnClick_WatchVideo();
                       }});
    actions.push_back({"shop_close_success", "closes the free-weapon panel of the shop's video",
                       [](engine::Scene& s, const nlohmann::json&) {
                           feature::Require<WatchToGetMinionFromShop>(s, "the shop's video offer").OnClick_CloseSuccess();
                       }});
}

// Writes no "shop" key when the scene has no shop. Without a GameManager the coins count as 0.
void Dump(engine::Scene& scene, nlohmann::json& out) {
    auto* shop = scene.Get<Shop>();
    if (!shop) return;
    auto* gm = scene.Get<GameManager>();
    const double coins = gm ? gm->TotalCoins : 0;
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t i = 0; i < shop->MinionItemsLst.size(); ++i) {
        const MinionItem& row = *shop->MinionItemsLst[i];
        // Hidden rows are left out, so "row" carries the shop position and should be used instead
        // of the place in the array.
        if (!row.GetNode()->ActiveSelf()) continue;
        rows.push_back({{"row", i}, {"level", row.Index}, {"locked", row.Locked}, {"price", row.price},
                        {"bought", row.HowManyBought}, {"affordable", row.Affordable(coins)},
                        {"watchOffer", row.WatchShown()}});
    }
    nlohmann::json owed = nlohmann::json::array();
    // The boxes are read from the shop's own node, since the daily reward keeps an OwedBoxes of
    // its own in the same scene.
    if (auto* boxes = shop->GetNode()->GetComponent<OwedBoxes>())
        for (int level : boxes->Owed()) owed.push_back(level);
    auto* offer = scene.Get<WatchToGetMinionFromShop>();
    out["shop"] = {{"buttonShown", shop->OpenButton && shop->OpenButton->ActiveInHierarchy()},
                   {"open", shop->IsShown()},
                   {"rows", std::move(rows)},
                   {"owedBoxes", std::move(owed)},
                   {"successShown", offer && offer->SuccessPanel && offer->SuccessPanel->ActiveInHierarchy()}};
}

}  // namespace

feature::Module ShopModule() { return {"shop", Build, AddDevActions, Dump}; }

}  // namespace MinionShop
