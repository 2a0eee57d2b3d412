/*
 * Builds nodes for the feature panels by hanging children under a parent or the scene's root, and
 * returns references for the caller to keep or adjust. Bigger pieces are made from smaller ones: a
 * button is a touchable picture with an optional label, and a panel is a full-screen node with a
 * window in it. Panels and watch buttons also enter themselves in UIManager and
 * Ads::VideoButtonsState, so those must be in the scene beforehand. The arrow meter wires a
 * rotator, an arrow and a collector together, and ArrowState reads that chain for the dump.
 */
#include "feature/PanelParts.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace feature::parts {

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
    // The text box keeps a margin inside the picture: a 260 by 90 button gets a 240 by 74 caption.
    if (!caption.empty()) Label(node, "Text", caption, captionSize, {box.x - 20, box.y - 16}, {0, 0});
    return node;
}

// Anchors at opposite corners with a zero sizeDelta stretch the node to the root's size. Without a
// UIManager the node is still made but not listed as a panel. It is left active, so a caller that
// wants it hidden must close it.
engine::Node& FullScreen(engine::Scene& scene, const std::string& name) {
    engine::Node& node = scene.Root().AddChild(name);
    node.anchorMin = {0, 0};
    node.anchorMax = {1, 1};
    node.sizeDelta = {0, 0};
    node.panel = true;
    if (auto* ui = scene.Get<UIManager>()) ui->allPanels.push_back(&node);
    return node;
}

// The window comes back through `windowOut` because the return value is the panel: contents go
// into the window, while opening and closing act on the panel.
engine::Node& Panel(engine::Scene& scene, const std::string& name, engine::Vec2 window, engine::Node*& windowOut) {
    engine::Node& panel = FullScreen(scene, name);
    panel.AddImage("panel_backdrop");
    engine::Node& w = panel.AddChild("Window");
    w.sizeDelta = window;
    w.AddImage("panel_window");
    windowOut = &w;
    panel.SetActive(false);
    return panel;
}

// The note is placed from the button's sizeDelta, so the size must be set before this call: on a
// 260 by 90 button the note is 230 wide and sits 30 below the middle. Without a VideoButtonsState
// no note is made and the button keeps the sprite it was created with.
void RegisterVideoButton(engine::Scene& scene, engine::Node& button) {
    auto* buttons = scene.Get<Ads::VideoButtonsState>();
    if (!buttons) return;
    // Grey says "not now"; the note at the button's foot says why.
    engine::Node& note = Label(button, "NoVideo", Term(scene, "NO VIDEO NOW"), kNoVideoSize,
                               {button.sizeDelta.x - 30, 22}, {0, -button.sizeDelta.y / 2 + 15});
    note.SetActive(false);
    buttons->Register({&button, &button, nullptr, kVideoSprite, kVideoGraySprite, &note});
}

namespace {

engine::Color ZoneColour(const std::string& zone) {
    switch (Arrow::MultiplierOf(zone)) {
        case 4: return {1.0f, 0.44f, 0.26f, 1};  // orange
        case 3: return {0.40f, 0.73f, 0.42f, 1};  // green
        case 2: return {0.31f, 0.76f, 0.97f, 1};  // blue
        default: return {0.6f, 0.6f, 0.6f, 1};
    }
}

// A sector picture pointing at `degrees` (0 = right, counter-clockwise), spanning `width`
// degrees, its point on the fan's pin.
engine::Node& Sector(engine::Node& parent, const std::string& name, const std::string& sprite, engine::Vec2 pin,
                     float radius, float degrees, float width) {
    // The picture's width is the chord of the sector: a 12 degree zone at radius 130 is 2 * 130 *
    // sin(6°), about 27 wide. The pivot at the bottom middle keeps the point on the pin while the
    // picture turns.
    const float half = width / 2 * std::numbers::pi_v<float> / 180;
    engine::Node& node = Picture(parent, name, sprite, {2 * radius * std::sin(half), radius}, pin);
    node.pivot = {0.5f, 0};
    node.rotation = degrees - 90;  // the picture points up
    return node;
}

}  // namespace

nlohmann::json ArrowState(const ArrowCollect* arrow) {
    if (!arrow) return nullptr;
    nlohmann::json out{{"multiplier", arrow->multiplier}};
    if (const Rotator* rotator = arrow->rotator) {
        // A rotator with no node assigned reports the angle of the node it sits on.
        const engine::Node* turned = rotator->rotator ? rotator->rotator : rotator->GetNode();
        out["angle"] = turned ? turned->rotation : 0.0f;
        out["heading"] = rotator->angleToRotate;
        out["speed"] = rotator->speed;
    }
    return out;
}

ArrowCollect& ArrowMeter(engine::Scene& scene, engine::Node& parent, engine::Vec2 box, engine::Vec2 at) {
    // Neighbouring zones share their border angle, so the fan has no gaps. Keep them in ascending
    // order: the first and last entries give the width of the backing picture.
    const std::vector<ArrowZone> zones{
        {"2X", 60, 72}, {"3X", 72, 84}, {"4X", 84, 96}, {"3X", 96, 108}, {"2X", 108, 120}};
    engine::Node& scale = parent.AddChild("ArrowScale");
    scale.sizeDelta = box;
    scale.anchoredPosition = at;
    // For a 400 by 150 box the radius is 130 and the pin lies at y = -63, 12 above the bottom
    // edge.
    const float radius = box.y - 20;
    const engine::Vec2 pin{0, -box.y / 2 + 12};

    // The backing is 8 longer than the zones and 6 degrees wider (66 against 60), which leaves a
    // rim around them.
    Sector(scale, "Fan", "arrow_scale", pin, radius + 8, 90, zones.back().to - zones.front().from + 6);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const ArrowZone& zone = zones[i];
        engine::Node& node = Sector(scale, "Zone" + std::to_string(i), "arrow_zone", pin, radius,
                                    (zone.from + zone.to) / 2, zone.to - zone.from);
        node.image->color = ZoneColour(zone.name);
    }

    // The rotator turns the pivot through the fan's angles; the needle on it points up at
    // rotation 0, so it is turned back a quarter and points along the pivot's angle.
    engine::Node& pivot = scale.AddChild("Pivot");
    pivot.sizeDelta = {0, 0};
    pivot.anchoredPosition = pin;
    const float needleWidth = 22, needleLength = radius * 0.95f;
    engine::Node& needle = Picture(pivot, "Arrow", "arrow", {needleWidth, needleLength}, {0, 0});
    // The needle turns about a point half its width above its lower end, at 11 / 123.5 of its
    // length for radius 130.
    needle.pivot = {0.5f, needleWidth / 2 / needleLength};  // the pin of the picture
    needle.rotation = -90;

    auto& rotator = scene.Add<Rotator>(&pivot);
    rotator.rotator = &pivot;
    // The pivot is set to the start angle here and the heading to the other end, so the first
    // swing runs across the whole fan.
    pivot.rotation = rotator.startPos.z;
    rotator.angleToRotate = rotator.endPos.z;
    auto& arrow = scene.Add<Arrow>(&pivot);
    arrow.zones = zones;
    // Added after the arrow, the label shows the zone entered in the same frame.
    auto& collect = scene.Add<ArrowCollect>(&scale);
    collect.rotator = &rotator;
    collect.arrow = &arrow;
    arrow.collect = &collect;
    collect.multiplierText = &Label(scale, "Multiplier", "X" + std::to_string(collect.multiplier), 30, {100, 40},
                                    {radius * 0.5f + 60, pin.y + radius * 0.5f});
    return collect;
}

}  // namespace feature::parts
