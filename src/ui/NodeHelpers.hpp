#pragma once

#include <optional>
#include <string>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

// Null-safe helpers for a feature's labels, pictures, triggers and stored date-time keys: a node
// a layout leaves out, or a host without a store or a clock, is simply skipped.
namespace ui {

inline void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}
inline void SetSprite(engine::Node* node, const std::string& sprite) {
    if (node && node->image) node->image->sprite = sprite;
}
inline void Show(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}
inline void Trigger(engine::Node* node, const std::string& name) {
    if (node) node->SetTrigger(name);
}
inline platform::Prefs* PrefsOf(engine::Scene& scene) { return scene.Services().prefs; }

// A stored date-time key, or nothing when it is absent or damaged.
inline std::optional<platform::DateTime> ReadDate(engine::Scene& scene, const char* key) {
    platform::Prefs* prefs = PrefsOf(scene);
    const platform::Clock* clock = scene.Services().clock;
    if (!prefs || !clock || !prefs->HasKey(key)) return std::nullopt;
    return platform::DateTime::FromStoredText(prefs->GetString(key), *clock);
}
inline void WriteDate(engine::Scene& scene, const char* key, const platform::DateTime& when) {
    platform::Prefs* prefs = PrefsOf(scene);
    const platform::Clock* clock = scene.Services().clock;
    if (prefs && clock) prefs->SetString(key, when.ToStoredText(*clock));
}

}  // namespace ui
