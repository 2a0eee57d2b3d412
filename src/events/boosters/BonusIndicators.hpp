#pragma once

#include "engine/Geometry.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace RoundBooster {

// The strip above the drop slider ("Canvas/BonusIndicators") where the running round and card
// boosters show their countdowns, each in a slot of its own so that none covers another.
enum class IndicatorSlot { SpeedUp = 0, Coins = 1, DoubleDrop = 2, PowerUp = 3 };

// A hidden pill in its slot: the booster's icon and its "#00:00" countdown (`timer`).
engine::Node& BonusIndicator(engine::Scene& scene, IndicatorSlot slot, const char* name, const char* icon,
                             engine::Node*& timer);

}  // namespace RoundBooster
