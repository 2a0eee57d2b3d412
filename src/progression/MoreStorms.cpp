/*
 * Works out the wait between storms from the upgrade level and a separately stored count of ended
 * storms.
 */
#include "progression/MoreStorms.hpp"

namespace Upgrades {

void MoreStorms::LoadLevel() {
    StoredUpgrade::LoadLevel();
    passedStormsCount = ReadInt(kPassedStormsKey);
}

float MoreStorms::GetTimeBetweenStorms() const {
    float seconds = 0;
    if (passedStormsCount == 0)
        seconds = frequencyPinataFirst;
    else if (passedStormsCount == 1)
        seconds = frequencyPinataSecond;
    else if (passedStormsCount >= 2)
        seconds = frequencyPinataThird;
    // With one storm passed and level 5, the wait is 240 - 5 x 6 = 210 s.
    for (int i = 0; i < CurrentLevel; ++i) seconds -= kSecondsPerLevel;
    return seconds;
}

void MoreStorms::OnStormEnded() {
    passedStormsCount += 1;
    WriteInt(kPassedStormsKey, passedStormsCount);
}

}  // namespace Upgrades
