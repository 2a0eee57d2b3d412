#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace scenes {

// The settings button under the top bar ("Canvas/SettingsButton") and the settings panel
// ("Canvas/SettingsPanel", closed at start) with its switches "Window/MusicButton",
// "Window/SoundButton", "Window/NotificationsButton", "Window/AnalyticsButton" and
// "Window/CloseButton"; the features of the settings (save export and import, the options) add
// their rows below the switches, from y = -80 to y = -300 of the window. The Settings
// component goes on `managers`, so that it reads its keys at scene start while the panel is
// closed. Needs the sound manager and the top bar's UIManager built first.
engine::Node& BuildSettingsPanel(engine::Scene& scene, engine::Node& managers);

}  // namespace scenes
