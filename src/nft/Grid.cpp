/*
 * Keeps the number of board cells in step with the number of items and lays the cells out centred
 * in the grid's node. CheckCellsCount picks the pattern for an item count, adds or removes cells,
 * then calls SetupGrid, which asks FitCells for columns and scale, places cells and items, and
 * refreshes itemsCount. CanSpawn judges by that stored itemsCount, so it is as fresh as the last
 * SetupGrid run. The dragged item is tracked apart, because during a drag it may sit outside every
 * cell.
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
    return itemsCount < static_cast<int>(patterns.back().itemsCountRange.y);
}

// Range ends are inclusive and the first matching pattern wins. With an empty table nothing
// happens. The layout is redone even when the pattern stays the same, which also recounts the
// items.
void Grid::CheckCellsCount(int n) {
    if (patterns.empty()) return;
    const GridPattern* target = nullptr;
    for (const GridPattern& p : patterns) {
        if (p.itemsCountRange.x <= static_cast<float>(n) && static_cast<float>(n) <= p.itemsCountRange.y) {
            target = &p;
            break;
        }
    }
    // A count that no range covers, such as one above the largest, falls back to the last pattern.
    if (!target) {
        GetScene().GetLog().Info("NULL, " + std::to_string(n));
        target = &patterns.back();
    }
    if (target->index > currentPatternIndex && cellTemplate) {
        // One cell for each count in the range: a pattern serving 5 to 8 items adds 8 + 1 - 5 = 4
        // cells.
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
        // Walks from the back so that an erase leaves the positions still to visit unchanged. The
        // test before the decrement stops at position 1, which spares the first cell. Occupied
        // cells are passed over, so fewer than k may go.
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

// Spacing and padding keep their size; just the cells scale. With room 100 x 100, cells 40 x 40,
// no gaps and 3 cells, one column gives 100/120 = 0.83, two columns are capped at 1, and three
// give 0.83 again, so two columns and two rows win.
Grid::Fit Grid::FitCells(engine::Vec2 room, const GridPattern& p, int count) {
    // The column count that lets the pattern's cells be largest (never above their own size)
    // with every row inside the grid.
    Fit best;
    const int n = std::max(1, count);
    const float padX = static_cast<float>(p.padding.Left + p.padding.Right);
    const float padY = static_cast<float>(p.padding.Top + p.padding.Bottom);
    for (int cols = 1; cols <= n; ++cols) {
        // Division rounded up: 5 cells in 2 columns need (5 + 1) / 2 = 3 rows.
        const int rows = (n + cols - 1) / cols;
        const float sx = (room.x - padX - static_cast<float>(cols - 1) * p.spacing.x) / (static_cast<float>(cols) * p.cellSize.x);
        const float sy = (room.y - padY - static_cast<float>(rows - 1) * p.spacing.y) / (static_cast<float>(rows) * p.cellSize.y);
        const float scale = std::min({1.f, sx, sy});
        // The small margin makes ties, and differences from float rounding, go to the fewer
        // columns.
        if (scale > best.scale + 1e-4f) best = {cols, rows, scale};
    }
    // When gaps and padding use up the room for every column count, this keeps the scale above
    // zero.
    if (best.scale <= 0) best.scale = 0.1f;
    return best;
}

void Grid::SetupGrid(int patternIndex) {
    if (patternIndex < 0 || patternIndex >= static_cast<int>(patterns.size())) return;
    const GridPattern& p = patterns[static_cast<std::size_t>(patternIndex)];
    engine::Node& node = *GetNode();
    if (!node.grid) node.AddGridLayout();
    engine::GridLayout& layout = *node.grid;
    const Fit fit = FitCells(node.Size(), p, static_cast<int>(cells.size()));
    const engine::Vec2 size{p.cellSize.x * fit.scale, p.cellSize.y * fit.scale};
    layout.cellSize = size;
    layout.spacing = p.spacing;
    layout.columnCount = fit.columns;
    layout.paddingLeft = static_cast<float>(p.padding.Left);
    layout.paddingRight = static_cast<float>(p.padding.Right);
    layout.paddingTop = static_cast<float>(p.padding.Top);
    layout.paddingBottom = static_cast<float>(p.padding.Bottom);
    // The cells are placed here rather than by the layout, centred in the grid, the last row
    // too, so that a row of one is not left hanging at the side; they keep their places while
    // items move.
    layout.enabled = false;
    const float blockW = static_cast<float>(fit.columns) * size.x + static_cast<float>(fit.columns - 1) * p.spacing.x;
    const float blockH = static_cast<float>(fit.rows) * size.y + static_cast<float>(fit.rows - 1) * p.spacing.y;
    const float left0 = (node.Size().x - blockW) / 2;
    const float top0 = (node.Size().y - blockH) / 2;
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        engine::Node& c = *cells[static_cast<std::size_t>(i)]->GetNode();
        const int row = i / fit.columns, col = i % fit.columns;
        // A short last row moves right by half a step per missing cell: 5 cells in 3 columns leave
        // 2 in the last row, shifted by half of width plus spacing.
        const int inRow = std::min(fit.columns, n - row * fit.columns);
        const float shift = static_cast<float>(fit.columns - inRow) * (size.x + p.spacing.x) / 2;
        const float left = left0 + shift + static_cast<float>(col) * (size.x + p.spacing.x);
        const float top = top0 + static_cast<float>(row) * (size.y + p.spacing.y);
        c.anchorMin = c.anchorMax = {0, 1};
        c.sizeDelta = size;
        // Anchored to the top left corner, where y grows upwards, so the distance down is negated.
        // The pivot terms turn the cell's corner into its pivot point.
        c.anchoredPosition = {left + c.pivot.x * size.x, -(top + (1 - c.pivot.y) * size.y)};
    }

    const engine::Vec2 itemSize{p.itemWidthHeight.x * fit.scale, p.itemWidthHeight.y * fit.scale};
    const engine::Vec2 levelPos{p.levelPos.x * fit.scale, p.levelPos.y * fit.scale};
    int count = 0;
    for (Cell* cell : cells) {
        for (const auto& child : cell->GetNode()->Children()) {
            if (auto* item = child->GetComponent<Item>()) {
                ++count;
                // An item under the finger keeps its position, or it would jump back to its
                // resting place in mid-drag.
                if (!item->IsDragging()) child->anchoredPosition = p.itemPos;
                child->sizeDelta = itemSize;
            }
        }
        cell->SetLevelPos(levelPos, p.levelSize);
    }
    // On the drag layer the item is no cell's child, so the loop above has missed it. The board's
    // own count, when supplied, replaces this one.
    if (Item* dragged = ItemBeingDragged(); dragged && dragged->GetNode()->Parent() == dragLayer) ++count;
    itemsCount = itemsThatExist ? itemsThatExist() : count;
}

Cell* Grid::GetFreeCell() const {
    for (Cell* cell : cells)
        if (cell->IsEmpty) return cell;
    return nullptr;
}

// Resets the cells' marks and level labels alone; item nodes are not destroyed here.
void Grid::ClearAllCells() {
    for (Cell* cell : cells) {
        cell->IsEmpty = true;
        cell->HideLevel();
    }
}

// The item is remembered by node id and looked up on each call, so one destroyed during its drag
// gives null instead of a dangling pointer.
Item* Grid::ItemBeingDragged() const {
    if (!_dragged) return nullptr;
    engine::Node* node = GetScene().FindNode(_dragged);
    if (!node || node->IsBeingDestroyed()) return nullptr;
    return node->GetComponent<Item>();
}

void Grid::SetItemBeingDragged(Item* item) { _dragged = item ? item->GetNode()->Id() : 0; }

}  // namespace Vantor
