#include "scenes/SavingNotice.hpp"

#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace scenes {

namespace {

constexpr const char* kText = "Saving is off: the game's data folder cannot be written";
constexpr engine::Color kWarning{1.f, 0.82f, 0.35f, 1.f};

}  // namespace

engine::Node* BuildSavingOffNotice(engine::Scene& scene) {
    const platform::Prefs* prefs = scene.Services().prefs;
    if (!prefs || prefs->IsPersistent()) return nullptr;

    // Below the upgrades button, above the bottom edge: it covers nothing the player taps.
    engine::Node& notice = scene.Root().AddChild("SavingOffNotice");
    notice.anchorMin = notice.anchorMax = {0.5f, 0};
    notice.anchoredPosition = {0, 22};
    notice.sizeDelta = {700, 36};
    engine::Text& text = notice.AddText(kText);
    text.fontSize = 24;
    text.color = kWarning;
    return &notice;
}

}  // namespace scenes
