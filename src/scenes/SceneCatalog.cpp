/*
 * Turns a scene index into a finished scene: the name list bounds the valid indices, and the index
 * then picks the builder that fills the new scene.
 */
#include "scenes/SceneCatalog.hpp"

#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "scenes/FirstScene.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/NftScene.hpp"

namespace scenes {

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names{"First", "Main", "Main_SimpleVersion", "Nft"};
    return names;
}

std::unique_ptr<engine::Scene> BuildScene(engine::Game& game, int index) {
    const auto& names = SceneNames();
    if (index < 0 || index >= static_cast<int>(names.size())) return nullptr;
    auto scene = std::make_unique<engine::Scene>(names[index], index, game.Services(), game.Seed(),
                                                 &game);
    // Indices 1 and 2 both take the last branch, so "Main" and "Main_SimpleVersion" are filled by
    // the same builder.
    if (index == kFirstScene)
        BuildFirstScene(*scene);
    else if (index == kNftScene)
        BuildNftScene(*scene);
    else
        BuildGameScene(*scene);
    return scene;
}

}  // namespace scenes
