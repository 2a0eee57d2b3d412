#include "scenes/GameScene.hpp"

#include "engine/Scene.hpp"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    engine::Node& background = scene.Root().AddChild("Background");
    background.anchorMin = {0, 0};
    background.anchorMax = {1, 1};
    background.sizeDelta = {0, 0};
    background.AddImage("game_background").raycastTarget = false;
}

}  // namespace scenes
