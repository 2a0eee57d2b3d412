/*
 * Rolls for the extra level: at level 3 the threshold is 8, so draws 0 to 8 pass.
 */
#include "progression/ExtraTierBox.hpp"

#include "engine/Scene.hpp"
#include "progression/SinglePrecision.hpp"

namespace Upgrades {

float ExtraTierBox::Threshold() const { return Accumulate(5.f, 1.f, CurrentLevel); }

bool ExtraTierBox::CanSpawnExtraTierBox() {
    return static_cast<float>(GetScene().GetRandom().Range(0, 100)) <= Threshold();
}

}  // namespace Upgrades
