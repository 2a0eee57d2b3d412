/*
 * Lists the selected orders as rows, totals them, and hands the remaining ones to a purchase that
 * sends one trade at a time. Rows are remembered by node id, and both the total and the bought
 * list are read from the live rows. Each answer, success or failure, advances an index, and the
 * next trade starts only then. When the player confirms the finished screen, the bought orders
 * leave the market and the board is asked to fetch the new items.
 */
#include "nft/Cart.hpp"

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/GamePanel.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/UserManager.hpp"
#include "ui/ScrollView.hpp"

namespace Vantor {

namespace {

// With 0.5 ETH at a rate of 2000 this gives "0.5 ($1000)". While the rate is unknown the dollar
// part is empty, and asking for it also triggers a new rate request.
std::string EthWithUsd(const engine::Component& c, float eth) {
    auto* prices = c.Get<ETHtoUSD>();
    return FormatSingle(eth, 10) + " " + (prices ? prices->NiceFormatUSD(eth) : std::string());
}

}  // namespace

void Cart::Awake() {
    OnClick(buyNowButton, [this] { OnClick_BuyNow(); });
    OnClick(closeButton, [this] { Hide(); });
    OnClick(notEnoughBalanceOk, [this] { OnClick_HideNotEnoughBalancePanel(); });
}

bool Cart::IsOpen() const { return IsShown(panel); }

// Resolves the ids afresh on each call and leaves out nodes already being destroyed, so a removed
// row can't count toward the total or be bought. Don't keep the pointers beyond the current call.
std::vector<BuyItem*> Cart::Rows() const {
    std::vector<BuyItem*> rows;
    for (engine::NodeId id : _rows) {
        engine::Node* node = GetScene().FindNode(id);
        if (node && !node->IsBeingDestroyed())
            if (auto* row = node->GetComponent<BuyItem>()) rows.push_back(row);
    }
    return rows;
}

// Rebuilds the list from nothing, so the cart can be shown again with other orders. The content
// height starts at zero and grows by kRowHeight per row: three orders make 570, and RemoveItem
// takes 190 off again.
void Cart::Show(const std::vector<Order>& orders) {
    for (BuyItem* row : Rows()) GetScene().Destroy(*row->GetNode());
    _rows.clear();
    SetShown(panel, true);
    if (backdrop) {
        if (backdrop->image) backdrop->image->color.a = 0;
        GetScene().Tweens().Fade(*backdrop, 0.5f, 0.5).SetOwner(*this);
    }
    if (sliding) sliding->SetTrigger("Up");
    if (listContent) listContent->sizeDelta.y = 0;
    for (const Order& order : orders) {
        if (!rowTemplate) break;
        BuyItem& row = rowTemplate(*this);
        row.cart = this;
        row.Set(order);
        _rows.push_back(row.GetNode()->Id());
        if (listContent) listContent->sizeDelta.y += kRowHeight;
    }
    // Back to the top.
    if (auto* scroll = listContent ? listContent->GetComponent<ScrollView>() : nullptr)
        scroll->ScrollTo(0);
    else if (listContent)
        listContent->anchoredPosition.y = 0;
    Recount();
}

void Cart::Recount() {
    const std::vector<BuyItem*> rows = Rows();
    totalPrice = 0;
    for (BuyItem* row : rows) totalPrice += MarketPanel::PriceOf(row->order);
    SetText(bulkBuyLabel, "Bulk buy (" + std::to_string(rows.size()) + ")");
    SetText(totalLabel, EthWithUsd(*this, totalPrice));
}

void Cart::RemoveItem(BuyItem& row) {
    // The id must go before Recount runs, so that the count and total cover just the rows that
    // stay.
    std::erase(_rows, row.GetNode()->Id());
    GetScene().Destroy(*row.GetNode());
    if (listContent) listContent->sizeDelta.y -= kRowHeight;
    Recount();
}

void Cart::OnClick_BuyNow() {
    auto* market = Get<MarketPanel>();
    const std::vector<BuyItem*> rows = Rows();
    if (rows.empty()) return;
    if (market && market->Balance > totalPrice) {
        std::vector<Order> orders;
        for (BuyItem* row : rows) orders.push_back(row->order);
        if (purchase) purchase->Buy(orders);
    } else {
        SetShown(notEnoughBalancePanel, true);
    }
}

void Cart::OnClick_HideNotEnoughBalancePanel() { SetShown(notEnoughBalancePanel, false); }

void Cart::Hide() {
    // The balance notice has to be dismissed first; until then a request to close the cart is
    // ignored.
    if (IsShown(notEnoughBalancePanel)) return;
    if (sliding) sliding->SetTrigger("Down");
    if (!backdrop) {
        SetShown(panel, false);
        return;
    }
    // The panel stays shown until the fade ends, otherwise the sliding and fading would not be
    // seen.
    GetScene().Tweens().Fade(*backdrop, 0.f, 0.5).SetOwner(*this).OnComplete([this] { SetShown(panel, false); });
}

void BuyItem::Awake() {
    OnClick(removeButton, [this] {
        if (cart) cart->RemoveItem(*this);
    });
}

void BuyItem::Set(const Order& o) {
    order = o;
    SetText(nameLabel, o.sell.data.properties.name);
    SetText(projectLabel, o.sell.data.properties.collection.name);
    SetText(priceLabel, EthWithUsd(*this, MarketPanel::PriceOf(o)));
    // Picture numbers start at zero while levels start at one: level 3 uses "minion_2", and a
    // level of zero or below falls back to "minion_0".
    const int level = MarketPanel::LevelOf(o);
    SetSprite(picture, "minion_" + std::to_string(level > 0 ? level - 1 : 0));
    ShowPictureOf(*this, picture, o.sell.data.properties.image_url);
}

// A second call is ignored from the first trade until OnClick_Ok, because the answers index into
// orders and replacing the list midway would credit the wrong order.
void Purchase::Buy(const std::vector<Order>& toBuy) {
    if (_running || toBuy.empty()) return;
    _running = true;
    orders = toBuy;
    SetShown(panel, true);
    if (progress) progress->ShowApproveAnimation([this] { OnClick_Ok(); });
    Invoke(kPurchaseStepDelay, [this] {
        // All trades may have finished already: the screen then stays on its last step.
        if (progress && progress->Step() == 1) progress->ShowPurchaseAnimation();
    });
    purchasedOrders.clear();
    currentOrderIndex = 0;
    BuyCurrent();
}

void Purchase::BuyCurrent() {
    const Order& order = orders[static_cast<std::size_t>(currentOrderIndex)];
    const int level = MarketPanel::LevelOf(order);
    SetSprite(picture, "minion_" + std::to_string(level > 0 ? level - 1 : 0));
    ShowPictureOf(*this, picture, order.sell.data.properties.image_url);
    // The label counts trades already answered, not the one in progress: with three orders it
    // reads 0/3 during the first and 3/3 after the last.
    SetText(countLabel, std::to_string(currentOrderIndex) + "/" + std::to_string(orders.size()));
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client) return;
    const std::string token = users && users->userData ? users->userData->user_token : std::string();
    // The answer may arrive after this component is gone. The weak pointer expires together with
    // _life, so the callbacks test it before touching any member.
    std::weak_ptr<int> life = _life;
    client->BuyNFT(
        token, order.order_id,
        [this, life](const BuyResponse& answer) {
            if (!life.expired()) OnAnswer(answer);
        },
        [this, life](const ServiceFailure& failure) {
            // The service refused this trade (or never answered): it counts as not bought, and
            // the purchase goes on, so its screen still closes.
            if (life.expired()) return;
            if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
            OnAnswer(BuyResponse{});
        });
}

