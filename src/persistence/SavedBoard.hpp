#pragma once

#include <optional>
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

    // Whether the scene has a board to save at all.
    static bool Present(engine::Scene& scene);
    // Minions, then boxes (with the level each box records), each in cell order.
    static std::vector<Entry> Minions(engine::Scene& scene);
    static std::vector<Entry> Boxes(engine::Scene& scene);

    static std::optional<int> LastUnlockedMinion(engine::Scene& scene);
    static void SetLastUnlockedMinion(engine::Scene& scene, int level);

    // Whether an entry can be placed at all: a level the game has and a cell of this board.
    static bool IsPlaceable(engine::Scene& scene, const Entry& entry);
    // Every entry comes back as a minion of its level in its cell (boxes included).
    static void Place(engine::Scene& scene, const std::vector<Entry>& entries);
};
