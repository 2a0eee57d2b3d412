/*
 * Sells a token by drag and drop: an item dropped on MarketCell is held there while SendToMarket
 * shows either the listing controls or, for a token already on sale, the cancel window. Orders go
 * out through BLOCKCHAIN, and the answers come back in callbacks that first check that the screen
 * still exists. An accepted order or cancel is written to the screen's own record, the item and
 * the board's loaded list, and then the screen closes. Closing goes through Hide, which sends the
 * held item back to its board cell, so the records have to be changed before it runs.
 */
#include "nft/SendToMarket.hpp"

#include <algorithm>
#include <cstdlib>

#include "analytics/GameAnalytics.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/Cell.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/GamePanel.hpp"
#include "nft/Grid.hpp"
#include "nft/Item.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

namespace {

// The prices are single-precision amounts: a player reads their shortest form.
std::string Eth(double value) { return FormatSingle(static_cast<float>(value), 10); }

// The token's record everywhere the board keeps it: the item and the loaded list.
template <typename Fn>
void UpdateRecord(GamePanel* board, Item* item, const std::string& tokenId, Fn&& change) {
    // The screen may outlive the item or run without a board, so either one may be null. The
    // change runs once for each record that matches, so it must not depend on running a single
    // time.
    if (item) change(item->asset);
    if (!board) return;
    for (Asset& a : board->loadedAssets)
        if (a.token_id == tokenId) change(a);
}

}  // namespace

// Looks the item up by node id on each call instead of keeping a pointer, so an item destroyed
// while it is held gives null and not a dangling pointer. Id 0 stands for nothing held.
Item* MarketCell::HeldItem() const {
    engine::Node* node = _item ? GetScene().FindNode(_item) : nullptr;
    return node && !node->IsBeingDestroyed() ? node->GetComponent<Item>() : nullptr;
}

Cell* MarketCell::ParentCell() const {
    engine::Node* node = _parentCell ? GetScene().FindNode(_parentCell) : nullptr;
    return node && !node->IsBeingDestroyed() ? node->GetComponent<Cell>() : nullptr;
}

void MarketCell::OnDrop(engine::PointerEventData&) {
    if (Item* item = grid ? grid->ItemBeingDragged() : nullptr) Hold(*item);
}

// Takes one item at a time: a second drop, or an item without a board cell, changes nothing. The
// home cell's id is stored before the item moves under this node, because BackItemToParentCell
// needs it for the way back.
void MarketCell::Hold(Item& held) {
    Item* item = &held;
    if (!IsEmpty) return;
    Cell* home = item->GetCell();
    if (!home) return;
    IsEmpty = false;
    _item = item->GetNode()->Id();
    _parentCell = home->GetNode()->Id();
    item->GetNode()->SetParent(*GetNode(), false);
    item->GetNode()->anchoredPosition = {0, 0};
    if (sendToMarket) sendToMarket->Show(item->asset);
}

// Undoes Hold. Both lookups come before the ids are cleared, since they read those ids. The cell
// is marked empty even when the item or its home is gone, otherwise it would refuse the next drop.
// With nothing held the call only resets the fields, so Hide may call it at any time.
void MarketCell::BackItemToParentCell() {
    Item* item = HeldItem();
    Cell* cell = ParentCell();
    IsEmpty = true;
    _item = 0;
    _parentCell = 0;
    if (!item || !cell) return;
    item->RestIn(*cell);
    cell->ShowLevel(item->Level());
    if (item->OnSale())
        item->ListToMarket();
    else
        item->CancelOrder();
}

// 18 decimals reach down to the smallest unit of ETH, 10^-18, so small prices of a few cents keep
// their digits.
std::string SendToMarket::PriceText(double eth) { return FormatOptionalDecimals(eth, 18); }

void SendToMarket::Awake() {
    OnClick(screenCloseButton, [this] { Hide(); });
    OnClick(closeButton, [this] { Hide(); });
    OnClick(cancelCloseButton, [this] { Hide(); });
    OnClick(increaseButton, [this] { OnClick_IncreasePrice(); });
    OnClick(decreaseButton, [this] { OnClick_DecreasePrice(); });
    OnClick(listButton, [this] { OnClick_List(); });
    OnClick(cancelButton, [this] { OnCLick_CancelOrder(); });
}

bool SendToMarket::IsOpen() const { return IsShown(panel); }

void SendToMarket::Show(const Asset& a) {
    asset = a;
    SetShown(panel, true);
    // Sprites count from 0 and levels from 1: level 3 shows "minion_2", and level 0 or below falls
    // back to "minion_0".
    const std::string sprite = "minion_" + std::to_string(a.metadata.level > 0 ? a.metadata.level - 1 : 0);
    SetSprite(picture, sprite);
    SetSprite(cancelPicture, sprite);
    const std::string url = a.image_url.empty() ? a.metadata.image_url : a.image_url;
    ShowPictureOf(*this, picture, url);
    ShowPictureOf(*this, cancelPicture, url);
    SetShown(screenCloseButton, false);
    SetShown(loading, false);
    SetShown(cancelLoading, false);
    // A token on sale gets only the cancel window; the return keeps the price controls and the
    // wait for a rate out of it.
    if (asset.market_status == "active") {
        SetShown(cancelWindow, true);
        SetText(cancelName, asset.name);
        SetText(cancelDescription, asset.description);
        SetShown(cancelCloseButton, true);
        SetShown(cancelButton, true);
        return;
    }
    SetShown(cancelWindow, false);
    SetText(title, asset.name);
    SetText(description, asset.description);
    ShowPrices();
}

