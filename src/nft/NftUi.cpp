/*
 * Puts text, sprites, pictures, clicks and enabled states on nodes that may be null, adding a
 * text, image or button part where a setter needs one to write to. Downloaded pictures and waiting
 * dots arrive after the call that asked for them, so both keep a node id and look the node up
 * again when they fire. LoadingText holds one repeating call at a time, which ends by itself or
 * through Stop().
 */
#include "nft/NftUi.hpp"

#include <memory>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/ImagesCache.hpp"
#include "persistence/SoundManager.hpp"

namespace Vantor {

void SetText(engine::Node* node, const std::string& text) {
    if (!node) return;
    if (!node->text) node->AddText();
    node->text->text = text;
}

std::string TextOf(const engine::Node* node) { return node && node->text ? node->text->text : std::string(); }

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

bool IsShown(const engine::Node* node) { return node && node->ActiveSelf(); }

void SetSprite(engine::Node* node, const std::string& sprite) {
    if (!node) return;
    if (!node->image) node->AddImage();
    node->image->sprite = sprite;
}

void SetPicture(engine::Node* node, const SpritePtr& sprite) {
    if (!node) return;
    if (!node->image) node->AddImage();
    node->image->picture = sprite ? sprite->picture : nullptr;
}

void ShowPictureOf(engine::Component& owner, engine::Node* node, const std::string& url) {
    if (!node) return;
    SetPicture(node, nullptr);  // a reused node never shows the picture of what it showed before
    auto* cache = owner.Get<ImagesCache>();
    if (!cache || url.empty()) return;
    // The answer may come after the node is gone (a row removed) or shows something else (its
    // fallback sprite changed meanwhile): then it is not shown.
    engine::Scene& scene = owner.GetScene();
    const engine::NodeId id = node->Id();
    cache->GetSprite(url, [&scene, id, fallback = node->image->sprite](SpritePtr sprite) {
        engine::Node* n = scene.FindNode(id);
        if (n && !n->IsBeingDestroyed() && n->image && n->image->sprite == fallback) SetPicture(n, sprite);
    });
}

void OnClick(engine::Node* node, std::function<void()> fn) {
    if (!node) return;
    if (!node->button) node->AddButton();
    node->button->AddListener(std::move(fn));
}

// Unlike the setters above, this adds no parts: a node without a button is merely dimmed. The
// label is dimmed through its own alpha, and it is found only as a child named "Text".
void SetButtonEnabled(engine::Node* node, bool enabled) {
    if (!node) return;
    if (node->button) node->button->interactable = enabled;
    if (node->image) node->image->color.a = enabled ? 1.f : 0.5f;
    if (engine::Node* label = node->Child("Text"); label && label->text) label->text->color.a = enabled ? 1.f : 0.5f;
}

void PlayNftSound(const engine::Component& owner, int sound) {
    if (auto* sounds = owner.Get<SoundManager>()) sounds->PlaySound(static_cast<Sounds>(sound));
}

void StartMintLoadingSound(const engine::Component& owner) {
    if (auto* sounds = owner.Get<SoundManager>()) sounds->StartPlayMintLoading();
}

void StopMintLoadingSound(const engine::Component& owner) {
    if (auto* sounds = owner.Get<SoundManager>()) sounds->StopPlayMintLoading();
}

void LoadingText::Start(engine::Component& owner, engine::Node* label, std::string text, int rounds) {
    // One handle is kept, so an earlier run is cancelled first; otherwise its call would go on
    // writing the old text.
    Stop();
    _owner = &owner;
    SetText(label, text);
    if (!label) return;
    const engine::NodeId id = label->Id();
    engine::Scene& scene = owner.GetScene();
    auto step = std::make_shared<int>(0);
    // With rounds = 2, last is 7: the plain text set above counts as step 0, and step 7 shows 7 %
    // 4 = 3 dots, 1.4 s after the start.
    const int last = rounds * 4 - 1;
    // The call captures `this` for Stop(), so the LoadingText must stay alive and in place while
    // it repeats.
    _call = owner.InvokeRepeating(kStepSeconds, kStepSeconds, [this, &scene, id, text, step, last] {
        ++*step;
        engine::Node* node = scene.FindNode(id);
        if (node) SetText(node, text + std::string(static_cast<std::size_t>(*step % 4), '.'));
        if (*step >= last || !node) Stop();
    });
}

// The label keeps the form it had. Before the first Start() there is no owner and nothing to
// cancel.
void LoadingText::Stop() {
    if (_owner) _owner->CancelInvoke(_call);
    _call = {};
}

void StepMark::Set(bool active) const {
    SetSprite(icon, active ? "step_active" : "step_inactive");
    SetSprite(bar, active ? "bar_green" : "bar_gray");
}

}  // namespace Vantor
