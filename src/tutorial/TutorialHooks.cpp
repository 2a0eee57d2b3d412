#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "tutorial/TutorialManager.hpp"

namespace hooks {

// A scene without the tutorial (a test's board) plays as a player who has finished it.
TutorialStep TutorialCurrentStep(engine::Scene& scene) {
    auto* tutorial = scene.Get<TutorialManager>();
    return tutorial ? tutorial->currentStep : TutorialStep::Finished;
}

void TutorialOnSecondCrateUnlock(engine::Scene& scene) {
    if (auto* tutorial = scene.Get<TutorialManager>()) tutorial->OnSecondCrateUnlock();
}

void HideTutorialFourthStep(engine::Scene& scene) {
    if (auto* tutorial = scene.Get<TutorialManager>()) tutorial->HideFourthStep();
}

}  // namespace hooks
