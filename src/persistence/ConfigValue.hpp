#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ConfigKey;

// Where a value comes from: a whole record, or one A/B cohort value applied after it. Some keys
// treat the two differently (a record switches the player level off on any text but "true",
// a cohort value only on "false").
enum class ConfigSource { Record, Cohort };

// One value of a key as a feature receives it. Numbers are read by the key's kind with a point as
// decimal separator whatever the device's language; a number that breaks the key's range reads
// as nullopt (the handler has logged it), and the feature keeps its value.
class ConfigValue {
public:
    ConfigValue(const ConfigKey& key, std::string_view text, ConfigSource source)
        : _key(key), _text(text), _source(source) {}

    bool FromRecord() const { return _source == ConfigSource::Record; }
    std::string_view Text() const { return _text; }
    bool True() const;
    bool False() const;
    // The whole number or number of an Int or Float key, within its range.
    std::optional<double> Number() const;
    std::optional<int> Int() const;
    std::optional<float> Float() const;
    // A feature switch: "true" turns it on; a record turns it off on any other text, a cohort
    // value only on "false" (nullopt: nothing changes).
    std::optional<bool> Switch() const;

    // Why the text cannot be applied to its key ("is not a whole number"), nullopt when it can.
    static std::optional<std::string> Problem(const ConfigKey& key, std::string_view text);

private:
    const ConfigKey& _key;
    std::string_view _text;
    ConfigSource _source;
};
