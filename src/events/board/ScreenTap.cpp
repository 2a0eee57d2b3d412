#include "events/board/ScreenTap.hpp"

#include <string>

#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "engine/TweenRunner.hpp"

void ScreenTap::Start() {
    if (!canvasTransform) canvasTransform = &GetScene().Root();
    while (static_cast<int>(objects.size()) < kPoolSize) MakeCopy();
}

engine::Node& ScreenTap::MakeCopy() {
    engine::Node& node = canvasTransform->AddChild("TapEffect");
    node.sizeDelta = {90, 90};
    node.AddImage("tap_effect").raycastTarget = false;  // never in the way of the tap itself
    node.SetActive(false);
    objects.push_back(&node);
    return node;
}

void ScreenTap::Update() {
    engine::Scene& scene = GetScene();
    if (!scene.Events().AnyKeyDown() || GetTime().timeScale <= 0) return;
    engine::Node* copy = nullptr;
    for (engine::Node* node : objects)
        if (!node->ActiveSelf()) {
            copy = node;
            break;
        }
    if (!copy) copy = &MakeCopy();
    // The canvas's own coordinates: the pointer's from the bottom-left corner, the node's from the centre.
    const engine::Vec2 at = scene.Events().LastPointerPosition();
    const engine::Vec2 size = scene.Root().sizeDelta;
    copy->anchoredPosition = {at.x - size.x / 2, at.y - size.y / 2};
    copy->SetActive(true);
    copy->SetAsLastSibling();
    copy->localScale = {0.6f, 0.6f};
    if (!scene.reducedMotion) scene.Tweens().Scale(*copy, 1.f, kShowSeconds).SetOwner(*this);
    else copy->localScale = {1, 1};
    // Real time: a game stopped just after the tap (time scale 0) must not keep the burst on screen.
    InvokeRealtime(kShowSeconds, [copy] { copy->SetActive(false); });
}

int ScreenTap::ShowingCount() const {
    int n = 0;
    for (const engine::Node* node : objects) n += node->ActiveSelf() ? 1 : 0;
    return n;
}
