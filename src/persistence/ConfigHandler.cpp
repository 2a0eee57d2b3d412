/*
 * Routes configuration values to the features bound to them. ApplyConfig and
 * ApplyParametherFromABTest feed Receive, which stores a value and runs the key's bindings; Bind
 * replays stored values to a latecomer, so either order works. The simple-version switch bypasses
 * this path and may load another scene.
 */
#include "persistence/ConfigHandler.hpp"

#include "engine/Scene.hpp"
#include "persistence/ConfigKeys.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/parseJSON.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

// Only appends; ApplyConfig refreshes the label once after its loop.
void ConfigHandler::Debug(std::string_view key, const std::string& value) {
    debugText += "\n" + std::string(key) + ": " + value;
}

void ConfigHandler::AddDebugText(const std::string& text) {
    debugText += text;
    RefreshLabel();
}

void ConfigHandler::RefreshLabel() {
    if (debugLabel && debugLabel->text) debugLabel->text->text = debugText;
}

// A record cannot turn a sticky simple version off: its value is not even read. Otherwise only a
// true value acts, and a false one leaves the stored switch alone.
void ConfigHandler::ApplySimpleVersion(const std::string& value, ConfigSource source) {
    engine::Scene& scene = GetScene();
    auto* simple = Get<SimpleVersion>();
    platform::Prefs* prefs = scene.Services().prefs;
    const bool active = scene.Name() == SimpleVersion::kSceneName;
    if (source == ConfigSource::Record && SimpleVersion::Sticky(scene)) {
        if (simple) simple->Enabled = true;
        if (!active) {
            scene.GetLog().Info("load simple scene");
            scene.LoadScene(SimpleVersion::kSceneName);
        }
        return;
    }
    if (!ConfigTrue(value)) return;
    // Stored before the scene test, so the choice is kept even when the simple scene is already
    // running.
    if (prefs) prefs->SetInt(SimpleVersion::kKey, 1);
    if (active) return;
    scene.GetLog().Info("load simple scene");
    scene.LoadScene(SimpleVersion::kSceneName);
}

void ConfigHandler::ApplyConfig(const parseJSON& config) {
    ApplySimpleVersion(config.GetValue("simple_version_enabled"), ConfigSource::Record);
    for (const ConfigKey* key : ConfigApplyOrder()) {
        std::string value = config.GetValue(key->name);
        // For keys with this flag an empty value becomes the default before it is stored, so
        // bindings see the default and not the blank.
        if (key->Has(kBlankIsDefault) && value.empty()) value = key->defaultValue;
        Receive(*key, value, ConfigSource::Record);
        if (key->Has(kListed)) Debug(key->name, value);
    }
    applied = true;
    RefreshLabel();
}

// A key that is unknown or has no positive `applyAt` leaves only its line in the debug text.
void ConfigHandler::ApplyParametherFromABTest(const std::string& key, const std::string& value) {
    debugText += "\n\nABTests: " + key + " " + value;
    if (key == "simple_version_enabled")
        ApplySimpleVersion(value, ConfigSource::Cohort);
    else if (const ConfigKey* definition = FindConfigKey(key);
             definition && definition->applyAt > 0)
        Receive(*definition, value, ConfigSource::Cohort);
    RefreshLabel();
}

// A problem is only logged here; the value is still stored and handed on. A numeric field keeps
// its value because Assign writes only when Number() yields one.
void ConfigHandler::Receive(const ConfigKey& key, const std::string& text, ConfigSource source) {
    if (auto problem = ConfigValue::Problem(key, text))
        GetScene().GetLog().Warning("config: " + std::string(key.name) + " = \"" + text + "\" " +
                                    *problem + "; the feature keeps its value");
    // With record "5" and cohort "7" the list is 5, 7; a new record "6" reduces it to 6.
    std::vector<Received>& received = _received[key.name];
    if (source == ConfigSource::Record) received.clear();  // a record starts the key afresh
    received.push_back({text, source});
    auto bound = _bindings.find(key.name);
    if (bound == _bindings.end()) return;  // stored until its feature binds
    // Copies and by index: a feature may bind or apply more while it takes the value.
    const Received value = received.back();
    for (std::size_t i = 0; i < bound->second.size(); ++i) {
        const Binding binding = bound->second[i];
        Run(binding, key, value);
    }
}

// The condition is tested at each delivery, not when binding, so the same binding may take one
// value and skip the next. Bindings of dead owners stay listed but are passed over.
void ConfigHandler::Run(const Binding& binding, const ConfigKey& key, const Received& value) {
    if (!GetScene().Alive(binding.owner)) return;
    if (binding.when && !binding.when()) return;
    binding.apply(ConfigValue(key, value.text, value.source));
}

void ConfigHandler::Bind(const engine::Component& owner, std::string_view key, Apply apply,
                         Condition when) {
    const ConfigKey* definition = FindConfigKey(key);
    if (!definition) {
        GetScene().GetLog().Error("config: " + owner.TypeName() + " binds \"" + std::string(key) +
                                  "\", which is not a configuration key");
        return;
    }
    auto& bindings = _bindings[definition->name];
    bindings.push_back({owner.Id(), std::move(apply), std::move(when)});
    // A copy, because `apply` may bind the same key again and the growing vector would invalidate
    // a reference.
    const Binding binding = bindings.back();
    // Values that came before the feature bound, in their order.
    if (auto received = _received.find(definition->name); received != _received.end()) {
        // Copied for a like reason: a value applied during the replay changes the stored list.
        const std::vector<Received> values = received->second;
        for (const Received& value : values) Run(binding, *definition, value);
    }
}
