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
#include "ui/NodeHelpers.hpp"

// Small null-safe helpers for the event features' labels, pictures, triggers and stored keys.
namespace events {

using ui::SetText;
using ui::SetSprite;
using ui::Show;
using ui::Trigger;
using ui::PrefsOf;
using ui::ReadDate;
using ui::WriteDate;

inline void SetTaps(engine::Node* node, bool on) {
    if (node && node->button) node->button->interactable = on;
}

// The device's local time now; nothing when the host has no wall clock.
inline std::optional<platform::DateTime> LocalNow(engine::Scene& scene) {
    const platform::Clock* clock = scene.Services().clock;
    if (!clock) return std::nullopt;
    return clock->LocalNow();
}

// The reward of a video purpose comes back to `handler` (when the scene shows videos).
inline void RegisterReward(engine::Scene& scene, Ads::VideoType type, std::function<void()> handler) {
    if (auto* ads = scene.Get<Ads::AdsManager>()) ads->RegisterRewardHandler(type, std::move(handler));
}

}  // namespace events
