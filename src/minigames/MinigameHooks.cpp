/*
 * Answers whether the pinata is showing, and says no when the scene has no pinata.
 */
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "minigames/Pinata.hpp"
#include "minigames/ThrowingKnifes.hpp"

namespace hooks {

bool PinataShowing(engine::Scene& scene) {
    auto* pinata = scene.Get<Pinata::Pinata>();
    return pinata && pinata->IsShowing();
}

}  // namespace hooks
