#pragma once

#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class UpgradeBase;

// One of the simple version's three upgrade buttons: a tap buys one level of its upgrade as a
// tap on its row would, and its details show the next price.
class SimpleUpgradeButton : public engine::Component {
public:
    static constexpr double kRefreshSeconds = 0.25;

    UpgradeBase* upgrade = nullptr;
    engine::Node* priceText = nullptr;

    void Start() override;
    void OnClick_Upgrade();
    void Refresh();
};

}  // namespace Upgrades
