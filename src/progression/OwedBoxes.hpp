#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"

// Boxes a feature has given the player but could not drop yet because the board was full. They
// are stored under the feature's key at once, so a quit or a restart keeps them, and each drops
// (a box of its level, `CratesManager::SpawnCrate`) on the first frame with a free cell.
class OwedBoxes : public engine::Component {
public:
    static constexpr double kBoardSettleSeconds = 1.5;
    std::string key;  // the stored list: levels joined by ","

    void Start() override;
    void Update() override;
    // Drops a box of `level` now if a cell is free, else owes it.
    void Give(int level);
    const std::vector<int>& Owed() const { return _owed; }

private:
    bool DropNow(int level);
    void Store();
    std::vector<int> _owed;
    bool _loaded = false;
};
