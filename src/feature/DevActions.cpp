/*
 * Reads and checks the arguments of developer actions. Each Require reader returns a usable value
 * or throws a DevError whose text names the argument. Whole numbers pass through AsInt, which
 * reports failure as an empty result, so that RequireInt can word the refusal. MissingFeature
 * builds its error and leaves the throwing to the caller.
 */
#include "feature/DevActions.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/Scene.hpp"

namespace feature {

namespace {

std::string RangeText(int min, int max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

double RequireNumber(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number())
        throw DevError(std::string("needs a number \"") + key + "\"");
    return it->get<double>();
}

double RequireAmount(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    // JSON has no literals for these three values, so they travel as text. Any other text falls
    // through to the refusal below.
    if (it != args.end() && it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    if (it == args.end() || !it->is_number())
        throw DevError(std::string("needs a number \"") + key + "\" (or \"NaN\", \"Infinity\", \"-Infinity\")");
    return it->get<double>();
}

std::optional<int> AsInt(const nlohmann::json& value) {
    // Unsigned values must be tested first, because the library also counts them as integers. Read
    // as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    // Fractions, text and booleans end here, and so does 2.0, which is stored as floating point.
    return std::nullopt;
}

int RequireInt(const nlohmann::json& args, const char* key, int min, int max) {
    auto it = args.find(key);
    std::optional<int> value = it == args.end() ? std::nullopt : AsInt(*it);
    if (!value || *value < min || *value > max) {
        // With a range of 1 to 5 and a given 7, the message ends "from 1 to 5, not 7"; a missing
        // argument has no "not" part.
        std::string message = std::string("needs \"") + key + "\" as " + RangeText(min, max);
        if (it != args.end()) message += ", not " + it->dump();
        throw DevError(message);
    }
    return *value;
}

bool RequireBool(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_boolean())
        throw DevError(std::string("needs \"") + key + "\" as true or false" +
                       (it == args.end() ? std::string() : ", not " + it->dump()));
    return it->get<bool>();
}

bool OptionalBool(const nlohmann::json& args, const char* key, bool fallback) {
    // The fallback covers only an absent key: a present null or 1 is still refused.
    return args.contains(key) ? RequireBool(args, key) : fallback;
}

DevError MissingFeature(const engine::Scene& scene, const std::string& what) {
    if (scene.BuildIndex() == kSplashSceneIndex)
        return DevError("the game scene has not started yet (the splash loads it after 1 s): advance 2 s first, "
                        "e.g. {\"cmd\":\"advance\",\"seconds\":2}");
    return DevError("the scene \"" + scene.Name() + "\" has no " + what);
}

}  // namespace feature
