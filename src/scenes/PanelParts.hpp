#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.hpp"
#include "scenes/DevTools.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The pieces the feature panels are built from: labels, pictures, buttons and the full-screen
// panel with its window, so every panel reads and behaves the same.
namespace scenes::parts {

inline constexpr const char* kVideoSprite = "button_video";
inline constexpr const char* kVideoGraySprite = "button_video_gray";
inline constexpr float kCaptionSize = 28;

// The text of a localisation term in the current language (the term itself without a table).
std::string Term(engine::Scene& scene, const std::string& term);

engine::Node& Label(engine::Node& parent, const std::string& name, const std::string& text, float size,
                    engine::Vec2 box, engine::Vec2 at);
engine::Node& Picture(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 box,
                      engine::Vec2 at, bool touchable = false);
engine::Node& Button(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 box,
                     engine::Vec2 at, std::function<void()> onClick, const std::string& caption = {},
                     float captionSize = kCaptionSize);

// A node over the whole screen that counts as a panel (the dump lists it, the main screen knows it).
engine::Node& FullScreen(engine::Scene& scene, const std::string& name);
// A full-screen panel that catches the taps meant for what lies behind it, with its "Window";
// closed at first.
engine::Node& Panel(engine::Scene& scene, const std::string& name, engine::Vec2 window, engine::Node*& windowOut);

// A watch button that greys out while no rewarded video is ready.
void RegisterVideoButton(engine::Scene& scene, engine::Node& button);

// The needle of a swinging-arrow gauge ("arrow_scale"): it turns about its pin, set on the pin
// of the gauge's fan, and reaches into the fan's zones.
engine::Node& GaugeNeedle(engine::Node& gauge);

// A feature a developer action needs, or a DevError naming it (before the game scene has
// started, one that says so).
template <typename T>
T& Require(engine::Scene& scene, const char* what);

}  // namespace scenes::parts

#include "engine/Scene.hpp"

template <typename T>
T& scenes::parts::Require(engine::Scene& scene, const char* what) {
    auto* component = scene.template Get<T>();
    if (!component) throw MissingFeature(scene, what);
    return *component;
}
