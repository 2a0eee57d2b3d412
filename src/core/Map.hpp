#pragma once

#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class Minion;

// The board: its cells in index order and the queries every feature uses to find room on it.
class Map : public engine::SingletonBehaviour<Map> {
public:
    std::vector<Cell*> Cells;        // list position equals Cell::CellIndex
    engine::Node* grid = nullptr;    // the node with the grid layout; cells are its children
    std::string NormalCellSprite = "cell";
    std::string GlowingCellSprite = "cell_glow";

    // The minion a finger is dragging in this scene, if any. Cells read it when something is
    // dropped on them.
    Minion* itemBeingDragged = nullptr;

    bool IsFreeCellAvailable() const;
    int GetFreeCellsCount() const;
    // A random cell that is both marked free and really empty, or nullptr.
    Cell* GetRndFreeCellTransform();
    bool HaveTheSameMinionsOnMap() const;
    // At most one pair of equal-level minions (fewer than four ordered pairs).
    bool HaveThreeOrLessTheSameMinionsOnMap() const;
    void HighlightSelectedCells(const Cell* origin, int level);
    void HideAllHighlightedCells();
    void SetSiblIndexToAllCells();
    void OnLevelUp(int /*level*/) {}

    Cell* CellAt(int index) const;
    std::vector<Minion*> MinionsOnMap() const;

private:
    std::vector<Cell*> _scratch;
};
