/*
 * Writes an upgrade's level label, counting from 1 for the player: level 0 reads "LVL1" when no
 * localisation service exists.
 */
#include "progression/LevelLabel.hpp"

#include <string>

#include "engine/Scene.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace Upgrades {

void ShowLevelLabel(engine::Scene& scene, engine::Node* label, int level) {
    if (!label || !label->text) return;
    platform::Localisation* texts = scene.Services().localisation;
    label->text->text = (texts ? texts->Get("LVL") : std::string("LVL")) + std::to_string(level + 1);
}

}  // namespace Upgrades
