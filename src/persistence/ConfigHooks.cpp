/*
 * Reports whether the scene has a SimpleVersion component that is enabled; without the component
 * the answer is false.
 */
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "persistence/SimpleVersion.hpp"

namespace hooks {

bool SimpleVersionEnabled(engine::Scene& scene) {
    auto* simple = scene.Get<SimpleVersion>();
    return simple && simple->Enabled;
}

}  // namespace hooks
