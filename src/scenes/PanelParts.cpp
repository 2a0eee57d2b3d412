/*
 * Builds the nodes that panels are made of, adding each to the tree and returning it by reference
 * for the caller to adjust. The builders stack: Button is a touchable Picture with an optional
 * Label inside, and Panel is a FullScreen node with a backdrop and a window. FullScreen and
 * RegisterVideoButton also enter nodes with scene components, which must exist beforehand or that
 * step is skipped.
 */
#include "scenes/PanelParts.hpp"

#include "ads/VideoButtonsState.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace scenes::parts {

std::string Term(engine::Scene& scene, const std::string& term) {
    const platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

engine::Node& Label(engine::Node& parent, const std::string& name, const std::string& text, float size,
                    engine::Vec2 box, engine::Vec2 at) {
    engine::Node& node = parent.AddChild(name);
    node.sizeDelta = box;
    node.anchoredPosition = at;
    node.AddText(text).fontSize = size;
    return node;
}

engine::Node& Picture(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 box,
                      engine::Vec2 at, bool touchable) {
    engine::Node& node = parent.AddChild(name);
    node.sizeDelta = box;
    node.anchoredPosition = at;
    node.AddImage(sprite).raycastTarget = touchable;
    return node;
}

engine::Node& Button(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 box,
                     engine::Vec2 at, std::function<void()> onClick, const std::string& caption,
                     float captionSize) {
    engine::Node& node = Picture(parent, name, sprite, box, at, true);
    node.AddButton().AddListener(std::move(onClick));
    // The label is 20 narrower and 16 lower than the button, so 480 by 80 gives 460 by 64. An
    // empty caption adds no "Text" child.
    if (!caption.empty()) Label(node, "Text", caption, captionSize, {box.x - 20, box.y - 16}, {0, 0});
    return node;
}

engine::Node& FullScreen(engine::Scene& scene, const std::string& name) {
    engine::Node& node = scene.Root().AddChild(name);
    // Anchors on opposite corners with no extra size make the node as large as its parent.
    node.anchorMin = {0, 0};
    node.anchorMax = {1, 1};
    node.sizeDelta = {0, 0};
    node.panel = true;
    if (auto* ui = scene.Get<UIManager>()) ui->allPanels.push_back(&node);
    return node;
}

engine::Node& Panel(engine::Scene& scene, const std::string& name, engine::Vec2 window, engine::Node*& windowOut) {
    engine::Node& panel = FullScreen(scene, name);
    // Added directly, since Picture turns touches off by default and the backdrop has to catch
    // them.
    panel.AddImage("panel_backdrop");
    engine::Node& w = panel.AddChild("Window");
    w.sizeDelta = window;
    w.AddImage("panel_window");
    windowOut = &w;
    panel.SetActive(false);
    return panel;
}

engine::Node& GaugeNeedle(engine::Node& gauge) {
    // The gauge picture's pin sits at 90 % of its height from the top, under a fan of 86 % of
    // its height; the needle's own pin is half its width above its foot.
    constexpr float kPinFromTop = 0.9f, kFanRadius = 0.86f, kReach = 0.85f, kWidth = 24;
    const float h = gauge.sizeDelta.y;
    // For a gauge 200 high, (0.85 * 0.86 * 200 + 12) / 0.98 is about 161.4, and the pin goes 80
    // below the middle. The gauge needs its size before this call.
    const float length = (kReach * kFanRadius * h + kWidth / 2) / 0.98f;
    engine::Node& needle = Picture(gauge, "Arrow", "arrow", {kWidth, length}, {0, h / 2 - kPinFromTop * h});
    // The pivot is a fraction of the length: 12 / 161.4 is about 0.074, which lies 12 above the
    // foot.
    needle.pivot = {0.5f, kWidth / 2 / length};
    return needle;
}

void RegisterVideoButton(engine::Scene& scene, engine::Node& button) {
    if (auto* buttons = scene.Get<Ads::VideoButtonsState>())
        buttons->Register({&button, &button, nullptr, kVideoSprite, kVideoGraySprite});
}

}  // namespace scenes::parts
