/*
 * Turns a running scene into JSON for a host to print. DumpSceneState fills the caller's object
 * from the clocks, the game state, two walks over the node tree and the preferences, while
 * DumpNodeVisuals makes a separate, more detailed walk from a chosen node. Node paths are the
 * keys, so of two nodes with the same path the later one visited wins. WriteNonFiniteAsText has to
 * run before DumpLine, because the JSON library prints NaN and infinities as null.
 */
#include "scenes/StateDump.hpp"

#include <cmath>
#include <variant>

#include "engine/Scene.hpp"
#include "platform/Analytics.hpp"
#include "platform/Prefs.hpp"
#include "render/TextMeter.hpp"
#include "scenes/DevTools.hpp"

namespace scenes {

namespace {

// Stops at an inactive or dying node, which leaves out its whole subtree too.
void CollectTexts(const engine::Node& node, nlohmann::json& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    // A secret text is replaced by a fixed mask, so its path shows up in the dump but its content
    // does not.
    if (node.text) out[node.Path()] = node.text->secret ? std::string(engine::kSecretShown) : node.text->text;
    for (const auto& child : node.Children()) CollectTexts(*child, out);
}

// Fills an array, parents before their children, so panels that share a path are each listed.
void CollectPanels(const engine::Node& node, nlohmann::json& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    if (node.panel) out.push_back(node.Path());
    for (const auto& child : node.Children()) CollectPanels(*child, out);
}

// Leaves alpha out; CollectVisuals writes it under a key of its own.
nlohmann::json ColorJson(const engine::Color& c) { return nlohmann::json::array({c.r, c.g, c.b}); }

const char* FillMethodName(engine::FillMethod method) {
    switch (method) {
        case engine::FillMethod::None: return "none";
        case engine::FillMethod::Horizontal: return "horizontal";
        case engine::FillMethod::Vertical: return "vertical";
        case engine::FillMethod::Radial360: return "radial360";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "none";
}

nlohmann::json RectJson(const engine::Rect& r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); }

// Unlike the two walks above, this one keeps inactive nodes and marks them with "active" false;
// only dying nodes are skipped with their subtrees. Text is measured only on active nodes, and
// "drawn" is missing when the meter returns nothing.
void CollectVisuals(const engine::Node& node, render::TextMeter& meter, nlohmann::json& out) {
    if (node.IsBeingDestroyed()) return;
    nlohmann::json entry{{"active", node.ActiveInHierarchy()}, {"rect", RectJson(node.WorldRect())}};
    if (node.image)
        entry["image"] = {{"sprite", node.image->sprite},
                          {"enabled", node.image->enabled},
                          {"fillMethod", FillMethodName(node.image->fillMethod)},
                          {"fill", node.image->fillAmount},
                          {"color", ColorJson(node.image->color)},
                          {"alpha", node.image->color.a}};
    // A downloaded picture drawn over the sprite: where it came from.
    if (node.image && node.image->picture) entry["image"]["picture"] = node.image->picture->source;
    if (node.button) entry["button"] = {{"interactable", node.button->interactable}};
    if (node.text)
        entry["text"] = {{"text", node.text->secret ? std::string(engine::kSecretShown) : node.text->text},
                         {"color", ColorJson(node.text->color)},
                         {"alpha", node.text->color.a},
                         {"fontSize", node.text->fontSize}};
    // Where its letters land once fitted or wrapped into the node's rectangle.
    if (node.text && node.ActiveInHierarchy())
        if (auto drawn = meter.Measure(node))
            entry["text"]["drawn"] = {{"rect", RectJson(drawn->rect)},
                                      {"size", drawn->size},
                                      {"lines", drawn->lines},
                                      {"undersized", drawn->undersized}};
    out[node.Path()] = std::move(entry);
    for (const auto& child : node.Children()) CollectVisuals(*child, meter, out);
}

}  // namespace

nlohmann::json DumpNodeVisuals(const engine::Node& node) {
    nlohmann::json out = nlohmann::json::object();
    // One meter serves the whole walk, passed down by reference.
    render::TextMeter meter;
    CollectVisuals(node, meter, out);
    return out;
}

void WriteNonFiniteAsText(nlohmann::json& value) {
    if (value.is_number_float()) {
        // The number is copied out first, because the assignments below replace the value with a
        // string.
        double d = value.get<double>();
        if (std::isnan(d))
            value = "NaN";
        else if (std::isinf(d))
            value = d > 0 ? "Infinity" : "-Infinity";
    } else if (value.is_structured()) {
        // Iterating by reference changes the elements in place, at any depth; an object's keys
        // stay as they are.
        for (auto& item : value) WriteNonFiniteAsText(item);
    }
}

std::string DumpLine(const nlohmann::json& dump) {
    // Indent -1 keeps everything on one line, and line breaks inside texts are escaped. The false
    // leaves valid non-ASCII text unescaped, and the replace handler avoids the exception that the
    // default one throws on bad UTF-8.
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DumpSceneState(engine::Scene& scene, const platform::Prefs* prefs, nlohmann::json& out) {
    const engine::Time& time = scene.GetTime();
    out["scene"] = scene.Name();
    out["time"] = time.time;
    out["timeScale"] = time.timeScale;
    out["frame"] = time.frameCount;
    // Writes into the same object, so anything it stored as "texts", "active" or "prefs" would be
    // overwritten below.
    DumpGameState(scene, out);
    nlohmann::json texts = nlohmann::json::object();
    CollectTexts(scene.Root(), texts);
    out["texts"] = std::move(texts);
    nlohmann::json active = nlohmann::json::array();
    CollectPanels(scene.Root(), active);
    out["active"] = std::move(active);
    // Starts as an empty object, so "prefs" is present even when there is no store.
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
        // The visitor converts whichever type the variant holds, so a number stays a number in the
        // JSON and does not become text.
        for (const auto& [key, value] : e.params)
            params[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
        // Each inner pair begins with a string, which makes the library build an object here and
        // not an array of arrays.
        events.push_back({{"name", e.name}, {"shape", e.shape}, {"params", std::move(params)}});
    }
    return events;
}

}  // namespace scenes
