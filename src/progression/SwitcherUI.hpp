#pragma once

#include <string>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

enum class UpgradeSwithState : int { Coins = 0, Gems = 1, ComingSoon = 2 };

// The panel's tabs: guns (coin upgrades), stars (gem upgrades) and an optional coming-soon tab.
class SwitcherUI : public engine::Component {
public:
    UpgradeSwithState state = UpgradeSwithState::Coins;
    engine::Node* gunsImg = nullptr;
    engine::Node* starsImg = nullptr;
    engine::Node* comingSoonImg = nullptr;  // may be absent
    std::string gunsActiveSpr = "tab_guns_active", gunsInactiveSpr = "tab_guns";
    std::string starsActiveSpr = "tab_stars_active", starsInactiveSpr = "tab_stars";
    std::string comingSoonActiveSpr = "tab_soon_active", comingSoonInactiveSpr = "tab_soon";
    engine::Node* coinsUpgradesView = nullptr;
    engine::Node* gemsUpgradesView = nullptr;
    engine::Node* comingSoonView = nullptr;  // may be absent

    void OnClick_Switch(int s);
    // The same look without the click sound (the panel's first layout).
    void Show(UpgradeSwithState s);
};

}  // namespace Upgrades
