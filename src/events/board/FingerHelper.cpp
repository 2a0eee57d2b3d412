/*
 * Runs an idle timer that shows a hint finger, checking every condition afresh each frame. A key
 * press or a failed condition goes through the same reset, which clears the time and hides the
 * finger together.
 */
#include "events/board/FingerHelper.hpp"

#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/UIManager.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "events/board/GoldenFinger.hpp"

void FingerHelper::Start() { ResetFingerTimer(); }

bool FingerHelper::Conditions() const {
    engine::Scene& scene = const_cast<engine::Scene&>(GetScene());
    const auto* minions = scene.Get<MinionsManager>();
    const auto* map = scene.Get<Map>();
    const auto* ui = scene.Get<UIManager>();
    const auto* golden = scene.Get<GoldenFinger>();
    // The minions and the map must exist for a hint, while a scene without a golden finger or a UI
    // manager does not block it.
    return minions && minions->LastUnlockedMinion <= kHighestHintedLevel && !(golden && golden->forFreeActivated) &&
           hooks::TutorialCurrentStep(scene) == TutorialStep::Finished && map && map->IsFreeCellAvailable() &&
           (!ui || ui->AllPanelsClosed());
}

void FingerHelper::Update() {
    if (GetScene().Events().AnyKeyDown() || !Conditions()) {
        ResetFingerTimer();
        return;
    }
    fingerTimer += GetTime().deltaTime;
    // The time keeps growing while the finger shows, so the active check stops it being switched
    // on again every frame.
    if (fingerTimer > kShowAfterSeconds && FingerGO && !FingerGO->ActiveSelf()) FingerGO->SetActive(true);
}

void FingerHelper::ResetFingerTimer() {
    fingerTimer = 0;
    if (FingerGO && FingerGO->ActiveSelf()) FingerGO->SetActive(false);
}

bool FingerHelper::Shown() const { return FingerGO && FingerGO->ActiveSelf(); }
