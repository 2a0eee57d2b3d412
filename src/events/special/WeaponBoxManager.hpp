#pragma once

#include <functional>
#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace GameEvents {

class WeaponsDelivery;

// The weapons box's reward: the reward panel, then a delivery of `WeaponsToSpawn` minions at the
// box-level upgrade's level. Also sold for tickets. Every prestige stops a running delivery.
class WeaponBoxManager : public engine::SingletonBehaviour<WeaponBoxManager> {
public:
    static constexpr const char* kLeftKey = "WeaponsDeliveryLeft";
    static constexpr const char* kRewardTerm = "NEW SKINS DROPPING NOW. cool!";

    std::string rewardSprite = "icon_weapon_box";
    int WeaponsToSpawn = 18;
    WeaponsDelivery* delivery = nullptr;
    std::function<void()> onVideoEffectClose;

    void Awake() override;
    void Start() override;

    // The video's reward (false) or the free first box (true).
    void OnVideoWatched(bool forFree = false);
    // The delivery paid with tickets (and the video's reward after its analytics event).
    void ShowEffect();
    void IncreaseSpawnedWeaponCounterFromDoubleBox();
    void StopSpawning();
    int spawnedWeaponCounter() const;

private:
    void Announce(const std::string& text);
};

}  // namespace GameEvents
