/*
 * Changes the wallet totals and shows each new total when a UIManager exists. Start also asks for
 * a lit screen and a frame rate, then makes sure the production table is filled.
 */
#include "core/GameManager.hpp"

#include "core/FeatureHooks.hpp"
#include "core/UIManager.hpp"
#include "engine/Game.hpp"
#include "platform/Display.hpp"
#include "platform/Services.hpp"

void GameManager::Start() {
    if (platform::Display* display = GetScene().Services().display) display->keepScreenAwake = true;
    if (engine::Game* game = GetScene().GetGame()) {
        game->keepScreenAwake = true;
        game->targetFrameRate = kFrameRate;
    }
    // Does nothing when the table is already filled, so a later scene's start keeps changed
    // entries.
    Math().FillList();
}

GameMath& GameManager::Math() {
    if (engine::Game* game = GetScene().GetGame()) return game->Process<GameMath>();
    return _ownMath;
}

void GameManager::AddCoins(double coins) {
    TotalCoins += coins;
    if (auto* ui = Get<UIManager>()) ui->DisplayTotalCoins(TotalCoins);
    hooks::ShowExclamationIfEnoughCoins(GetScene());
}

void GameManager::AddGems(double gems) {
    TotalGems += gems;
    if (auto* ui = Get<UIManager>()) ui->DisplayTotalGems(TotalGems);
}
