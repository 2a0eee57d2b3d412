#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Shortens the time between gem storms by 6 s a level. The storms already passed pick the base
// interval and survive every prestige.
class MoreStorms : public StoredUpgrade {
public:
    static constexpr const char* kKey = "UpgradeMoreStormsLevel";
    static constexpr const char* kPassedStormsKey = "PassedStormsCount";
    static constexpr float kSecondsPerLevel = 6.f;

    int passedStormsCount = 0;
    float frequencyPinataFirst = 180;
    float frequencyPinataSecond = 240;
    float frequencyPinataThird = 300;

    MoreStorms() : StoredUpgrade(kKey) { Currency = ::Upgrades::Currency::Gems; }

    void LoadLevel() override;
    float GetTimeBetweenStorms() const;
    void OnStormEnded();
};

}  // namespace Upgrades
