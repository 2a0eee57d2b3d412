/*
 * Decides what a drop on a board cell does: an empty cell takes the dragged item, equal levels
 * merge, and different levels trade places. OnDrop gets the dragged item from the grid and the
 * resting one from Occupant. MoveHere keeps the IsEmpty flags of both cells in step with the
 * item's parent, and OnDrop relies on that flag.
 */
#include "nft/Cell.hpp"

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/Grid.hpp"
#include "nft/Item.hpp"
#include "nft/NftUi.hpp"

namespace Vantor {

void Cell::ShowLevel(int level) {
    if (!levelLabel) return;
    SetText(levelLabel->Child("Text"), "lvl " + std::to_string(level));
    _levelShown = true;
    // Ends a scaling still under way, so a quick hide and show do not pull the label both ways.
    GetScene().Tweens().KillTarget(levelLabel->Id());
    GetScene().Tweens().Scale(*levelLabel, 1.f, kLabelSeconds).SetOwner(*this);
}

void Cell::HideLevel() {
    if (!levelLabel) return;
    _levelShown = false;
    GetScene().Tweens().KillTarget(levelLabel->Id());
    GetScene().Tweens().Scale(*levelLabel, 0.f, kLabelSeconds).SetOwner(*this);
}

void Cell::SetLevelPos(engine::Vec2 position, engine::Vec2 size) {
    if (!levelLabel) return;
    levelLabel->anchoredPosition = position;
    levelLabel->sizeDelta = size;
}

std::string Cell::LevelText() const { return levelLabel ? TextOf(levelLabel->Child("Text")) : std::string(); }

Item* Cell::Occupant() const {
    for (const auto& child : GetNode()->Children())
        if (auto* item = child->GetComponent<Item>(); item && !child->IsBeingDestroyed()) return item;
    return nullptr;
}

void Cell::MoveHere(Item& item, bool showLabel) {
    IsEmpty = false;
    // An item put back into its own cell must not clear the flag just set, hence the check against
    // this.
    if (Cell* previous = item.GetCell(); previous && previous != this) previous->IsEmpty = true;
    item.GetNode()->SetParent(*GetNode(), false);
    item.GetNode()->anchoredPosition = Item::kRestPosition;
    item.GetNode()->SetSiblingIndex(1);
    item.SetCell(this);
    if (showLabel) ShowLevel(item.Level());
}

void Cell::OnDrop(engine::PointerEventData&) {
    if (!grid) return;
    Item* dragged = grid->ItemBeingDragged();
    if (!dragged) return;
    if (IsEmpty) {
        MoveHere(*dragged, true);
        return;
    }
    Item* item1 = Occupant();
    Item* item2 = dragged;
    if (!item1 || item1 == item2) return;
    const bool bothDrag = item1->canDrag && item2->canDrag;
    // Equal levels with one item on sale do nothing at all, as the swap below needs different
    // levels.
    if (item1->Level() == item2->Level() && bothDrag && !item1->OnSale() && !item2->OnSale()) {
        if (!IsOnline(*this)) return;
        // The handler runs before the move, while the dragged item still refers to its old cell.
        if (grid->onMerge) grid->onMerge(*item1, *item2);
        MoveHere(*item2, false);
    } else if (item1->Level() != item2->Level() && bothDrag) {
        Cell* other = item2->GetCell();
        if (!other) return;
        // With a 3 dropped on a 5, the 5 goes to the cell the 3 came from, and both labels follow.
        item1->RestIn(*other);
        item2->RestIn(*this);
        other->ShowLevel(item1->Level());
        ShowLevel(item2->Level());
    }
}

}  // namespace Vantor
