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
    engine::Node* coinsObject = nullptr;
    engine::Node* collectionButton = nullptr;
    std::vector<engine::Node*> allPanels;

    // The short form with 2 decimals; a NaN total is repaired here (it shows as "0").
    void DisplayTotalCoins(double totalCoins);
    // Counts the coin text from old to new over about a second.
    void DisplayTotalCoinsWithLerp(double oldAmount, double newAmount);
    // The gem text is refreshed by the features that show gems.
    void DisplayTotalGems(double) {}
    bool AllPanelsClosed() const;

    static constexpr double kNanRepairCoins = 1'000'000;
    static constexpr float kLerpEndValue = 1.f;  // every coin count takes about a second
};
