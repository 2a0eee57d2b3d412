#include "scenes/WalletButton.hpp"

#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "persistence/SoundManager.hpp"
#include "scenes/SceneCatalog.hpp"

namespace scenes {

void BuildWalletButton(engine::Scene& scene) {
    engine::Node& button = scene.Root().AddChild("WalletButton");
    button.anchoredPosition = {-250, -540};
    button.sizeDelta = {170, 110};
    button.AddImage("button_purple");
    button.AddButton().AddListener([&scene] {
        if (auto* sounds = scene.Get<SoundManager>()) sounds->PlaySound(Sounds::ButtonClick);
        if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
        scene.LoadScene(kNftScene);
    });
    engine::Node& label = button.AddChild("Text");
    label.sizeDelta = {160, 60};
    label.AddText("Wallet").fontSize = 34;
    label.text->bold = true;
}

}  // namespace scenes
