/*
 * Lays out two tween sequences for coin displays: a label counting between two numbers, and a
 * copied icon flying to a bar that is then punched. Both are built in full during the call and
 * play afterwards, so their callbacks keep node ids and look the nodes up again when they fire.
 * How a counted value is written out is left to a function passed in, and the caller's callback
 * runs last.
 */
#include "ui/GameAnims.hpp"

#include <cmath>
#include <utility>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "ui/Utilities.hpp"

namespace {

// What the flying copy needs of the icon: its layout, looks and children. Components and button
// handlers stay with the original, so the copy never answers a tap.
engine::Node& CopyNode(const engine::Node& from, engine::Node& parent, std::string name) {
    // `parent` must lie outside the subtree of `from`; otherwise the new node turns up among the
    // children walked below and the recursion does not end.
    engine::Node& copy = parent.AddChild(std::move(name));
    copy.anchorMin = from.anchorMin;
    copy.anchorMax = from.anchorMax;
    copy.pivot = from.pivot;
    copy.anchoredPosition = from.anchoredPosition;
    copy.sizeDelta = from.sizeDelta;
    copy.localScale = from.localScale;
    copy.rotation = from.rotation;
    copy.text = from.text;
    copy.image = from.image;
    if (copy.image) copy.image->raycastTarget = false;
    copy.SetActive(from.ActiveSelf());
    for (const auto& child : from.Children()) CopyNode(*child, copy, child->Name());
    return copy;
}

}  // namespace

engine::TweenHandle GameAnims::CountLabel(engine::Node& label, double oldValue, double newValue,
                                          float lerpEndValue,
                                          std::function<std::string(double)> text,
                                          std::function<void()> callback) {
    engine::Scene& scene = label.GetScene();
    const engine::NodeId id = label.Id();
    double dt = scene.GetTime().deltaTime;
    // A frame without duration would never reach the end of the count.
    if (!(dt > 0) || !std::isfinite(dt)) dt = kFallbackStep;

    auto write = [&scene, id, text](double value) {
        engine::Node* node = scene.FindNode(id);
        if (node && node->text) node->text->text = text(value);
    };
    engine::TweenHandle sequence = scene.Tweens().Sequence().SetTarget(id);
    // With dt 0.25 and lerpEndValue 1, a count from 0 to 100 writes 25, 50, 75, 100 and then 125,
    // because s is tested before it grows; the closing step writes 100 at 1.5 seconds.
    double s = 0;
    // An endless count would never finish laying out: such an end goes straight to the new value.
    while (std::isfinite(lerpEndValue) && s <= lerpEndValue) {
        s += dt;
        const double value = oldValue + (newValue - oldValue) * s;
        sequence.AppendInterval(dt).AppendCallback([write, value] { write(value); });
    }
    // Added even when the loop body never runs, so a negative or non-finite lerpEndValue still
    // shows the new value and runs the callback, one dt later.
    sequence.AppendInterval(dt).AppendCallback(
        [write, newValue, callback = std::move(callback)] {
            write(newValue);
            if (callback) callback();
        });
    return sequence;
}

engine::TweenHandle GameAnims::lerpTextLabel(engine::Node& label, double oldValue, double newValue,
                                             int /*roundValue*/, std::function<void()> callback,
                                             float lerpEndValue) {
    return CountLabel(
        label, oldValue, newValue, lerpEndValue,
        [](double value) { return Utilities::NiceCurrencyFormat(value, 2); }, std::move(callback));
}

engine::TweenHandle GameAnims::moveLabelAnimation(engine::Node& icon, engine::Node& parent,
                                                  engine::Node& bar, engine::Vec2 start,
                                                  engine::Vec2 end, float time,
                                                  std::function<void()> callback) {
    engine::Scene& scene = parent.GetScene();
    engine::Node& copy = CopyNode(icon, parent, icon.Name() + "(Clone)");
    copy.SetLocalPositionInParent(start);
    copy.localScale = {0, 0};
    // CopyNode takes over the icon's active flag, and a hidden icon must still give a visible
    // flight.
    copy.SetActive(true);

    engine::TweenRunner& tweens = scene.Tweens();
    const engine::NodeId copyId = copy.Id();
    // The steps run one after another: a `time` of 0.5 takes 0.95 seconds in all. The copy is
    // kept, shrunk to nothing, through the punch, since the sequence is bound to it and would die
    // with it.
    return tweens.Sequence()
        .SetTarget(copyId)
        .Append(tweens.Scale(copy, 1.f, kGrowSeconds))
        .Append(tweens.LocalMove(copy, end, time))
        .Append(tweens.Scale(copy, 0.f, kShrinkSeconds))
        .Append(tweens.PunchScale(bar, {kPunch, kPunch}, kPunchSeconds, kPunchVibrato,
                                  kPunchElasticity))
        .AppendCallback([&scene, copyId, callback = std::move(callback)] {
            if (engine::Node* node = scene.FindNode(copyId)) scene.Destroy(*node);
            if (callback) callback();
        });
}
