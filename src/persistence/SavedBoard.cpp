/*
 * Translates between the live board and the flat (level, cell) pairs of the saved game. Minions
 * and Boxes collect the pairs from the map, and Place hands them back to the minions manager.
 * IsPlaceable is the filter callers run on each stored entry first, as Place does not check again.
 * Nothing is kept here: each call looks the map and manager up in the scene.
 */
#include "persistence/SavedBoard.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/Crate.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"

bool SavedBoard::Present(engine::Scene& scene) {
    // Both are needed: the cells come from the map, the highest unlocked level from the manager.
    return scene.Get<Map>() && scene.Get<MinionsManager>();
}

std::vector<SavedBoard::Entry> SavedBoard::Minions(engine::Scene& scene) {
    std::vector<Entry> entries;
    Map* map = scene.Get<Map>();
    if (!map) return entries;
    for (Minion* minion : map->MinionsOnMap()) {
        // A minion under a finger still belongs to the cell it was lifted from.
        if (Cell* cell = minion->GetCell()) entries.push_back({minion->Index, cell->CellIndex});
    }
    // Sorting by cell makes the saved order independent of the order in which the map lists its
    // minions.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
    return entries;
}

std::vector<SavedBoard::Entry> SavedBoard::Boxes(engine::Scene& scene) {
    std::vector<Entry> entries;
    Map* map = scene.Get<Map>();
    if (!map) return entries;
    for (Cell* cell : map->Cells) {
        if (!cell) continue;
        // The cast gives null for an empty cell or one holding something else, so only crates are
        // recorded.
        if (auto* crate = dynamic_cast<Crate*>(cell->Item()))
            entries.push_back({crate->MinionIndex, cell->CellIndex});
    }
    return entries;
}

std::optional<int> SavedBoard::LastUnlockedMinion(engine::Scene& scene) {
    if (auto* minions = scene.Get<MinionsManager>()) return minions->LastUnlockedMinion;
    return std::nullopt;
}

void SavedBoard::SetLastUnlockedMinion(engine::Scene& scene, int level) {
    if (auto* minions = scene.Get<MinionsManager>()) minions->LastUnlockedMinion = level;
}

bool SavedBoard::IsPlaceable(engine::Scene& scene, const Entry& entry) {
    Map* map = scene.Get<Map>();
    // Levels run from 0 to kLevelCount - 1. The cell's range is tested before it is used as an
    // index, and a null slot in the map is refused. Whether the cell is already occupied is not
    // checked.
    if (!map || entry.level < 0 || entry.level >= MinionsManager::kLevelCount) return false;
    return entry.cell >= 0 && entry.cell < static_cast<int>(map->Cells.size()) &&
           map->Cells[static_cast<std::size_t>(entry.cell)] != nullptr;
}

void SavedBoard::Place(engine::Scene& scene, const std::vector<Entry>& entries) {
    auto* minions = scene.Get<MinionsManager>();
    if (!minions) return;
    // The manager takes two parallel lists, so position i in both must come from the same entry.
    std::vector<int> levels, cells;
    for (const Entry& entry : entries) {
        levels.push_back(entry.level);
        cells.push_back(entry.cell);
    }
    minions->LoadMinionsOnStart(levels, cells);
}
