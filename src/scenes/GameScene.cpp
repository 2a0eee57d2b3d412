#include "scenes/GameScene.hpp"

#include <vector>

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/Save.hpp"
#include "persistence/SoundManager.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Services.hpp"
#include "progression/PrestigeRun.hpp"
#include "scenes/Board.hpp"
#include "scenes/EventsPanels.hpp"
#include "scenes/GameFeatures.hpp"
#include "scenes/SavingNotice.hpp"
#include "scenes/SettingsPanel.hpp"
#include "scenes/TopBar.hpp"
#include "scenes/TutorialScreens.hpp"
#include "scenes/WalletButton.hpp"

namespace scenes {

namespace {

// Panels cover the main screen's buttons, and a discovery covers any panel, one opened before it
// or after: its layer keeps it above whatever a panel's opening raises.
void RaisePanels(engine::Scene& scene) {
    std::vector<engine::Node*> panels;
    for (const auto& child : scene.Root().Children())
        if (child->panel) panels.push_back(child.get());
    for (engine::Node* panel : panels) panel->SetAsLastSibling();
    if (engine::Node* discovery = scene.Find("Canvas/NewMinionScreen")) discovery->SetLayer(feature::parts::kDiscoveryLayer);
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
    engine::Node& background = scene.Root().AddChild("Background");
    background.anchorMin = {0, 0};
    background.anchorMax = {1, 1};
    background.sizeDelta = {0, 0};
    background.AddImage("game_background").raycastTarget = false;

    engine::Node& managers = scene.Root().AddChild("Managers");
    managers.sizeDelta = {0, 0};
    scene.Add<GameManager>(&managers);
    scene.Add<SoundManager>(&managers);
    BuildTopBar(scene);
    BuildBoard(scene);
    BuildSettingsPanel(scene, managers);
    const Tuning tuning = Tuning::Load(scene.Services().assetsDir, scene.GetLog());
    for (const feature::Module& module : GameFeatures())
        if (module.build) module.build(scene, managers, tuning);
    auto& save = scene.Add<Save>(&managers);  // after the board: it places the saved minions
    save.boardBeingCleared = [&scene] { return Prestige::BoardBeingCleared(scene); };
    save.coinsBeingZeroed = [&scene] { return Prestige::CoinsBeingZeroed(scene); };
    BuildWalletButton(scene);
    AddConfigApplier(scene, managers);  // last: every feature has started when it applies
    BuildTutorial(scene, managers);
    RaisePanels(scene);
    // Over the panels and the discovery too: it stays in sight while saving is off.
    scene.Add<SavingNotice>();
}

}  // namespace scenes
