/*
 * Writes the currency figures into the top bar and reports whether a listed panel is open. Callers
 * push the coin total, while Update compares the gems and the earning rate with the values last
 * shown and rewrites a label only on a change. Labels that are not set are skipped.
 */
#include "core/UIManager.hpp"

#include <cmath>

#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Node.hpp"
#include "ui/GameAnims.hpp"
#include "ui/Utilities.hpp"

void UIManager::DisplayTotalCoins(double totalCoins) {
    if (!totalCoinsText || !totalCoinsText->text) return;
    totalCoinsText->text->text = Utilities::NiceCurrencyFormat(totalCoins, 2);
    auto* gm = Get<GameManager>();
    if (gm && totalCoinsText->text->text == "0" && std::isnan(gm->TotalCoins)) {
        GetScene().GetLog().Info("Fixing NAN!");
        // The repair changes the wallet only; the label reads "0" until the next display call.
        gm->TotalCoins = kNanRepairCoins;
    }
}

void UIManager::DisplayTotalCoinsWithLerp(double oldAmount, double newAmount) {
    if (!totalCoinsText || !totalCoinsText->text) return;
    GameAnims::lerpTextLabel(*totalCoinsText, oldAmount, newAmount, 2, {}, kLerpEndValue);
}

void UIManager::DisplayTotalGems(double totalGems) {
    _shownGems = totalGems;
    if (totalGemsText && totalGemsText->text) totalGemsText->text->text = Utilities::NiceCurrencyFormat(totalGems, 2);
}

void UIManager::DisplayCoinsPerSecond(double coinsPerSecond) {
    _shownCoinsPerSecond = coinsPerSecond;
    if (coinsPerSecondText && coinsPerSecondText->text)
        coinsPerSecondText->text->text = "+" + Utilities::NiceCurrencyFormat(coinsPerSecond, 2) + "/s";
}

void UIManager::Update() {
    // NaN differs from every value, itself included, so without the last test the gem label would
    // be rewritten each frame.
    if (auto* gm = Get<GameManager>(); gm && gm->TotalGems != _shownGems && !std::isnan(gm->TotalGems))
        DisplayTotalGems(gm->TotalGems);
    if (auto* minions = Get<MinionsManager>()) {
        const double rate = minions->CoinsPerSecond();
        // The shown rate starts at -1, so even a rate of 0 gets drawn on the first update.
        if (rate != _shownCoinsPerSecond) DisplayCoinsPerSecond(rate);
    }
}

bool UIManager::AllPanelsClosed() const {
    for (const engine::Node* panel : allPanels)
        if (panel && !panel->IsBeingDestroyed() && panel->ActiveInHierarchy()) return false;
    return true;
}
