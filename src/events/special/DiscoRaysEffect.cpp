/*
 * Shows two rays, recolours them at random while they run, and fades them out before hiding them.
 */
#include "events/special/DiscoRaysEffect.hpp"

#include "engine/Node.hpp"
#include "engine/Scene.hpp"

namespace GameEvents {

void DiscoRaysEffect::StartEffect(double seconds) {
    // A hide still pending from an earlier stop would switch the restarted rays off during their
    // run.
    CancelInvoke(_hide);
    CancelInvoke(_colours);
    CancelInvoke(_stop);
    _running = true;
    for (engine::Node* ray : {ray1, ray2}) {
        if (!ray) continue;
        ray->SetActive(true);
        ray->SetTrigger("Start");
    }
    _colours = InvokeRepeating(kColourPeriod, kColourPeriod, [this] { Colour(); });
    // The repetition first fires after 4 s, so the opening colour is set by hand.
    Colour();
    if (seconds != 0) _stop = Invoke(seconds, [this] { StopEffect(); });
}

void DiscoRaysEffect::Colour() {
    if (colors.empty()) return;
    const int n = static_cast<int>(colors.size());
    const engine::Color colour = colors[static_cast<std::size_t>(GetScene().CosmeticRandom().Range(0, n))];
    for (engine::Node* ray : {ray1, ray2})
        if (ray && ray->image) ray->image->color = colour;
}

void DiscoRaysEffect::StopEffect() {
    CancelInvoke(_colours);
    CancelInvoke(_stop);
    _colours = _stop = {};
    // The rays' own timer and the bomb's end can both stop them; the second call must not trigger
    // the fade again.
    if (!_running) return;
    _running = false;
    for (engine::Node* ray : {ray1, ray2})
        if (ray) ray->SetTrigger("Stop");
    _hide = Invoke(kFadeOut, [this] {
        for (engine::Node* ray : {ray1, ray2}) {
            if (!ray) continue;
            if (ray->image) ray->image->color = engine::Color{};
            ray->SetActive(false);
        }
    });
}

}  // namespace GameEvents
