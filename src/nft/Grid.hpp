#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

class Cell;
class Item;

struct Padding {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// One row of the board's pattern table (scene data): the cell layout for a range of item counts.
struct GridPattern {
    int index = 0;
    engine::Vec2 cellSize{};
    engine::Vec2 spacing{};
    Padding padding;
    engine::Vec2 itemsCountRange{};  // x = smallest, y = largest item count served
    engine::Vec2 itemPos{};
    engine::Vec2 itemWidthHeight{};
    engine::Vec2 levelPos{};
    engine::Vec2 levelSize{};
};

// The NFT board's cells, grown and shrunk with the number of items. The grid's node carries the
// layout; the first cell is never removed, nor a cell with an item.
class Grid final : public engine::SingletonBehaviour<Grid> {
public:
    // How a pattern's cells fit the grid: columns, rows, and the scale (at most 1) of its sizes.
    struct Fit {
        int columns = 1;
        int rows = 1;
        float scale = 0;
    };
    static Fit FitCells(engine::Vec2 room, const GridPattern& pattern, int count);

    std::string TypeName() const override { return "Grid"; }
    void Awake() override;

    std::vector<GridPattern> patterns;
    std::vector<Cell*> cells;
    std::function<Cell&(Grid&)> cellTemplate;  // makes one new cell under the grid's node
    std::function<int()> itemsThatExist;       // the board's item count (default: items in cells)
    engine::Node* dragLayer = nullptr;         // where a dragged item flies, above every cell
    std::function<void(Item& item1, Item& item2)> onMerge;
    int currentPatternIndex = 0;
    int itemsCount = 0;
    int testCellsCount = 0;

    bool CanSpawn() const;
    void CheckCellsCount(int n);
    Cell* GetFreeCell() const;
    void SetupGrid(int patternIndex);
    void ClearAllCells();
    void TestPattern() { CheckCellsCount(testCellsCount); }

    // The item being dragged now, if any (one drag at a time).
    Item* ItemBeingDragged() const;
    void SetItemBeingDragged(Item* item);

private:
    engine::NodeId _dragged = 0;
};

}  // namespace Vantor
