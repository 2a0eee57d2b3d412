// What the core and the other features ask of the cards event: the board's double drop (the weapons
// delivery meets it through the minions' placement, which asks here), the knives fight's stronger
// minion and the upgrade prestige's free turn.
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "events/cards/CardsEventManager.hpp"

namespace hooks {

bool SecondChanceActive(engine::Scene& scene) {
    auto* cards = scene.Get<CardsEvent::CardsEventManager>();
    return cards && cards->enabled && cards->secondChanceActivated;
}

bool StrongerMinionActive(engine::Scene& scene) {
    auto* cards = scene.Get<CardsEvent::CardsEventManager>();
    return cards && cards->IsPowerUpActivated();
}

bool CardsEventPrestigeFree(engine::Scene& scene) {
    auto* cards = scene.Get<CardsEvent::CardsEventManager>();
    return cards && cards->IsPrestigeFree();
}

}  // namespace hooks
