/*
 * Builds a settings window that starts closed and the button that opens it, both under the scene
 * root. Each switch row gives the Settings component its button node and two sprite names, and a
 * tap on the row calls that component's handler. Opening and closing only change nodes that
 * already exist, so the window is built once and reused.
 */
#include "scenes/SettingsPanel.hpp"

#include <functional>
#include <string>

#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/Settings.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace scenes {

namespace {

// Without a localisation service the term itself becomes the text, so a label reads "Music" and
// not blank.
std::string Term(engine::Scene& scene, const char* term) {
    platform::Localisation* localisation = scene.Services().localisation;
    return localisation ? localisation->Get(term) : std::string(term);
}

// Looks the manager up at each call, so a scene without one makes the tap silent and nothing else
// fails.
void PlaySound(engine::Scene& scene, Sounds sound) {
    if (auto* soundManager = scene.Get<SoundManager>()) soundManager->PlaySound(sound);
}

// One switch row: the button shows the on or off sprite, its label names what it switches.
Settings::Switch SwitchRow(engine::Scene& scene, engine::Node& window, const char* name,
                           const char* term, const char* sprite, float y,
                           std::function<void()> onClick) {
    engine::Node& button = window.AddChild(name);
    button.anchoredPosition = {120, y};
    button.sizeDelta = {160, 90};
    // Every row starts with its on sprite; the stored setting is not read here.
    button.AddImage(std::string(sprite) + "_on");
    button.AddButton().AddListener(std::move(onClick));

    engine::Node& label = window.AddChild(std::string(name) + "Label");
    label.anchoredPosition = {-110, y};
    label.sizeDelta = {260, 80};
    label.AddText(Term(scene, term)).fontSize = 40;
    // The on name comes before the off name, for example "switch_music_on", then
    // "switch_music_off". Both are strings, so a swap would still compile.
    return {&button, std::string(sprite) + "_on", std::string(sprite) + "_off"};
}

}  // namespace

engine::Node& BuildSettingsPanel(engine::Scene& scene, engine::Node& managers) {
    // The row listeners keep a reference to this component, so it must live as long as their
    // buttons can be tapped.
    auto& settings = scene.Add<Settings>(&managers);

    engine::Node& panel = scene.Root().AddChild("SettingsPanel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {0, 0};
    panel.panel = true;
    panel.AddImage("panel_backdrop");  // catches taps meant for the board behind it

    engine::Node& window = panel.AddChild("Window");
    window.sizeDelta = {560, 1020};  // the switches, then the rows the settings' features add
    window.AddImage("panel_window");

    engine::Node& title = window.AddChild("Title");
    title.anchoredPosition = {0, 460};
    title.sizeDelta = {480, 80};
    title.AddText(Term(scene, "Settings")).fontSize = 52;

    settings.musicSwitch = SwitchRow(scene, window, "MusicButton", "Music", "switch_music", 370,
                                     [&settings] { settings.OnClick_Music(); });
    settings.soundSwitch = SwitchRow(scene, window, "SoundButton", "Sound", "switch_sound", 250,
                                     [&settings] { settings.OnClick_Sound(); });
    settings.notificationsSwitch =
        SwitchRow(scene, window, "NotificationsButton", "Notifications", "switch_notifications",
                  130, [&settings] { settings.OnClick_Notification(); });
    settings.analyticsSwitch = SwitchRow(scene, window, "AnalyticsButton", "Analytics", "switch_analytics", 10,
                                         [&settings] { settings.OnClick_Analytics(); });

    engine::Node& close = window.AddChild("CloseButton");
    // 90 high around -385, it spans -340 to -430 and so stays below the added rows, which end at
    // -300.
    close.anchoredPosition = {0, -385};
    close.sizeDelta = {90, 90};  // the round close picture
    close.AddImage("button_close");
    close.AddButton().AddListener([&scene, &panel] {
        panel.SetActive(false);
        PlaySound(scene, Sounds::ClosePanel);
    });
    panel.SetActive(false);

    engine::Node& open = scene.Root().AddChild("SettingsButton");
    open.anchorMin = open.anchorMax = {1, 1};
    open.anchoredPosition = {-60, -180};
    open.sizeDelta = {80, 80};
    open.AddImage("button_settings");
    open.AddButton().AddListener([&scene, &panel] {
        panel.SetActive(true);
        // Moves the panel behind no sibling of its own layer, since later siblings draw on top.
        panel.SetAsLastSibling();
        PlaySound(scene, Sounds::OpenPanel);
    });

    // Without a UIManager the panel still opens and closes, but is in no shared list.
    if (auto* ui = scene.Get<UIManager>()) ui->allPanels.push_back(&panel);
    return panel;
}

}  // namespace scenes
