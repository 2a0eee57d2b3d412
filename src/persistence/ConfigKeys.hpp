#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The 56 tuning keys of a configuration record: the one table of their names, the text each one
// carries when a document does not set it, their kinds, and where a record applies them. The
// features that own the values bind to them by name (see ConfigHandler::Bind).
enum class ConfigKind { Bool, Int, Float };

// What sets a key apart from the plain ones.
enum ConfigKeyFlag : unsigned {
    kPositive = 1u << 0,        // numbers: must be above 0 (else at least 0)
    kListed = 1u << 1,          // a record's application lists the value in the debug text
    kBlankIsDefault = 1u << 2,  // a record with an empty text applies the default
    kBuiltInOnly = 1u << 3,     // never read from a document: it keeps its default
    kNoCohort = 1u << 4,        // read from the document's defaults only, never from a cohort
};

struct ConfigKey {
    const char* name;
    const char* defaultValue;
    ConfigKind kind;
    int applyAt;  // place when a record is applied (1 first); 0: the pass does not apply it
    unsigned flags;

    bool Has(ConfigKeyFlag flag) const { return (flags & flag) != 0; }
};

// In the record's order.
const std::vector<ConfigKey>& ConfigKeys();
// The keys a record's application goes through, in its order.
const std::vector<const ConfigKey*>& ConfigApplyOrder();
const ConfigKey* FindConfigKey(std::string_view name);

// Value texts as every record holds them: booleans are "true" in any letter case, numbers are
// read with a point as decimal separator whatever the device's language.
bool ConfigTrue(std::string_view text);
bool ConfigFalse(std::string_view text);
// A whole number (surrounding spaces allowed); nullopt for a fraction, a text or an overflow.
std::optional<int> ConfigInt(std::string_view text);
// A finite number with a point as decimal separator; nullopt otherwise.
std::optional<double> ConfigFloat(std::string_view text);
