/*
 * Answers the hook that asks whether gems are raining; a scene without a GemsRain component counts
 * as not raining.
 */
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "events/CoinsBox.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/FlyingItem.hpp"
#include "events/GemsRain.hpp"
#include "events/GiftBox.hpp"
#include "events/MysteryBox.hpp"

namespace hooks {

bool GemStormRaining(engine::Scene& scene) {
    auto* rain = scene.Get<GemsRain>();
    return rain && rain->rainActivated;
}

}  // namespace hooks
