/*
 * Answers questions about the board by scanning the cells on each call, so no count can go stale.
 * Room is judged by the cells' IsEmpty flag, which other code has to keep right; the random pick
 * also asks the cell itself.
 */
#include "core/Map.hpp"

#include "core/Cell.hpp"
#include "core/Minion.hpp"
#include "engine/Scene.hpp"

Cell* Map::CellAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Cells.size())) return nullptr;
    return Cells[static_cast<std::size_t>(index)];
}

bool Map::IsFreeCellAvailable() const {
    for (const Cell* cell : Cells)
        if (cell->IsEmpty) return true;
    return false;
}

int Map::GetFreeCellsCount() const {
    int count = 0;
    for (const Cell* cell : Cells)
        if (cell->IsEmpty) ++count;
    return count;
}

Cell* Map::GetRndFreeCellTransform() {
    // A cell marked free that fails IsReallyEmpty is left out, so this can return nullptr while
    // IsFreeCellAvailable says true.
    _scratch.clear();
    for (Cell* cell : Cells)
        if (cell->IsEmpty && cell->IsReallyEmpty()) _scratch.push_back(cell);
    if (_scratch.empty()) return nullptr;
    GetScene().GetRandom().Shuffle(_scratch);
    return _scratch.front();
}

std::vector<Minion*> Map::MinionsOnMap() const {
    std::vector<Minion*> all;
    for (const Cell* cell : Cells)
        for (Minion* m : cell->Minions()) all.push_back(m);
    return all;
}

bool Map::HaveTheSameMinionsOnMap() const {
    auto all = MinionsOnMap();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i]->Index == all[j]->Index) return true;
    return false;
}

bool Map::HaveThreeOrLessTheSameMinionsOnMap() const {
    auto all = MinionsOnMap();
    // Each equal pair counts twice, as (i, j) and (j, i): two alike give 2, two separate pairs
    // give 4, three alike give 6. Only 0 and 2 pass.
    int orderedPairs = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j)
            if (i != j && all[i]->Index == all[j]->Index) ++orderedPairs;
    return orderedPairs < 4;
}

void Map::HighlightSelectedCells(const Cell* origin, int level) {
    for (Cell* cell : Cells) {
        if (cell == origin || cell->IsEmpty || cell->MinionIndex != level) continue;
        // A matching MinionIndex is not enough; the cell must hold a minion now.
        if (cell->Minions().empty()) continue;
        cell->DisplaySelected();
    }
}

void Map::HideAllHighlightedCells() {
    for (Cell* cell : Cells) cell->HideSelected();
}

void Map::SetSiblIndexToAllCells() {
    for (Cell* cell : Cells) cell->SetSiblIndex();
}
