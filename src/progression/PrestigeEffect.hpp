#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Prestige {

enum class PrestigeType { Guns = 0, Tanks = 1 };

// The celebration after a prestige; any tap or key closes it once it may be closed.
class PrestigeEffect : public engine::SingletonBehaviour<PrestigeEffect> {
public:
    static constexpr double kCloseAllowedAfter = 1.0;
    static constexpr double kHideDelay = 0.5;
    static constexpr const char* kDefaultName = "NEW WEAPON DISCOVERED";

    engine::Node* effectPanel = nullptr;
    engine::Node* nameText = nullptr;
    engine::Node* descriptionText = nullptr;
    engine::Node* prestigeTypeImage = nullptr;
    std::string gunsSpr = "icon_guns";
    std::string tankSpr = "icon_tank";
    engine::Node* titleAnim = nullptr;
    engine::Node* imageAnim = nullptr;
    engine::Node* nameAnim = nullptr;
    engine::Node* raysAnim = nullptr;
    engine::Node* mediumCircleAnim = nullptr;
    engine::Node* smallCircleAnim = nullptr;
    engine::Node* autoHideWeaponsElement = nullptr;
    bool canCloseEffect = false;
    bool autoHideWeaponsElementWasActive = false;

    void Update() override;
    void ShowEffect(PrestigeType type, int gunsParts);
    void Close();  // what any tap or key does while closing is allowed
    bool IsShowing() const;
};

}  // namespace Prestige
