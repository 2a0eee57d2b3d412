#pragma once

#include <string>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"

class parseJSON;
namespace engine {
class Node;
}

// Pushes a configuration record, or one A/B cohort value, into the features that own the
// values. A value of the wrong kind (a fraction or a text in a whole-number key, a text in a
// number key, a negative time or price) is logged with its key and the feature keeps its value.
class ConfigHandler : public engine::SingletonBehaviour<ConfigHandler> {
public:
    std::string debugText;
    engine::Node* debugLabel = nullptr;
    bool applied = false;  // a record has been applied in this scene

    void ApplyConfig(const parseJSON& config);
    void ApplyParametherFromABTest(const std::string& key, const std::string& value);
    // A line of the configuration pipeline for the debug text (and its label, when shown).
    void AddDebugText(const std::string& text);

private:
    enum class Source { Record, Cohort };
    void ApplyKey(std::string_view key, const std::string& value, Source source);
    void ApplySimpleVersion(const std::string& value, Source source);
    void Debug(std::string_view key, const std::string& value);
    void RefreshLabel();
};
