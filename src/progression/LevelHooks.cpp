/*
 * Connects scene-level calls to the player level and the board level, looking the component up on
 * each call; without it a call changes nothing and the state query gives nullopt.
 */
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelSystem.hpp"
#include "progression/LevelsManager.hpp"

namespace hooks {

void AddLevelPoints(engine::Scene& scene, double points) {
    if (auto* levels = scene.Get<Levels::LevelsManager>()) levels->AddPoints(points);
}

std::optional<PlayerLevelState> PlayerLevel(engine::Scene& scene) {
    auto* levels = scene.Get<Levels::LevelsManager>();
    if (!levels) return std::nullopt;
    return PlayerLevelState{levels->GetCurrentPoints(), levels->GetCurrentLevel()};
}

void SetPlayerLevel(engine::Scene& scene, double points, int level) {
    auto* levels = scene.Get<Levels::LevelsManager>();
    if (!levels) return;
    // Both values go in before the bar is drawn, because ShowRestoredPoints measures the points
    // against the threshold of the level.
    levels->SetCurrentPoints(points);
    levels->SetCurrentLevel(level);
    levels->ShowRestoredPoints();
}

void SetBoardLevel(engine::Scene& scene, int level, int progress) {
    if (auto* board = scene.Get<LevelSystem>()) board->SetFromSave(level, progress);
}

}  // namespace hooks
