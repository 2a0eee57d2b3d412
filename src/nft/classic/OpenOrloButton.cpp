#include "nft/classic/OpenOrloButton.hpp"

#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/NftUi.hpp"
#include "persistence/Save.hpp"

namespace Vantor {

void OpenOrloButton::OnClick_Open() {
    cardsCount = 0;
    ShowCount();
    HideFinger();
    HideCard();
    engine::Scene& scene = GetScene();
    hooks::PlaySound(scene, Sounds::GotNewMinion);
    GameAnalytics::SendWalletEvent(scene, "wallet", "open");
    // The run is written before its scene goes, as the top bar's wallet button does.
    if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
    scene.LoadScene(nftScene);
}

void OpenOrloButton::ShowCard() {
    if (!card) return;
    card->SetActive(true);
    card->SetTrigger("Appear");
    ShowCount();
}

void OpenOrloButton::HideCard() {
    if (card) card->SetActive(false);
}

void OpenOrloButton::ShowFinger() {
    if (finger) finger->SetActive(true);
}

void OpenOrloButton::HideFinger() {
    if (finger) finger->SetActive(false);
}

void OpenOrloButton::AddCard() {
    ++cardsCount;
    ShowCount();
}

// The first hint's card carries no number until a token comes.
void OpenOrloButton::ShowCount() { SetText(cardsCountText, cardsCount > 0 ? std::to_string(cardsCount) : ""); }

bool OpenOrloButton::CardShown() const { return card && card->ActiveSelf(); }

bool OpenOrloButton::FingerShown() const { return finger && finger->ActiveSelf(); }

}  // namespace Vantor
