#pragma once

#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

class Cell;
class Grid;
class Item;
class SendToMarket;

// The board's drop target for selling: an item dropped here opens the listing screen, and goes
// back to its board cell when the screen closes.
class MarketCell final : public engine::SingletonBehaviour<MarketCell>, public engine::IDropHandler {
public:
    std::string TypeName() const override { return "MarketCell"; }

    bool IsEmpty = true;
    Grid* grid = nullptr;
    SendToMarket* sendToMarket = nullptr;

    void OnDrop(engine::PointerEventData& data) override;
    // Takes the item from its board cell and opens the listing screen for it (a drop does).
    void Hold(Item& item);
    void BackItemToParentCell();
    Item* HeldItem() const;
    Cell* ParentCell() const;

private:
    engine::NodeId _item = 0;
    engine::NodeId _parentCell = 0;
};

// The listing screen: price controls between two cents and one hundred dollars, the list
// button, and the cancel window of a token already on sale.
class SendToMarket final : public engine::SingletonBehaviour<SendToMarket> {
public:
    static constexpr float kPriceStep = 0.05f;
    static constexpr double kRateRetrySeconds = 1;

    std::string TypeName() const override { return "SendToMarket"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* screenCloseButton = nullptr;
    engine::Node* title = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* description = nullptr;
    engine::Node* minPriceLabel = nullptr;
    engine::Node* maxPriceLabel = nullptr;
    engine::Node* priceLabel = nullptr;
    engine::Node* minUsdLabel = nullptr;
    engine::Node* maxUsdLabel = nullptr;
    engine::Node* priceUsdLabel = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* decreaseButton = nullptr;
    engine::Node* increaseButton = nullptr;
    engine::Node* listButton = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* cancelWindow = nullptr;
    engine::Node* cancelPicture = nullptr;
    engine::Node* cancelName = nullptr;
    engine::Node* cancelDescription = nullptr;
    engine::Node* cancelCloseButton = nullptr;
    engine::Node* cancelButton = nullptr;
    engine::Node* cancelLoading = nullptr;
    MarketCell* marketCell = nullptr;

    Asset asset;
    double price = 0, minPrice = 0, maxPrice = 0;

    void Show(const Asset& a);
    void Hide();
    void OnClick_IncreasePrice();
    void OnClick_DecreasePrice();
    void OnClick_List();
    void ListCallback(const CreateOrderResponse& answer);
    void OnCLick_CancelOrder();
    bool IsOpen() const;
    bool WaitingForRate() const { return _waitingForRate; }

    // The text sent as the order's price: decimal digits with a point, never an exponent.
    static std::string PriceText(double eth);

private:
    void ShowPrices();
    void RefreshPrices();
    void CancelSucceeded(const std::string& tokenId);
    Item* BoardItem(const std::string& tokenId) const;

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _waitingForRate = false;
};

}  // namespace Vantor
