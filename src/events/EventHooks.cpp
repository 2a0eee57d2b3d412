/*
 * Lets code that includes only the hooks header reach the magnet, coin reward and ticket features.
 * Each function looks its object up in the scene on every call and has a defined result when it is
 * absent: false, zero tickets, or nothing spent.
 */
#include <vector>

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/GameEvents.hpp"
#include "events/MagnetMerge.hpp"
#include "events/RewardManagers.hpp"
#include "events/TicketBoosters.hpp"
#include "events/Tickets.hpp"
#include "events/RewardEffect.hpp"

namespace hooks {

bool MagnetMergeRunning(engine::Scene& scene) {
    auto* magnet = scene.Get<Tickets::MagnetMerge>();
    return magnet && magnet->IsActivated();
}

void PlayCoinRewardEffect(engine::Scene& scene, double coins) {
    auto* manager = scene.Get<GameEvents::CoinsBoxManager>();
    if (manager && manager->coinsRewardEffect) {
        manager->coinsRewardEffect->PlayRewardEffect(coins);
        // Returning here keeps the coins from also being added directly; that path serves scenes
        // without a reward effect.
        return;
    }
    if (auto* gm = scene.Get<GameManager>()) gm->AddCoins(coins);
}

int TicketsCount(engine::Scene& scene) {
    auto* tickets = scene.Get<Tickets::Tickets>();
    return tickets ? tickets->GetTicketsCount() : 0;
}

void SpendTickets(engine::Scene& scene, int tickets) {
    if (auto* wallet = scene.Get<Tickets::Tickets>()) wallet->DecreaseTicketsCount(tickets);
}

}  // namespace hooks
