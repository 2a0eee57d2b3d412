#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Tuning;

namespace feature {

struct DevAction;

// One feature of the game scene, as the scene's build list names it: how it is built, what a
// developer can make it do, and what the headless dump shows of it. A feature is its folder and
// one entry in that list (src/scenes/GameFeatures.cpp).
struct Module {
    const char* name;  // the feature, as the list and messages name it
    // Adds the feature's components and nodes to the game scene; `managers` holds the managers'
    // components; values the rules leave open come from `tuning` (assets/tuning.json).
    void (*build)(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) = nullptr;
    // Appends the feature's headless developer actions.
    void (*addDevActions)(std::vector<DevAction>& actions) = nullptr;
    // Writes the feature's fields into the headless dump (`out` is the dump's top-level object).
    void (*dump)(engine::Scene& scene, nlohmann::json& out) = nullptr;
};

}  // namespace feature
