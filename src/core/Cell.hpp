#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"

namespace engine {
class Node;
}
class CellItem;
class CoinsProduce;
class Minion;

// One square of the board. It holds at most one item (a minion, a box, a bonus box) as a child
// node beside its fixed parts: the level badge, the selection highlight, the merge flash and the
// production texts. It decides what a minion dropped on it does: move, swap or merge.
class Cell : public engine::Component, public engine::IDropHandler {
public:
    static constexpr double kSelfRepairSeconds = 2.0;
    static constexpr double kDuplicateCheckDelay = 0.5;
    static constexpr double kFusionSeconds = 0.4;
    static constexpr engine::Vec2 kItemPosition{0, 20};

    engine::Node* NumberText = nullptr;   // its parent is the badge
    engine::Node* NumberImage = nullptr;
    bool IsEmpty = true;                  // false as soon as an item is on its way here
    engine::Node* SelectedGO = nullptr;
    engine::Node* FusionGO = nullptr;
    int MinionIndex = 0;                  // level of the last badge shown
    int CellIndex = 0;
    CoinsProduce* coinsProduce = nullptr;
    engine::Node* StaticCoinsProduceText = nullptr;
    double produceCoinsValue = 0;
    int itemSlot = 0;                     // sibling index of an item in its normal drawing place

    void Start() override;
    void OnDrop(engine::PointerEventData& data) override;

    // The one item in the cell, or nullptr when there is none or more than one.
    CellItem* Item() const;
    engine::Node* ItemNode() const;
    std::vector<Minion*> Minions() const;  // in the cell's child order
    bool HoldsAnyItem() const;

    // No item and none on its way. A cell is reserved for a minion that lands after a delay: the
    // cell is taken from the moment it is chosen, so no other drop picks it and the self-repair
    // does not hand it out again while the minion is still in the air.
    bool IsReallyEmpty() const;
    void ExpectItem();
    void ItemArrived();
    bool ItemOnTheWay() const { return _itemsOnTheWay > 0; }
    bool IsBadgeShown() const;
    void DisplayNumber(int level);
    static void HideNumber(Cell& cell);
    void HideNumber() { HideNumber(*this); }
    void DisplaySelected();
    void HideSelected();
    void DisplayCoinsProduce(double value);
    void DisplayStaticCoinsProduce();
    void DisplayStaticCoinsProduceWithDelay();
    void SetProduceCoinsValue(double value) { produceCoinsValue = value; }
    void SetSiblIndex();

    // Makes a node this cell's item: a child at (0, 20) in the normal drawing place.
    void TakeItem(engine::Node& item);
    void PutInDrawingPlace(engine::Node& item) const;
    // Scripted merge of the magnet ticket and the tutorial: pair[1] lies in this cell.
    void OnDropFromMergeTicket(Minion* first, Minion* second);
    // Of two minions in the cell, the lower level goes (the first of them on equal levels).
    void RemoveDoubleMinionInCell();
    void FixEmptyCell();
    void PlayFusion();

private:
    void Merge(Minion& dragged, Minion& target);
    void Swap(Minion& dragged, Minion& target);
    void Move(Minion& dragged);
    int _itemsOnTheWay = 0;
};
