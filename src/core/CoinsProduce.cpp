/*
 * Animates a payout label: it returns to its start, turns invisible, fades in and out again, and
 * rises meanwhile for 1.5 s.
 */
#include "core/CoinsProduce.hpp"

#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

void CoinsProduce::DisplayProduceCoins(const std::string& s) {
    if (!label || !label->text) return;
    auto& tweens = GetScene().Tweens();
    engine::Node& node = *label;
    tweens.KillTarget(node.Id());  // a new payout restarts the label from its place
    node.anchoredPosition = {kStartX, kStartY};
    tweens.FadeText(node, 0.f, 0.0).SetOwner(*this).OnComplete([&tweens, &node, this] {
        tweens.FadeText(node, 1.f, kFadeSeconds).SetOwner(*this);
    });
    node.text->text = "+" + s;
    tweens.AnchoredMoveY(node, kStartY + kRise, kRiseSeconds).SetOwner(*this);
    // The delay leaves the fade-in its half second before the fade-out begins.
    tweens.FadeText(node, 0.f, kFadeSeconds).SetDelay(kFadeSeconds).SetOwner(*this);
    hooks::PlayCoinProduceSound(GetScene());
}
