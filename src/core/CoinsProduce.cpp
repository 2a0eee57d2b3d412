/*
 * Plays one cell's payout label, which is placed, faded in, lifted and faded out to a sound; with
 * no label or no text on it, nothing happens, not even the sound.
 */
#include "core/CoinsProduce.hpp"

#include <algorithm>

#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

void CoinsProduce::DisplayProduceCoins(const std::string& s) {
    if (!label || !label->text) return;
    auto& tweens = GetScene().Tweens();
    engine::Node& node = *label;
    tweens.KillTarget(node.Id());  // a new payout restarts the label from its place
    const engine::Vec2 cell = node.Parent() ? node.Parent()->Size() : engine::Vec2{kPhoneCellWidth, kPhoneCellWidth};
    node.sizeDelta.x = BoxWidthIn(cell.x);
    node.anchoredPosition = {kStartX, kStartY};
    // In a cell 140 high, a label 36 high gets 70 - 40 - 18 = 12 instead of the usual 22.
    const float rise = std::min(kRise, cell.y / 2 - kStartY - node.sizeDelta.y / 2);  // up to the top edge
    tweens.FadeText(node, 0.f, 0.0).SetOwner(*this).OnComplete([&tweens, &node, this] {
        tweens.FadeText(node, 1.f, kFadeSeconds).SetOwner(*this);
    });
    node.text->text = "+" + s;
    tweens.AnchoredMoveY(node, kStartY + rise, kRiseSeconds).SetOwner(*this);
    // Starts as the fade-in ends, so the label is gone after about 1 s, before the 1.5 s rise is
    // over.
    tweens.FadeText(node, 0.f, kFadeSeconds).SetDelay(kFadeSeconds).SetOwner(*this);
    hooks::PlayCoinProduceSound(GetScene());
}
