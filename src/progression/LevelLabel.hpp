#pragma once

namespace engine {
class Node;
class Scene;
}

namespace Upgrades {

// The simple version's level labels: the localised "LVL" followed directly by level + 1.
void ShowLevelLabel(engine::Scene& scene, engine::Node* label, int level);

}  // namespace Upgrades
