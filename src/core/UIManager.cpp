#include "core/UIManager.hpp"

#include <cmath>

#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "ui/GameAnims.hpp"
#include "ui/Utilities.hpp"

void UIManager::DisplayTotalCoins(double totalCoins) {
    if (!totalCoinsText || !totalCoinsText->text) return;
    totalCoinsText->text->text = Utilities::NiceCurrencyFormat(totalCoins, 2);
    auto* gm = Get<GameManager>();
    if (gm && totalCoinsText->text->text == "0" && std::isnan(gm->TotalCoins)) {
        GetScene().GetLog().Info("Fixing NAN!");
        gm->TotalCoins = kNanRepairCoins;
    }
}

void UIManager::DisplayTotalCoinsWithLerp(double oldAmount, double newAmount) {
    if (!totalCoinsText || !totalCoinsText->text) return;
    GameAnims::lerpTextLabel(*totalCoinsText, oldAmount, newAmount, 2, {}, kLerpEndValue);
}

bool UIManager::AllPanelsClosed() const {
    for (const engine::Node* panel : allPanels)
        if (panel && !panel->IsBeingDestroyed() && panel->ActiveInHierarchy()) return false;
    return true;
}
