// What the saved game hands the achievements after loading the first edition's save file.
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/achievements/Achievements.hpp"

namespace hooks {

void RestoreAchievements(engine::Scene& scene, const std::vector<std::int32_t>& levels,
                         const std::vector<std::int32_t>& points, const std::vector<bool>& rewards) {
    if (auto* achievements = scene.Get<Achievements>())
        achievements->Restore(std::vector<int>(levels.begin(), levels.end()),
                              std::vector<int>(points.begin(), points.end()), rewards);
}

}  // namespace hooks
