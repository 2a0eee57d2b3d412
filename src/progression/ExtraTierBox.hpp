#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Chance that an opened box gives one level more: a draw 0..99 at most 5 + level.
class ExtraTierBox : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeExtraTierBoxLevel";

    ExtraTierBox() : StoredUpgrade(kKey) {}

    float Threshold() const;
    bool CanSpawnExtraTierBox();
};

}  // namespace Upgrades
