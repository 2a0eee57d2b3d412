/*
 * Interprets the text of one configuration value by the kind and flags of its key. The range rules
 * live in Problem, and Number applies them before it converts; Int and Float go through Number, so
 * they never give out a value that breaks its key's range. Switch also weighs where the value came
 * from.
 */
#include "persistence/ConfigValue.hpp"

#include "persistence/ConfigKeys.hpp"

namespace {

// A float field holds at most this much.
constexpr double kFloatLimit = 3.0e38;

}  // namespace

bool ConfigValue::True() const {
    return ConfigTrue(_text);
}
bool ConfigValue::False() const {
    return ConfigFalse(_text);
}

// Bool keys have no branch here, so any text passes for them.
std::optional<std::string> ConfigValue::Problem(const ConfigKey& key, std::string_view text) {
    const bool positive = key.Has(kPositive);
    if (key.kind == ConfigKind::Int) {
        auto number = ConfigInt(text);
        if (!number) return "is not a whole number";
        if (*number < 0 || (positive && *number == 0)) return "is out of range";
    } else if (key.kind == ConfigKind::Float) {
        auto number = ConfigFloat(text);
        if (!number) return "is not a number";
        if (*number < 0 || (positive && *number <= 0) || *number > kFloatLimit)
            return "is out of range";
    }
    return std::nullopt;
}

std::optional<double> ConfigValue::Number() const {
    if (_key.kind == ConfigKind::Bool || Problem(_key, _text)) return std::nullopt;
    if (_key.kind == ConfigKind::Int) return ConfigInt(_text);
    // Rounded through float so that Number and Float agree: "3.6" is about 3.5999999 in both. The
    // limit checked in Problem keeps the cast finite.
    return static_cast<double>(static_cast<float>(*ConfigFloat(_text)));
}

std::optional<int> ConfigValue::Int() const {
    if (_key.kind != ConfigKind::Int) return std::nullopt;
    auto number = Number();
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<float> ConfigValue::Float() const {
    auto number = Number();
    if (!number) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<bool> ConfigValue::Switch() const {
    if (True()) return true;
    // For "maybe" a record gives false, while a cohort value falls through to nullopt.
    if (FromRecord() || False()) return false;
    return std::nullopt;
}
