/*
 * Rolls for a second box: at level 10 the threshold is 10, so draws 0 to 10 pass.
 */
#include "progression/DoubledBoxes.hpp"

#include "engine/Scene.hpp"
#include "progression/SinglePrecision.hpp"

namespace Upgrades {

float DoubledBoxes::Threshold() const { return Accumulate(5.f, 0.5f, CurrentLevel); }

bool DoubledBoxes::CanSpawnDoubleBox() {
    return static_cast<float>(GetScene().GetRandom().Range(0, 100)) <= Threshold();
}

}  // namespace Upgrades
