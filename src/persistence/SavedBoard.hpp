#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The saved game's view of the board: what is in the cells, as (level, cell) entries, and the
// way saved entries come back. Answers an empty board while the scene has none.
class SavedBoard {
public:
    struct Entry {
        int level = 0;
        int cell = 0;
    };
    // A box that is kept as itself rather than as a minion: the knives box, the pick-a-box gift,
    // the coins, mystery and gift crates. Its kind is the item kind the cell shows; cell -1 is
    // a knives box still waiting for a free cell.
    struct ItemEntry {
        std::string kind;
        int cell = 0;
        bool operator==(const ItemEntry&) const = default;
    };
    static constexpr int kWaitingForCell = -1;

    // Whether the scene has a board to save at all.
    static bool Present(engine::Scene& scene);
    // Minions, then boxes (with the level each box records), each in cell order.
    static std::vector<Entry> Minions(engine::Scene& scene);
    static std::vector<Entry> Boxes(engine::Scene& scene);
    // The boxes kept as themselves, in cell order (bonus boxes are not among them), then the
    // opened ones whose reward is not settled yet (a fight not decided, a gift not picked, a
    // mystery panel not closed) and a knives box waiting for a free cell.
    static std::vector<ItemEntry> Items(engine::Scene& scene);

    static std::optional<int> LastUnlockedMinion(engine::Scene& scene);
    static void SetLastUnlockedMinion(engine::Scene& scene, int level);

    // Whether an entry can be placed at all: a level the game has and a cell of this board.
    static bool IsPlaceable(engine::Scene& scene, const Entry& entry);
    // Every entry comes back as a minion of its level in its cell (boxes included).
    static void Place(engine::Scene& scene, const std::vector<Entry>& entries);
    // Every kept box back in its cell, as itself. A cell that the placed entries hold, or that
    // is not free, loses its box with an error logged; so does a kind this scene cannot place.
    static void PlaceItems(engine::Scene& scene, const std::vector<ItemEntry>& items,
                           const std::vector<Entry>& placed);
};