// Sets the price range from the current rate, or hides the price controls and tries again later.
// Show calls it first, then its own timer does until a rate is there.
void SendToMarket::ShowPrices() {
    auto* prices = Get<ETHtoUSD>();
    if (!prices || !prices->usdCost) {
        // No rate yet: no price can be offered. Ask for it and look again shortly.
        _waitingForRate = true;
        if (prices) prices->NiceFormatETH(1);
        for (engine::Node* n : {decreaseButton, increaseButton, listButton}) SetShown(n, false);
        SetShown(loading, true);
        SetShown(closeButton, true);
        // The weak pointer expires together with this component, so a late timer or service answer
        // can tell that `this` is gone before touching it.
        std::weak_ptr<int> life = _life;
        // Each try without a rate arms the next one. The chain ends when the screen is closed, a
        // token on sale is shown, or a rate was found. That last check also stops a timer left
        // from an earlier Show from resetting a price the player has already changed.
        Invoke(kRateRetrySeconds, [this, life] {
            if (!life.expired() && IsOpen() && _waitingForRate && asset.market_status != "active") ShowPrices();
        });
        return;
    }
    _waitingForRate = false;
    SetShown(loading, false);
    // The rate is the ETH worth one dollar, so c is one cent. At 2000 dollars per ETH, r is 0.0005
    // and c is 0.000005: the price starts at 0.000025 (5 cents), between 0.00001 (2 cents) and
    // 0.05 (100 dollars).
    const float r = prices->usdCost->ETH;
    const float c = r / 100.f;
    price = static_cast<double>(5.f * c);
    minPrice = static_cast<double>(2.f * c);
    maxPrice = static_cast<double>(r * 100.f);
    SetText(minPriceLabel, Eth(minPrice));
    SetText(maxPriceLabel, Eth(maxPrice));
    for (engine::Node* n : {closeButton, decreaseButton, increaseButton, listButton}) SetShown(n, true);
    RefreshPrices();
    SetShown(increaseButton, true);
    SetShown(decreaseButton, true);
}

// Updates the labels only; which buttons show is decided by the callers.
void SendToMarket::RefreshPrices() {
    auto* prices = Get<ETHtoUSD>();
    SetText(priceLabel, Eth(price));
    SetText(minUsdLabel, prices ? prices->NiceFormatUSD(minPrice) : "");
    SetText(maxUsdLabel, prices ? prices->NiceFormatUSD(maxPrice) : "");
    SetText(priceUsdLabel, prices ? prices->NiceFormatUSD(price) : "");
}

// Raises the price by 5% and keeps it under the maximum by hiding the button once another step
// would reach it. With a maximum of 100 dollars, 95 still allows a step (99.75), but 96 does not
// (100.80).
void SendToMarket::OnClick_IncreasePrice() {
    price *= 1.0 + static_cast<double>(kPriceStep);
    RefreshPrices();
    SetShown(increaseButton, price + price * 0.05 < maxPrice);
    SetShown(decreaseButton, minPrice < price - price * 0.05);
}

void SendToMarket::OnClick_DecreasePrice() {
    price *= 1.0 - static_cast<double>(kPriceStep);
    RefreshPrices();
    SetShown(increaseButton, price + price * 0.05 < maxPrice);
    SetShown(decreaseButton, minPrice < price - price * 0.05);
}

void SendToMarket::OnClick_List() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client || !users || !users->userData) return;
    // With the buttons hidden, the player can neither send a second order nor close the screen
    // while this one is under way.
    for (engine::Node* n : {closeButton, decreaseButton, increaseButton, listButton}) SetShown(n, false);
    SetShown(loading, true);
    std::weak_ptr<int> life = _life;
    client->CreateOrder(
        users->userData->user_token, asset.token_id, PriceText(price),
        [this, life](const CreateOrderResponse& answer) {
            if (!life.expired()) ListCallback(answer);
        },
        [this, life, tokenId = asset.token_id](const ServiceFailure& failure) {
            if (life.expired()) return;
            // Uses `this` without a check of its own, so it may run only after the caller has
            // tested `life`.
            auto giveBack = [this, failure] {
                // Not listed: the screen is the player's again, to try once more or close.
                if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
                SetShown(loading, false);
                for (engine::Node* n : {closeButton, listButton}) SetShown(n, true);
                SetShown(increaseButton, price + price * 0.05 < maxPrice);
                SetShown(decreaseButton, minPrice < price - price * 0.05);
            };
            auto* board = Get<GamePanel>();
            if (!board) return giveBack();
            // Refused as already listed (its first answer was lost): the service knows.
            board->Resync([this, life, tokenId, giveBack](const std::vector<Asset>& minted) {
                if (life.expired()) return;
                auto it = std::find_if(minted.begin(), minted.end(),
                                       [&tokenId](const Asset& a) { return a.token_id == tokenId; });
                // Only a token the service reports as active counts as listed; one that is absent
                // from the answer is a failure like any other.
                if (it == minted.end() || it->market_status != "active") return giveBack();
                // The answer with the new order's id never came, so the orders are taken from the
                // service: a later cancel needs that id.
                asset.orders = it->orders;
                asset.market_status = "active";
                SetShown(loading, false);
                SetShown(closeButton, true);
                Hide();
                GameAnalytics::SendWalletEvent(GetScene(), "order", "create");
            });
        });
}

