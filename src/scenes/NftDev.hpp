#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace scenes {

// The NFT layer in the headless dump: the board's cells with their tokens, free mints, the
// counters, the market rows and the cart. Null in a scene without the layer. Secrets never
// appear: the account shows only whether it exists and its public address.
nlohmann::json DumpNft(engine::Scene& scene);

// Developer actions of the NFT layer.
void DevEnterNft(engine::Scene& scene);
void DevMergeBot(engine::Scene& scene, const nlohmann::json& args);
void DevReachability(engine::Scene& scene, const nlohmann::json& args);
void DevResetAirdrops(engine::Scene& scene);
// Switches the board to a live project of the service's list, by id or position, once the list
// has come (the next frames).
void DevSwitchProject(engine::Scene& scene, const nlohmann::json& args);
// A tap on a button of the layer by node path, for scripts of hosts without fingers (the
// desktop's --dev-script): refused for a node that is not shown or not a working button.
void DevPress(engine::Scene& scene, const nlohmann::json& args);
// Puts the item of a board cell on the market cell, as dragging it there does.
void DevSell(engine::Scene& scene, const nlohmann::json& args);

}  // namespace scenes
