#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The 56 tuning keys of a configuration record, in the record's order, with the text each one
// carries when a document does not set it.
enum class ConfigKind { Bool, Int, Float };

struct ConfigKey {
    const char* name;
    const char* defaultValue;
    ConfigKind kind;
    bool positive;  // numbers: must be above 0 (else at least 0)
};

const std::vector<ConfigKey>& ConfigKeys();
const ConfigKey* FindConfigKey(std::string_view name);

// Value texts as every record holds them: booleans are "true" in any letter case, numbers are
// read with a point as decimal separator whatever the device's language.
bool ConfigTrue(std::string_view text);
bool ConfigFalse(std::string_view text);
// A whole number (surrounding spaces allowed); nullopt for a fraction, a text or an overflow.
std::optional<int> ConfigInt(std::string_view text);
// A finite number with a point as decimal separator; nullopt otherwise.
std::optional<double> ConfigFloat(std::string_view text);
