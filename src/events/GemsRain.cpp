#include "events/GemsRain.hpp"

#include <cmath>
#include <string>

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "engine/Random.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "events/EventsUi.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void GemsRain::Start() {
    Invoke(kIntervalDelay, [this] {
        auto* upgrades = Get<Upgrades::UpgradesManager>();
        auto* storms =
            upgrades ? dynamic_cast<Upgrades::MoreStorms*>(upgrades->At(Upgrades::kMoreStormsPosition)) : nullptr;
        // Many levels of the upgrade could take the interval to nothing or below: a storm a frame.
        if (storms) timer = std::max(1.f, storms->GetTimeBetweenStorms());
        // Set even when the upgrade is not found, in which case the countdown runs with the
        // default of 30 s.
        _intervalRead = true;
    });
}

void GemsRain::Update() {
    if (!_intervalRead || rainActivated) return;
    if (timer > currTimer) {
        const float left = timer - currTimer;
        // Fractions are cut off, so 125.5 s left reads 02:05.
        const int seconds = static_cast<int>(std::fmod(left, 60.f));
        const int minutes = static_cast<int>(left / 60) % 60;
        events::SetText(timerText, "X-COINS STORM IN " + TwoDigits(minutes) + ":" + TwoDigits(seconds));
        currTimer += static_cast<float>(GetTime().deltaTime);
        if (sliderImg && sliderImg->image) sliderImg->image->fillAmount = std::min(1.f, currTimer / timer);
        return;
    }
    StartRain();
}

// A pinata on the screen would take the taps meant for the gems: the storm waits for it to go
// (the countdown stays run out, so the storm starts on the first frame after).
void GemsRain::StartRain() {
    if (rainActivated || hooks::PinataShowing(GetScene())) return;
    rainActivated = true;
    hooks::PlaySound(GetScene(), Sounds::DropEventBox);  // a bonus event falls in
    events::Show(darkBackground, true);
    StartRoutine(Rain());
}

engine::Routine GemsRain::Rain() {
    engine::Scene& scene = GetScene();
    engine::Node* parent = canvasTransform ? canvasTransform : &scene.Root();
    for (int i = 0; i < kGems; ++i) {
        engine::Node& node = parent->AddChild("Gem" + std::to_string(gemsCreated++));
        node.sizeDelta = {70, 70};
        const float x = static_cast<float>(scene.GetRandom().Range(-190, 190));
        node.anchoredPosition = {x, kTopY};
        node.AddImage("icon_gem");
        auto& gem = scene.Add<FallingGem>(&node);
        gem.fallSeconds = static_cast<float>(scene.GetRandom().Range(5, 8));
        node.AddButton().AddListener([&gem] { gem.OnClick_Collect(); });
        scene.Tweens().AnchoredMove(node, {x, kBottomY}, gem.fallSeconds).SetEase(engine::Ease::Linear).SetOwner(gem);
        // Removes a gem that nobody tapped once its fall is over, so missed gems don't gather
        // below the screen.
        gem.Invoke(gem.fallSeconds, [&gem] { gem.GetScene().Destroy(*gem.GetNode()); });
        if (i + 1 < kGems) co_await engine::WaitForSeconds(kGemSpacing);
    }
    // The 14 gaps take 3.5 s, so the background goes and the countdown restarts about 4.5 s after
    // the first gem, while later gems are still falling.
    co_await engine::WaitForSeconds(kBackgroundAfterLast);
    events::Show(darkBackground, false);
    currTimer = 0;
    rainActivated = false;
}

void FallingGem::OnClick_Collect() {
    if (_collected) return;
    _collected = true;
    hooks::PlaySound(GetScene(), Sounds::Clicker);  // the game's tap sound, as on the pinata
    if (auto* gm = Get<GameManager>()) gm->AddGems(1);
    GetScene().Destroy(*GetNode());
}
