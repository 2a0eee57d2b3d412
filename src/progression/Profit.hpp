#pragma once

#include "progression/UpgradeBase.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

// Each level adds 20 % to every minion's production, through the gold total.
class Profit : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeProfitLevel";
    static constexpr int kGoldPerLevel = 20;

    engine::Node* simpleVersionProfitText = nullptr;

    Profit() : StoredUpgrade(kKey) {}

    void Start() override;
    void OnUpgradeBought() override;
    void ResetUpgrade() override;

private:
    void Apply();
};

}  // namespace Upgrades
