#include "scenes/WalletButton.hpp"

#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "persistence/SoundManager.hpp"
#include "scenes/SceneCatalog.hpp"

namespace scenes {

void BuildWalletButton(engine::Scene& scene) {
    engine::Node& button = scene.Root().AddChild("WalletButton");
    // Top left, under the top bar: clear of the board and of the buttons along the bottom. Held
    // to that corner, as the top bar is to the top, on a canvas taller or wider than 720 x 1280.
    button.anchorMin = button.anchorMax = {0, 1};
    button.anchoredPosition = {80, -180};
    button.sizeDelta = {140, 80};
    button.AddImage("button_purple");
    button.AddButton().AddListener([&scene] {
        if (auto* sounds = scene.Get<SoundManager>()) sounds->PlaySound(Sounds::ButtonClick);
        if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
        scene.LoadScene(kNftScene);
    });
    engine::Node& label = button.AddChild("Text");
    label.sizeDelta = {124, 60};
    label.AddText("Wallet").fontSize = 30;
    label.text->bold = true;
}

}  // namespace scenes
