#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class ScrollView;

namespace MinionShop {

class Shop;

// One row of the shop: the minion level it sells, its price and its three button states.
class MinionItem : public engine::Component {
public:
    // The single-precision 1.15 the price grows by, once per purchase counted.
    static constexpr double kPriceFactor = static_cast<double>(1.15f);

    int Index = 0;  // the minion level sold
    engine::Node* MinionImage = nullptr;
    engine::Node* MinionNameText = nullptr;
    engine::Node* PriceText = nullptr;
    engine::Node* ProduceCoinsText = nullptr;
    engine::Node* BuyBtnGO = nullptr;
    engine::Node* LockedBtnGO = nullptr;
    engine::Node* WatchBtnGO = nullptr;
    bool Locked = true;
    int HowManyBought = 1;  // purchases counted for the price; the first price is already 1.15 x base
    double price = 0;
    Shop* shop = nullptr;

    void Unlock(int index, const std::string& minionName, const std::string& minionSpr, double basePrice);
    // Shown locked: the level the player must discover first.
    void ShowLocked(int index, const std::string& lockedText);
    void UpdatePrice(double basePrice);
    // False when nothing was bought (no empty cell, not enough coins, a locked row).
    bool OnClick_Buy();
    void OnClick_WatchVideo();
    void DisplayWatchGO();
    void HideWatchGO();
    bool WatchShown() const;
    void CheckBuyButtonTransparancy(double totalCoins);
    bool Affordable(double totalCoins) const { return !Locked && totalCoins >= price; }
};

// The minion shop: a scrolling list of levels bought with coins. Row r sells level r + 1 and
// is open once the player has discovered level r + 5; the purchase counts are stored, so a
// restart keeps the prices where they were.
class Shop : public engine::SingletonBehaviour<Shop> {
public:
    static constexpr const char* kPurchasesKey = "ShopHowManyBought";  // + row
    static constexpr int kFirstRowLevel = 5;  // level index that opens row 0
    static constexpr double kCloseDelay = 0.5;
    static constexpr double kScrollDelay = 0.5;

    // Base price of each level, list position = level index - 1 (scene data); levels past the
    // list cost `priceProductionSeconds` of their own production.
    std::vector<double> Prices;
    double priceProductionSeconds = 180;
    std::vector<MinionItem*> MinionItemsLst;  // in shop order
    engine::Node* ShopHUD = nullptr;
    engine::Node* ContentTransform = nullptr;
    engine::Node* FullIndicator = nullptr;
    engine::Node* Exclamation = nullptr;
    engine::Node* OpenButton = nullptr;
    ScrollView* ScrollRect = nullptr;
    // Makes the row at a shop position (the scene's row template).
    std::function<MinionItem&(Shop&, int position)> rowTemplate;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnClick_Shop();
    void OnClick_Back();
    void OnClick_DisableScrollRect();
    void OnClick_EnableScrollRectWithDelay();
    void CheckBuyButtonsTransparancy(double totalCoins);
    // Rows 0 to `lastRow` open (the first edition's save after its load).
    void UnlockItemsUpTo(int lastRow);
    void UnlockItem(int row);
    // The first edition's purchase counts, by shop position.
    void RestorePurchases(const std::vector<int>& counts);
    // Opens every row the discovered levels allow, and shows the next one locked.
    void SetupItems();

    double BasePrice(int index) const;
    int UnlockedRows() const;
    MinionItem* Row(int position) const;
    bool IsShown() const;
    bool ScrollEnabled() const { return _scrollEnabled; }
    void OnPurchase(MinionItem& row);

private:
    MinionItem& EnsureRow(int position);
    void StoreCount(int position);
    int StoredCount(int position) const;
    bool _scrollEnabled = true;
    float _refresh = 0;
};

// The video offer of the shop: the row just below the newest ones can be had for a video.
class WatchToGetMinionFromShop : public engine::SingletonBehaviour<WatchToGetMinionFromShop> {
public:
    static constexpr int kFirstOfferLevel = 5;  // L above 4

    engine::Node* SuccessPanel = nullptr;
    engine::Node* DescriptionText = nullptr;
    engine::Node* TitleAnimator = nullptr;
    engine::Node* MinionImage = nullptr;
    int minionIndex = -1;  // the level asked for; -1 while no video is pending

    void Awake() override;
    // Shows the watch button of row L - 5 while a cell is empty, hides the others.
    void OnClick_OnShopOpen();
    void WatchVideoForMinion(int index);
    // The video's reward: a box of the level asked for, while a cell is empty.
    void VideoWatchedCallback();
    void OnClick_CloseSuccess();
};

}  // namespace MinionShop
