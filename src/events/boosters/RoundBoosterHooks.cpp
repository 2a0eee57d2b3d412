// What the core and the other features ask of the round boosters and the locked cells.
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/GameEvent.hpp"
#include "events/boosters/RoundBoosterHandler.hpp"
#include "events/boosters/RoundBoosterManager.hpp"
#include "events/boosters/UnlockCellForVideo.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace hooks {

// False when the scene holds no handler, so callers can ask in any scene without a check of their
// own.
bool CoinsBoosterX10Activated(engine::Scene& scene) {
    auto* handler = scene.Get<RoundBooster::RoundBoosterHandler>();
    return handler && handler->CoinsBoosterX10Activated;
}

// Needs both parts: the manager shows the offer and the handler runs the effect. The module adds
// the manager only in the simple version's scene, so having the handler alone is not enough.
bool RoundBoosterOfferAvailable(engine::Scene& scene) {
    return scene.Get<RoundBooster::RoundBoosterManager>() && scene.Get<RoundBooster::RoundBoosterHandler>();
}

// The bonus-box spawner's pick, offered with the booster's own callbacks; an offer that runs out
// unwatched starts the spawner's next countdown.
void OfferRoundBooster(engine::Scene& scene, int eventType, float videoWaitSeconds, int durationSeconds) {
    using GameEvents::EventType;
    using RoundBooster::BoosterType;
    auto* manager = scene.Get<RoundBooster::RoundBoosterManager>();
    auto* handler = scene.Get<RoundBooster::RoundBoosterHandler>();
    // Leaving here runs no callback either, so this call does not restart the spawner's countdown.
    if (!manager || !handler) return;
    // Coins is the starting choice; the chain below replaces it for the magnet and the speed box,
    // and its last branch turns away whatever is not a coins box.
    BoosterType type = BoosterType::Coins;
    std::function<void()> start = [handler] { handler->StartCoins(); };
    // The coins countdown is shared with the cards event's boosters, so this end goes through the
    // check instead of calling StopCoins outright.
    std::function<void()> stop = [handler] { handler->StopCoinsIfDue(); };
    if (eventType == static_cast<int>(EventType::MagnetBox)) {
        type = BoosterType::Magnet;
        start = [handler] { handler->StartMagnet(); };
        stop = [handler] { handler->StopMagnet(); };
    } else if (eventType == static_cast<int>(EventType::SpeedBoostBox)) {
        type = BoosterType::SpeedUp;
        start = [handler] { handler->StartSpeedUp(); };
        stop = [handler] { handler->StopSpeedUp(); };
    } else if (eventType != static_cast<int>(EventType::CoinsBox)) {
        return;  // no round booster of that kind
    }
    platform::Localisation* texts = scene.Services().localisation;
    const char* term = RoundBooster::BoosterNameTerm(type);
    // Without a localisation service the raw term, such as "SPEED X2", becomes the label.
    manager->ShowBooster(type, videoWaitSeconds, static_cast<float>(durationSeconds), texts ? texts->Get(term) : term,
                         std::move(start), std::move(stop), [&scene] {
                             // Looked up when the callback runs, so a scene without a spawner
                             // simply skips the restart.
                             if (auto* spawner = scene.Get<GameEvents::BoxesSpawner>()) spawner->StartTimer();
                         });
}

// Does nothing in scenes without the locked cells. Repeated calls are harmless, because
// OnSimpleVersionInit returns early after its first run.
void InitLockableCells(engine::Scene& scene) {
    if (auto* cells = scene.Get<RoundBooster::UnlockCellForVideo>()) cells->OnSimpleVersionInit();
}

}  // namespace hooks
