#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "persistence/ConfigValue.hpp"

class parseJSON;
namespace engine {
class Node;
}

// Keeps the configuration's values and pushes them into the features that bound their keys.
// A feature binds its keys in its Awake (which every component gets, on an inactive node too,
// before any Start); a record or cohort value applied before that is kept and handed to the
// feature as it binds, in the order it came, so the feature ends with the same values either way.
// Values of keys nobody has bound yet stay stored. A value of the wrong kind (a fraction or a text
// in a whole-number key, a text in a number key, a negative time or price) is logged with its key
// and the feature keeps its value.
class ConfigHandler : public engine::SingletonBehaviour<ConfigHandler> {
public:
    using Apply = std::function<void(const ConfigValue&)>;
    using Condition = std::function<bool()>;

    std::string debugText;
    engine::Node* debugLabel = nullptr;
    bool applied = false;  // a record has been applied in this scene

    void ApplyConfig(const parseJSON& config);
    void ApplyParametherFromABTest(const std::string& key, const std::string& value);
    // A line of the configuration pipeline for the debug text (and its label, when shown).
    void AddDebugText(const std::string& text);

    // Binds a key to what `owner` does with its values; `when`, if given, must hold at the time a
    // value comes, or the value leaves the feature alone. The binding ends with its owner.
    void Bind(const engine::Component& owner, std::string_view key, Apply apply,
              Condition when = {});
    // Binds a key to a field: a switch takes "true" (any letter case) as on and every other text
    // as off; a number takes the key's valid numbers only.
    template <typename T>
    void Bind(const engine::Component& owner, std::string_view key, T* field, Condition when = {}) {
        Bind(
            owner, key, [field](const ConfigValue& value) { Assign(value, *field); },
            std::move(when));
    }
    // The same from a feature that may be in a scene without configuration.
    template <typename... Args>
    static void BindIn(const engine::Component& owner, std::string_view key, Args&&... args) {
        if (auto* handler = owner.Get<ConfigHandler>())
            handler->Bind(owner, key, std::forward<Args>(args)...);
    }

private:
    struct Binding {
        engine::OwnerId owner;
        Apply apply;
        Condition when;
    };
    struct Received {
        std::string text;
        ConfigSource source;
    };
    template <typename T>
    static void Assign(const ConfigValue& value, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            field = value.True();
        } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
            field = value.True();
        } else if constexpr (requires { typename T::value_type; }) {
            if (auto number = value.Number()) field = static_cast<typename T::value_type>(*number);
        } else {
            if (auto number = value.Number()) field = static_cast<T>(*number);
        }
    }

    void Receive(const ConfigKey& key, const std::string& text, ConfigSource source);
    void Run(const Binding& binding, const ConfigKey& key, const Received& value);
    void ApplySimpleVersion(const std::string& value, ConfigSource source);
    void Debug(std::string_view key, const std::string& value);
    void RefreshLabel();

    // Per key: the last record's value, then the cohort values applied after it.
    std::map<std::string, std::vector<Received>, std::less<>> _received;
    std::map<std::string, std::vector<Binding>, std::less<>> _bindings;
};
