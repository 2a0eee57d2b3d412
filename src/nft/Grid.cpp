/*
 * Keeps a board of cells sized to the number of items and lays it out from a table of patterns.
 * CheckCellsCount picks the pattern for a count, adds or destroys cells when the pattern changes,
 * then calls SetupGrid, which sets the layout, places the items and recounts them.
 * currentPatternIndex remembers the last choice and is also used as a position, so a pattern's
 * index has to equal its place in the table.
 */
#include "nft/Grid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/Cell.hpp"
#include "nft/Item.hpp"

namespace Vantor {

void Grid::Awake() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->grid = this;
        cells[i]->Index = static_cast<int>(i);
    }
}

bool Grid::CanSpawn() const {
    if (patterns.empty()) return false;
    // The last pattern is taken as the largest: with a range ending at 16, 15 items still allow a
    // spawn and 16 do not.
    return itemsCount < static_cast<int>(patterns.back().itemsCountRange.y);
}

void Grid::CheckCellsCount(int n) {
    if (patterns.empty()) return;
    const GridPattern* target = nullptr;
    for (const GridPattern& p : patterns) {
        if (p.itemsCountRange.x <= static_cast<float>(n) && static_cast<float>(n) <= p.itemsCountRange.y) {
            target = &p;
            break;
        }
    }
    if (!target) {
        GetScene().GetLog().Info("NULL, " + std::to_string(n));
        target = &patterns.back();
    }
    if (target->index > currentPatternIndex && cellTemplate) {
        // Both ends of the range count, so 13 to 16 adds 4 cells.
        const int add = static_cast<int>(target->itemsCountRange.y) + 1 - static_cast<int>(target->itemsCountRange.x);
        for (int i = 0; i < add; ++i) {
            Cell& cell = cellTemplate(*this);
            cell.grid = this;
            cell.Index = static_cast<int>(cells.size());
            cells.push_back(&cell);
        }
    } else if (target->index < currentPatternIndex &&
               currentPatternIndex < static_cast<int>(patterns.size())) {
        const GridPattern& p = patterns[static_cast<std::size_t>(currentPatternIndex)];
        int k = static_cast<int>(p.itemsCountRange.y) + 1 - static_cast<int>(p.itemsCountRange.x);
        // Walks from the back so that an erase leaves the lower positions valid. The walk ends at
        // 1, which spares the first cell, and occupied cells are passed over, so fewer than k may
        // go.
        for (std::size_t i = cells.size(); i-- > 1 && k > 0;) {
            Cell* cell = cells[i];
            if (!cell->IsEmpty) continue;
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
            GetScene().Destroy(*cell->GetNode());
            --k;
        }
    }
    SetupGrid(target->index);
    currentPatternIndex = target->index;
}

void Grid::SetupGrid(int patternIndex) {
    if (patternIndex < 0 || patternIndex >= static_cast<int>(patterns.size())) return;
    const GridPattern& p = patterns[static_cast<std::size_t>(patternIndex)];
    engine::Node& node = *GetNode();
    if (!node.grid) node.AddGridLayout();
    engine::GridLayout& layout = *node.grid;
    layout.enabled = true;
    layout.cellSize = p.cellSize;
    layout.spacing = p.spacing;
    layout.paddingLeft = static_cast<float>(p.padding.Left);
    layout.paddingRight = static_cast<float>(p.padding.Right);
    layout.paddingTop = static_cast<float>(p.padding.Top);
    layout.paddingBottom = static_cast<float>(p.padding.Bottom);
    // As many columns as the grid's width holds.
    const float room = node.Size().x - layout.paddingLeft - layout.paddingRight + p.spacing.x;
    // n columns need only n - 1 gaps, hence the extra spacing in room: width 1000, paddings of 20,
    // cells of 300 and spacing 20 give 980 / 320, so 3 columns.
    layout.columnCount = std::max(1, static_cast<int>(std::floor(room / (p.cellSize.x + p.spacing.x))));

    int count = 0;
    for (Cell* cell : cells) {
        for (const auto& child : cell->GetNode()->Children()) {
            if (auto* item = child->GetComponent<Item>()) {
                ++count;
                // A dragged item keeps following the finger; only its size changes.
                if (!item->IsDragging()) child->anchoredPosition = p.itemPos;
                child->sizeDelta = p.itemWidthHeight;
            }
        }
        cell->SetLevelPos(p.levelPos, p.levelSize);
    }
    // An item on the drag layer is in no cell, so the loop has missed it.
    if (Item* dragged = ItemBeingDragged(); dragged && dragged->GetNode()->Parent() == dragLayer) ++count;
    itemsCount = itemsThatExist ? itemsThatExist() : count;

    // Restarts the delay, or the timer of an earlier call would switch the new layout off too
    // soon.
    CancelInvoke(_layoutOff);
    _layoutOff = Invoke(kLayoutOffDelay, [this] {
        if (GetNode()->grid) GetNode()->grid->enabled = false;
    });
}

Cell* Grid::GetFreeCell() const {
    for (Cell* cell : cells)
        if (cell->IsEmpty) return cell;
    return nullptr;
}

void Grid::ClearAllCells() {
    for (Cell* cell : cells) {
        cell->IsEmpty = true;
        cell->HideLevel();
    }
}

Item* Grid::ItemBeingDragged() const {
    if (!_dragged) return nullptr;
    // Looked up by id, so an item destroyed during its drag gives nullptr and not a dangling
    // pointer.
    engine::Node* node = GetScene().FindNode(_dragged);
    if (!node || node->IsBeingDestroyed()) return nullptr;
    return node->GetComponent<Item>();
}

void Grid::SetItemBeingDragged(Item* item) { _dragged = item ? item->GetNode()->Id() : 0; }

}  // namespace Vantor
