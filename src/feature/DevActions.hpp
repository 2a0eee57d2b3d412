#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

// What every feature's headless developer actions are made of: the action, its refusal, and the
// argument readers.
namespace feature {

// The game's first scene (the splash that loads the game scene).
inline constexpr int kSplashSceneIndex = 0;

// A developer action refused for a reason the script's author can fix (missing argument, no
// such feature in this scene).
class DevError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DevAction {
    std::string name;
    std::string help;  // one line for --help
    std::function<void(engine::Scene&, const nlohmann::json& args)> run;
};

// Argument readers: each refuses a missing, mistyped or out-of-range argument with a DevError
// naming it. Whole numbers are checked against [min, max] before they are narrowed.
double RequireNumber(const nlohmann::json& args, const char* key);
// A number, or one of the texts "NaN", "Infinity" and "-Infinity" that dumps write for them.
double RequireAmount(const nlohmann::json& args, const char* key);
int RequireInt(const nlohmann::json& args, const char* key, int min = std::numeric_limits<int>::min(),
               int max = std::numeric_limits<int>::max());
bool RequireBool(const nlohmann::json& args, const char* key);
bool OptionalBool(const nlohmann::json& args, const char* key, bool fallback);
// `value` as an int when it is a whole number within int's range.
std::optional<int> AsInt(const nlohmann::json& value);

// The refusal for a feature the current scene lacks; before the game scene has started (the
// first scene's splash), it says so and what to do.
DevError MissingFeature(const engine::Scene& scene, const std::string& what);

// The scene's component of type T, or the refusal naming `what`.
template <typename T>
T& Require(engine::Scene& scene, const char* what);

}  // namespace feature

#include "engine/Scene.hpp"

template <typename T>
T& feature::Require(engine::Scene& scene, const char* what) {
    auto* component = scene.template Get<T>();
    if (!component) throw MissingFeature(scene, what);
    return *component;
}
