#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The special boxes' texts and their reward panel.
namespace GameEvents::special {

std::string Localised(engine::Scene& scene, const std::string& term);
// A factor in its shortest decimal form: 2, 1.5, 2.25.
std::string ShortNumber(float value);
// The text without its <tag> markup.
std::string WithoutMarkup(const std::string& text);
// Shows the reward panel; without one the closing routine runs at once.
void ShowReward(engine::Scene& scene, const std::string& text, const std::string& sprite,
                std::function<void()> onClose);

}  // namespace GameEvents::special
