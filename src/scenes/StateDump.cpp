#include "scenes/StateDump.hpp"

#include <variant>

#include "engine/Scene.hpp"
#include "platform/Analytics.hpp"
#include "platform/Prefs.hpp"
#include "scenes/DevTools.hpp"

namespace scenes {

namespace {

void CollectTexts(const engine::Node& node, nlohmann::json& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    if (node.text) out[node.Path()] = node.text->text;
    for (const auto& child : node.Children()) CollectTexts(*child, out);
}

void CollectPanels(const engine::Node& node, nlohmann::json& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    if (node.panel) out.push_back(node.Path());
    for (const auto& child : node.Children()) CollectPanels(*child, out);
}

}  // namespace

void DumpSceneState(engine::Scene& scene, const platform::Prefs* prefs, nlohmann::json& out) {
    const engine::Time& time = scene.GetTime();
    out["scene"] = scene.Name();
    out["time"] = time.time;
    out["timeScale"] = time.timeScale;
    out["frame"] = time.frameCount;
    DumpGameState(scene, out);
    nlohmann::json texts = nlohmann::json::object();
    CollectTexts(scene.Root(), texts);
    out["texts"] = std::move(texts);
    nlohmann::json active = nlohmann::json::array();
    CollectPanels(scene.Root(), active);
    out["active"] = std::move(active);
    nlohmann::json stored = nlohmann::json::object();
    if (prefs) {
        for (const auto& entry : prefs->Entries())
            stored[entry.key] = std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
    }
    out["prefs"] = std::move(stored);
}

nlohmann::json DumpAnalytics(platform::RecordingAnalytics& analytics) {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : analytics.Take()) {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : e.params)
            params[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
        events.push_back({{"name", e.name}, {"params", std::move(params)}});
    }
    return events;
}

}  // namespace scenes
