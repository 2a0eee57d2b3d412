#pragma once

#include "progression/SwitcherUI.hpp"

namespace Prestige {

// The prestige panel's tabs work as the upgrade tabs do: the coins state shows the guns view
// (coinsUpgradesView), the gems state the stars view (gemsUpgradesView), and the coming-soon view.
class PrestigeSwitcherUI : public Upgrades::SwitcherUI {};

}  // namespace Prestige
