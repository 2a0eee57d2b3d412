#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Scene.hpp"

class Cell;

// The bonus boxes a saved board keeps, each named by the kind its cell item reports, and put back
// by the feature that owns it. Features join in their Awake (joining again replaces the entry).
// The board is also saved while the scene closes, when its components are already on their way
// out: so an entry looks its feature up when it is called, and does nothing without it.
class KeptBoxes {
public:
    // Puts a saved box back in a free cell; false when it cannot be placed in this scene.
    using Restore = std::function<bool(Cell&)>;
    // The cell of a box that is opened but not settled yet (kept where it lay, or moved).
    using Opened = std::function<std::optional<int>()>;

    struct Kind {
        std::string name;
        Restore restore;
        // Brings back a box that was kept without a cell (only kinds that can wait for one).
        std::function<void()> later;
    };
    struct Unsettled {
        int priority;
        std::string kind;
        Opened cell;
        bool owed;  // kept as it is (a box owed without a cell), not moved to a free cell
    };

    static KeptBoxes& Of(engine::Scene& scene) { return scene.Seam<KeptBoxes>(); }

    void Keep(std::string kind, Restore restore, std::function<void()> later = {}) {
        std::erase_if(_kinds, [&](const Kind& k) { return k.name == kind; });
        _kinds.push_back({std::move(kind), std::move(restore), std::move(later)});
    }
    // The saved board lists these after the boxes in the cells, lower priority first.
    void KeepOpened(int priority, std::string kind, Opened cell) {
        Add({priority, std::move(kind), std::move(cell), false});
    }
    void KeepOwed(int priority, std::string kind, Opened cell) {
        Add({priority, std::move(kind), std::move(cell), true});
    }

    const Kind* Find(std::string_view kind) const {
        for (const Kind& k : _kinds)
            if (k.name == kind) return &k;
        return nullptr;
    }
    const std::vector<Unsettled>& UnsettledBoxes() const { return _unsettled; }

private:
    void Add(Unsettled entry) {
        std::erase_if(_unsettled, [&](const Unsettled& u) { return u.kind == entry.kind && u.owed == entry.owed; });
        _unsettled.push_back(std::move(entry));
        std::stable_sort(_unsettled.begin(), _unsettled.end(),
                         [](const Unsettled& a, const Unsettled& b) { return a.priority < b.priority; });
    }
    std::vector<Kind> _kinds;
    std::vector<Unsettled> _unsettled;
};
