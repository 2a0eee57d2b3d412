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

void StartMysteryBoxTimer(engine::Scene& scene) {
    if (auto* box = scene.Get<MysteryBox>()) box->StartTimer();
}

void StartCoinsBoxTimer(engine::Scene& scene) {
    if (auto* box = scene.Get<CoinsBox>()) box->StartTimerWithDelay();
}

void StartGiftBox(engine::Scene& scene) {
    if (auto* gift = scene.Get<GiftBox>()) gift->StartIfAvailable();
}

}  // namespace hooks
