/*
 * Reveals the nodes of the reduced interface and turns on the player level and lockable cells
 * through the core hooks. Activate does this, while the top bar needs its own ShowTop call; Start
 * makes both calls when the tutorial is already finished.
 */
#include "persistence/SimpleVersion.hpp"

#include "core/FeatureHooks.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace {
void Show(engine::Node* node) {
    if (node) node->SetActive(true);
}
}  // namespace

// The tutorial calls Activate once it is finished; a player past it gets the screen at start.
void SimpleVersion::Start() {
    if (!Enabled) return;
    if (hooks::TutorialCurrentStep(GetScene()) == TutorialStep::Finished) {
        Activate();
        ShowTop();
    }
}

void SimpleVersion::Activate() {
    if (!Enabled) return;
    activated = true;
    for (engine::Node* node : {level, topCoins, x2CoinsBoost, collectionButton, upgradeButton, upgradeDetails,
                               settingsButton, speedButton, speedDetails, profitButton, profitDetails})
        Show(node);
    // The callback is tested when the delay ends, so it may still be wired after Activate has run.
    Invoke(kExtendOffDelay, [this] {
        if (turnOffBonusExtension) turnOffBonusExtension();
    });
    hooks::SetPlayerLevelEnabled(GetScene(), true);
    hooks::InitLockableCells(GetScene());
}

void SimpleVersion::ShowTop() { Show(topBar); }

bool SimpleVersion::Sticky(engine::Scene& scene) {
    const platform::Prefs* prefs = scene.Services().prefs;
    return prefs && prefs->GetInt(kKey, 0) == 1;
}