// Records the new order and closes the screen. The order is appended because the last sell order
// is the one OnCLick_CancelOrder cancels.
void SendToMarket::ListCallback(const CreateOrderResponse& answer) {
    SellOrder order;
    order.order_id = std::atoi(answer.order_id.c_str());
    const std::string tokenId = asset.token_id;
    auto change = [&order](Asset& a) {
        a.orders.sell_orders.push_back(order);
        a.market_status = "active";
    };
    change(asset);
    // Done before Hide, which puts the item back in its cell and marks it by whether it is on
    // sale.
    UpdateRecord(Get<GamePanel>(), BoardItem(tokenId), tokenId, change);
    SetShown(loading, false);
    SetShown(closeButton, true);
    Hide();
    GameAnalytics::SendWalletEvent(GetScene(), "order", "create");
}

void SendToMarket::OnCLick_CancelOrder() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client || !users || !users->userData || asset.orders.sell_orders.empty()) {
        GetScene().GetLog().Warning("SendToMarket: the token has no sell order to cancel");
        return;
    }
    SetShown(cancelCloseButton, false);
    SetShown(cancelButton, false);
    SetShown(cancelLoading, true);
    const std::string tokenId = asset.token_id;
    std::weak_ptr<int> life = _life;
    client->CancelOrder(
        std::to_string(asset.orders.sell_orders.back().order_id), users->userData->user_token,
        [this, life, tokenId] {
            if (!life.expired()) CancelSucceeded(tokenId);
        },
        [this, life] {
            // The records stay as they are, so the token still counts as on sale. A success can
            // still follow after the screen has closed here; CancelSucceeded handles that case.
            if (life.expired()) return;
            GameAnalytics::SendWalletEvent(GetScene(), "order", "cancel_error");
            if (!IsOpen()) return;
            SetShown(cancelLoading, false);
            SetShown(cancelCloseButton, true);
            Hide();
        },
        [this, life, tokenId](const ServiceFailure& failure) {
            // Refused (cancelled already when its first answer was lost, or no longer open):
            // the board takes the token's sale state from the service.
            if (life.expired()) return;
            auto* board = Get<GamePanel>();
            if (!board) return;
            board->Resync([this, life, tokenId, failure](const std::vector<Asset>& minted) {
                if (life.expired()) return;
                auto it = std::find_if(minted.begin(), minted.end(),
                                       [&tokenId](const Asset& a) { return a.token_id == tokenId; });
                // The error is shown only if the token is still on sale; otherwise the player
                // already has what the cancel was for.
                if (it != minted.end() && it->market_status == "active")
                    if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
            });
        });
}

// May arrive when the screen is closed or shows another token, so the token is found by its id and
// the screen's record changes only if it is the same one.
void SendToMarket::CancelSucceeded(const std::string& tokenId) {
    Item* item = BoardItem(tokenId);
    // The cancelled order stays in the list. A new listing is appended behind it, so the last
    // entry is again the current one.
    auto change = [](Asset& a) { a.market_status = "inactive"; };
    if (asset.token_id == tokenId) change(asset);
    UpdateRecord(Get<GamePanel>(), item, tokenId, change);
    SetShown(cancelLoading, false);
    SetShown(cancelCloseButton, true);
    GameAnalytics::SendWalletEvent(GetScene(), "order", "cancel");
    if (IsOpen()) {
        Hide();
    } else if (item && (!marketCell || marketCell->HeldItem() != item)) {
        item->CancelOrder();  // the screen closed on a failure; the re-issued cancel went through
    }
}

// Looks in the market cell first, because Hold moves the item out of its board cell. Null when the
// token has no item in either place.
Item* SendToMarket::BoardItem(const std::string& tokenId) const {
    if (marketCell)
        if (Item* held = marketCell->HeldItem(); held && held->asset.token_id == tokenId) return held;
    if (auto* board = Get<GamePanel>())
        for (Item* item : board->SpawnedItems())
            if (item->asset.token_id == tokenId) return item;
    return nullptr;
}

// The way out for the close buttons, a finished order and a failed cancel alike. It also brings
// back screenCloseButton, which Show hides.
void SendToMarket::Hide() {
    SetShown(panel, false);
    if (marketCell) marketCell->BackItemToParentCell();
    SetShown(screenCloseButton, true);
}

}  // namespace Vantor
