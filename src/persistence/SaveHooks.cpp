#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"
#include "persistence/Save.hpp"

// What the core asks of the saved game.
namespace hooks {

void SaveGame(engine::Scene& scene) {
    if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
}

}  // namespace hooks
