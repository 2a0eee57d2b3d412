/*
 * Writes the percent label with the same 10 + level rule as OfflineProduction, so level 2 reads
 * 12%.
 */
#include "progression/OfflineProductionCurrentPercents.hpp"

#include <string>

#include "engine/Node.hpp"

namespace Upgrades {

void OfflineProductionCurrentPercents::OnLevelUp(int currLevel) {
    if (percentsText && percentsText->text)
        percentsText->text->text = "Currently " + std::to_string(currLevel + 10) + "%";
}

}  // namespace Upgrades
