#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

class BuyItem;
class Purchase;
class PurchaseLoadingProcess;

// The market's cart: the selected orders, their total, and the buy button. Removing a row
// recomputes the count and the total, so the buy button buys what the cart shows.
class Cart final : public engine::SingletonBehaviour<Cart> {
public:
    static constexpr float kRowHeight = 190;

    std::string TypeName() const override { return "Cart"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* backdrop = nullptr;
    engine::Node* sliding = nullptr;
    engine::Node* bulkBuyLabel = nullptr;
    engine::Node* totalLabel = nullptr;
    engine::Node* listContent = nullptr;
    engine::Node* buyNowButton = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* notEnoughBalancePanel = nullptr;
    engine::Node* notEnoughBalanceOk = nullptr;
    Purchase* purchase = nullptr;
    std::function<BuyItem&(Cart&)> rowTemplate;

    float totalPrice = 0;

    void Show(const std::vector<Order>& orders);
    void Hide();
    void RemoveItem(BuyItem& row);
    void OnClick_BuyNow();
    void OnClick_HideNotEnoughBalancePanel();

    std::vector<BuyItem*> Rows() const;
    bool IsOpen() const;

private:
    void Recount();
    std::vector<engine::NodeId> _rows;
};

// One cart row, with its remove button.
class BuyItem final : public engine::Component {
public:
    std::string TypeName() const override { return "BuyItem"; }
    void Awake() override;

    Order order;
    Cart* cart = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* nameLabel = nullptr;
    engine::Node* projectLabel = nullptr;
    engine::Node* priceLabel = nullptr;
    engine::Node* removeButton = nullptr;

    void Set(const Order& o);
};

// Buys a list of orders one after another, behind the purchase progress screen.
class Purchase final : public engine::SingletonBehaviour<Purchase> {
public:
    static constexpr double kPurchaseStepDelay = 1.5;

    std::string TypeName() const override { return "Purchase"; }

    engine::Node* panel = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* countLabel = nullptr;
    PurchaseLoadingProcess* progress = nullptr;
    Cart* cart = nullptr;

    std::vector<Order> orders;
    int currentOrderIndex = 0;
    std::vector<Order> purchasedOrders;

    void Buy(const std::vector<Order>& toBuy);
    void OnClick_Ok();
    bool Running() const { return _running; }

private:
    void BuyCurrent();
    void OnAnswer(const BuyResponse& answer);

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _running = false;
};

}  // namespace Vantor
