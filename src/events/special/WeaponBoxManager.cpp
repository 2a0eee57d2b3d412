#include "events/special/WeaponBoxManager.hpp"

#include "ads/VideoWatchedEffect.hpp"
#include "core/FeatureHooks.hpp"
#include "core/PrestigeListeners.hpp"
#include "events/EventsUi.hpp"
#include "events/special/GoldenBoxManager.hpp"
#include "events/special/SpecialText.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "persistence/ConfigHandler.hpp"

namespace GameEvents {

void WeaponBoxManager::Awake() {
    ConfigHandler::BindIn(*this, "weapons_delivery_weapons_count", &WeaponsToSpawn);
    // Every prestige ends a running delivery: the board it would fill has gone.
    PrestigeListeners::Of(GetScene()).Join(*this, 400, [this](PrestigeKind, PrestigeMoment moment) {
        if (moment == PrestigeMoment::RunReset) StopSpawning();
    });
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::WeaponBox, [this] { OnVideoWatched(false); });
}

void WeaponBoxManager::Start() {
    onVideoEffectClose = [this] {
        if (delivery) delivery->Begin(WeaponsToSpawn);
    };
}

void WeaponBoxManager::OnVideoWatched(bool forFree) {
    if (!forFree) {
        hooks::SendAnalyticsEvent(GetScene(), "weaponbox_shown", {});
        ShowEffect();
        return;
    }
    Announce("+" + std::to_string(WeaponsToSpawn) + " " + special::Localised(GetScene(), kRewardTerm));
}

void WeaponBoxManager::ShowEffect() {
    Announce(std::to_string(WeaponsToSpawn) + " " + special::Localised(GetScene(), kRewardTerm));
}

// The reward is owed from the moment it is granted: a quit while the panel shows keeps it.
void WeaponBoxManager::Announce(const std::string& text) {
    if (delivery) delivery->Grant(WeaponsToSpawn);
    special::ShowReward(GetScene(), text, rewardSprite, onVideoEffectClose);
}

// The second minion of a doubled drop counts towards the delivery that is running (the golden one
// when only that runs).
void WeaponBoxManager::IncreaseSpawnedWeaponCounterFromDoubleBox() {
    if (delivery && delivery->CountExtraWeapon()) return;
    if (auto* golden = Get<GoldenBoxManager>(); golden && golden->delivery) golden->delivery->CountExtraWeapon();
}

void WeaponBoxManager::StopSpawning() {
    if (delivery) delivery->Stop();
    if (auto* golden = Get<GoldenBoxManager>(); golden && golden->delivery) golden->delivery->Stop();
}

int WeaponBoxManager::spawnedWeaponCounter() const { return delivery ? delivery->spawnedWeaponCounter : 0; }

}  // namespace GameEvents
