#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.hpp"
#include <nlohmann/json.hpp>

#include "feature/DevActions.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class ArrowCollect;

// The pieces the feature panels are built from: labels, pictures, buttons and the full-screen
// panel with its window, so every panel reads and behaves the same.
namespace feature::parts {

inline constexpr const char* kVideoSprite = "button_video";
inline constexpr const char* kVideoGraySprite = "button_video_gray";
inline constexpr float kCaptionSize = 28;
inline constexpr float kNoVideoSize = 18;  // the note on a grey watch button

// Drawing layers of the game screen's top-level nodes (engine::Node::SetLayer). Panels and the
// rest share layer 0 and raise themselves there when they open; the discovery screen is drawn
// over any panel, however late that panel opened; a playing video covers everything.
inline constexpr int kDiscoveryLayer = 1;
inline constexpr int kVideoLayer = 2;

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

// A watch button that greys out while no rewarded video is ready, with a note that says so.
void RegisterVideoButton(engine::Scene& scene, engine::Node& button);

// The swinging-arrow multiplier as "ArrowScale" (`box` wide and high, at `at`): a fan of zones
// from 60 to 120 degrees ("2X" at the edges, "3X" beside the middle, "4X" in the middle), the
// arrow pinned at its foot and turned by a rotator, and the "Multiplier" label beside the fan.
// The arrow starts at the right-hand end, still until the panel starts it.
ArrowCollect& ArrowMeter(engine::Scene& scene, engine::Node& parent, engine::Vec2 box, engine::Vec2 at);
// The arrow for the dump: `angle` and `heading` (degrees), `speed` (degrees a second),
// `multiplier`; null without an arrow.
nlohmann::json ArrowState(const ArrowCollect* arrow);

using feature::Require;

}  // namespace feature::parts
