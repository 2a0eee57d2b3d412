#pragma once

#include "progression/UpgradeBase.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

// Speed: each level takes 0.1 s off the box drop interval (7.9 s at level 0).
class FasterBoxes : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeFasterBoxesLevel";
    // Level 79 leaves the drop interval at almost nothing and 80 makes it negative.
    static constexpr int kMaxLevelLimit = 79;

    engine::Node* simpleVersionLevelText = nullptr;

    FasterBoxes() : StoredUpgrade(kKey) {}

    // The level the drop interval and the label use: a stored level outside 0 to MaxLevel - 1
    // (a damaged or hand-edited store) is cut to that range.
    int Level() const;

    void Start() override;
    void OnUpgradeBought() override;
    void ResetUpgrade() override;

private:
    void ApplyInterval();
};

}  // namespace Upgrades