// Only a positive trade_id counts as bought. The order is recorded before the index moves on,
// since the index still names the trade being answered.
void Purchase::OnAnswer(const BuyResponse& answer) {
    if (answer.trade_id > 0) {
        purchasedOrders.push_back(orders[static_cast<std::size_t>(currentOrderIndex)]);
        if (auto* market = Get<MarketPanel>()) market->UpdateBalance();
    }
    ++currentOrderIndex;
    if (currentOrderIndex >= static_cast<int>(orders.size())) {
        SetText(countLabel, std::to_string(currentOrderIndex) + "/" + std::to_string(orders.size()));
        if (progress) progress->ShowCompleteStep();
    } else {
        BuyCurrent();
    }
}

void Purchase::OnClick_Ok() {
    _running = false;
    SetShown(panel, false);
    if (cart) cart->Hide();
    auto* market = Get<MarketPanel>();
    if (market) {
        market->CancelItemsSelection();
        // Uses the orders that went through, so refused ones stay listed in the market.
        market->RemoveItems(purchasedOrders);
    }
    SetText(countLabel, std::to_string(currentOrderIndex) + "/" + std::to_string(orders.size()));
    // Also after failed trades: one whose answer was lost may have gone through; the board adds
    // only tokens it does not hold.
    if (auto* board = Get<GamePanel>()) board->SpawnPurchasedItems();
}

}  // namespace Vantor
