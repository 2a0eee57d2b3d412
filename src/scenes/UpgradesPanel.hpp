#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
class Scene;
}
class Tuning;

namespace scenes {

// The upgrades panel ("Canvas/UpgradesPanel": tabs, x1 / Max switch, one row per upgrade named
// after it, e.g. ".../Window/CoinsView/BetterBoxes/BuyButton"), the main-screen button that
// opens it ("Canvas/UpgradesButton" with its marker), the out-of-money offer and the super
// upgrade's reward panel, with every upgrade component in the list order other features rely
// on. The simple-version scene ("Main_SimpleVersion") puts the profit upgrade at positions 2
// and 11; the classic scene has no profit upgrade, whose gold would overwrite the gun parts of
// gold prestiges at every start.
void BuildUpgradesPanel(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

// The scene value names of the list, in list order, for the given mode.
std::vector<std::string> UpgradeTuningNames(bool simpleVersion);

// Developer actions: open the panel; buy one level (or Max) of the upgrade at `index` or named
// `key` (its tuning name or stored key).
void DevOpenUpgrades(engine::Scene& scene);
void DevBuyUpgrade(engine::Scene& scene, const nlohmann::json& args);
// Levels and next prices, for the headless dump.
nlohmann::json DumpUpgrades(engine::Scene& scene);

}  // namespace scenes
