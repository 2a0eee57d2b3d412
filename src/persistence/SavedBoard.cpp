#include "persistence/SavedBoard.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/CellItem.hpp"
#include "core/Crate.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/KeptBoxes.hpp"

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

namespace {

using ItemEntry = SavedBoard::ItemEntry;

// An opened crate is gone from its cell at once, though its node lasts to the end of the frame.
bool StillOnTheBoard(engine::Node& node, const CellItem& item) {
    return !node.IsBeingDestroyed() && !item.Spent();
}

// The cell an opened box is kept in: its own when it is still free, else the first free one.
int FreeCellFor(const Map& map, int own, const std::vector<int>& used) {
    auto isFree = [&](int index) {
        const Cell* cell = map.CellAt(index);
        return cell && cell->IsEmpty && cell->IsReallyEmpty() &&
               std::find(used.begin(), used.end(), index) == used.end();
    };
    if (isFree(own)) return own;
    for (std::size_t i = 0; i < map.Cells.size(); ++i)
        if (isFree(static_cast<int>(i))) return static_cast<int>(i);
    return SavedBoard::kWaitingForCell;
}

}  // namespace

std::vector<SavedBoard::ItemEntry> SavedBoard::Items(engine::Scene& scene) {
    std::vector<ItemEntry> items;
    Map* map = scene.Get<Map>();
    if (!map) return items;
    const KeptBoxes& kept = KeptBoxes::Of(scene);
    for (Cell* cell : map->Cells) {
        if (!cell) continue;
        for (const auto& child : cell->GetNode()->Children()) {
            auto* item = child->GetComponent<CellItem>();
            if (!item || !StillOnTheBoard(*child, *item)) continue;
            std::string kind(item->ItemKind());
            if (kept.Find(kind)) items.push_back({kind, cell->CellIndex});
        }
    }
    // A box whose screen is open but whose reward is not settled yet is not spent: it is kept
    // where it lay, or in another free cell when that one has been filled since. A box owed
    // without a cell (a knives box a discovery earned on a full board) is kept as it is.
    std::vector<int> used;
    for (const KeptBoxes::Unsettled& unsettled : kept.UnsettledBoxes()) {
        const std::optional<int> cell = unsettled.cell();
        if (!cell) continue;
        if (unsettled.owed) {
            items.push_back({unsettled.kind, *cell});
            continue;
        }
        const int at = FreeCellFor(*map, *cell, used);
        const KeptBoxes::Kind* kind = kept.Find(unsettled.kind);
        if (at == kWaitingForCell && !(kind && kind->later)) {
            scene.GetLog().Warning("Saved game: the board is full; the open " + unsettled.kind + " is not kept");
            continue;
        }
        if (at != kWaitingForCell) used.push_back(at);
        items.push_back({unsettled.kind, at});
    }
    return items;
}

void SavedBoard::PlaceItems(engine::Scene& scene, const std::vector<ItemEntry>& items,
                            const std::vector<Entry>& placed) {
    Map* map = scene.Get<Map>();
    if (!map) return;
    engine::Log& log = scene.GetLog();
    auto skip = [&log](const ItemEntry& item, const std::string& why) {
        log.Error("Saved game: the " + item.kind + " of cell " + std::to_string(item.cell) + " " + why +
                  "; it is skipped.");
    };
    const KeptBoxes& boxes = KeptBoxes::Of(scene);
    for (const ItemEntry& item : items) {
        const KeptBoxes::Kind* kept = boxes.Find(item.kind);
        if (!kept) {
            skip(item, "is not a box this game keeps");
            continue;
        }
        // It looks for a cell once the saved minions are all back (the late ones after 1 s).
        if (item.cell == kWaitingForCell && kept->later) {
            kept->later();
            continue;
        }
        Cell* cell = map->CellAt(item.cell);
        const bool heldByMinion = std::any_of(placed.begin(), placed.end(),
                                              [&item](const Entry& e) { return e.cell == item.cell; });
        if (!cell) {
            skip(item, "names no cell of this board");
        } else if (heldByMinion || !cell->IsEmpty || !cell->IsReallyEmpty()) {
            skip(item, "shares its cell with another item");
        } else if (!kept->restore(*cell)) {
            skip(item, "cannot be placed in this scene");
        }
    }
}
