#pragma once

#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The top bar: the coin and gem totals, and the list of panels that popups must not cover.
class UIManager : public engine::SingletonBehaviour<UIManager> {
public:
    engine::Node* totalCoinsText = nullptr;
    engine::Node* totalGemsText = nullptr;
    engine::Node* coinsPerSecondText = nullptr;  // beside the coin total
    engine::Node* coinsObject = nullptr;
    engine::Node* collectionButton = nullptr;
    std::vector<engine::Node*> allPanels;

    // The short form with 2 decimals; a NaN total is repaired here (it shows as "0").
    void DisplayTotalCoins(double totalCoins);
    // Counts the coin text from old to new over about a second.
    void DisplayTotalCoinsWithLerp(double oldAmount, double newAmount);
    // The short form, as coins.
    void DisplayTotalGems(double totalGems);
    // The board's earnings per second in the short form, "+12.35 K/s".
    void DisplayCoinsPerSecond(double coinsPerSecond);
    bool AllPanelsClosed() const;

    // Keeps the gem total and the earnings per second true to the wallet and the board, whoever
    // changed them (a loaded save, a merge, a purchase).
    void Update() override;

    static constexpr double kNanRepairCoins = 1'000'000;
    static constexpr float kLerpEndValue = 1.f;  // every coin count takes about a second

private:
    double _shownGems = 0;
    double _shownCoinsPerSecond = -1;
};
