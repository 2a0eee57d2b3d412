#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

class Cart;
class MarketItem;
class LevelFilterButton;

// The market tab: other players' open orders for the current project, a level filter, a
// selection that goes into the cart, and the player's ETH balance, asked for whenever the tab
// opens and after every trade (the cart's buy button needs it).
class MarketPanel final : public engine::SingletonBehaviour<MarketPanel> {
public:
    static constexpr float kListHeight = 1100;
    static constexpr float kRowGrowth = 220;

    std::string TypeName() const override { return "MarketPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* listContent = nullptr;
    engine::Node* totalSupplyLabel = nullptr;
    engine::Node* burnedSupplyLabel = nullptr;
    engine::Node* projectIcon = nullptr;
    engine::Node* selectionBadge = nullptr;
    engine::Node* selectionCount = nullptr;
    engine::Node* valueLabel = nullptr;
    engine::Node* cartButton = nullptr;
    Cart* cart = nullptr;
    std::function<MarketItem&(MarketPanel&)> rowTemplate;
    std::vector<LevelFilterButton*> filters;

    float Balance = 0;
    bool BalanceUpdated = false;
    std::vector<Order> ordersArray;
    int selectedItems = 0;
    bool marketLoaded = false;
    int levelFilter = 0;

    void Show();
    void Hide();
    void ShowAllLevels();
    void ShowLevel(int level);
    void OnItemSelected();
    void OnItemUnselect();
    void OnClick_OpenCart();
    void CancelItemsSelection();
    void RemoveItems(const std::vector<Order>& orders);
    void UpdateBalance();
    void OnBalance(const std::vector<Vantor::Balance>& balances);

    std::vector<MarketItem*> Rows() const;
    int BalanceRequests() const { return _balanceRequests; }

    // The level in an order's name: the whole number after "LVL"; -1 when there is none.
    static int LevelOf(const Order& order);
    // An order's price in ETH as buyers see it, in single precision.
    static float PriceOf(const Order& order);

private:
    void RequestOrders();
    void FillList(const std::vector<Order>& orders);
    void RemoveAllRows();
    void RefreshBadge();

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::vector<engine::NodeId> _rows;
    int _balanceRequests = 0;
};

// One row of the market list; a tap selects or unselects it.
class MarketItem final : public engine::Component {
public:
    std::string TypeName() const override { return "MarketItem"; }
    void Awake() override;

    bool IsSelected = false;
    Order order;
    int position = 0;  // the order's position in the answer
    MarketPanel* market = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* nameLabel = nullptr;
    engine::Node* projectLabel = nullptr;
    engine::Node* priceLabel = nullptr;
    engine::Node* mark = nullptr;

    void Set(const Order& o, int answerPosition);
    void Toggle();
    void Unselect();
};

// A filter button of the market: all levels, or one level.
class LevelFilterButton final : public engine::Component {
public:
    std::string TypeName() const override { return "LevelFilterButton"; }
    void Awake() override;

    bool isAllLevels = false;
    int levelFilter = 0;
    MarketPanel* market = nullptr;

    void OnClick();
    void SetSelected(bool selected);
    bool Selected() const { return _selected; }

private:
    bool _selected = false;
};

}  // namespace Vantor
