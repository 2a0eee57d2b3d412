#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ads/AdsManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

// Small null-safe helpers for the event features' labels, pictures, triggers and stored keys.
namespace events {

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
inline void SetTaps(engine::Node* node, bool on) {
    if (node && node->button) node->button->interactable = on;
}
inline platform::Prefs* PrefsOf(engine::Scene& scene) { return scene.Services().prefs; }

// The device's local time now; nothing when the host has no wall clock.
inline std::optional<platform::DateTime> LocalNow(engine::Scene& scene) {
    const platform::Clock* clock = scene.Services().clock;
    if (!clock) return std::nullopt;
    return clock->LocalNow();
}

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

// The reward of a video purpose comes back to `handler` (when the scene shows videos).
inline void RegisterReward(engine::Scene& scene, Ads::VideoType type, std::function<void()> handler) {
    if (auto* ads = scene.Get<Ads::AdsManager>()) ads->RegisterRewardHandler(type, std::move(handler));
}

}  // namespace events
