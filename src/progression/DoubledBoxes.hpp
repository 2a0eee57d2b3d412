#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Chance that a dropped box brings a second one: a draw 0..99 at most 5 + 0.5 x level.
class DoubledBoxes : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeDoubledBoxesLevel";

    DoubledBoxes() : StoredUpgrade(kKey) {}

    float Threshold() const;
    bool CanSpawnDoubleBox();
};

}  // namespace Upgrades
