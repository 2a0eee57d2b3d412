#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

// The percent label of the coins offline-production row: "Currently 12%".
class OfflineProductionCurrentPercents
    : public engine::SingletonBehaviour<OfflineProductionCurrentPercents> {
public:
    engine::Node* percentsText = nullptr;

    void OnLevelUp(int currLevel);
};

}  // namespace Upgrades
