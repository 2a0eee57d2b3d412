#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

enum class BuyFactor : int { x1 = 0, Max = 1 };

// The x1 / Max switch of the panel. Never stored: every start begins with x1.
class BuyingFactor : public engine::SingletonBehaviour<BuyingFactor> {
public:
    BuyFactor buyFactor = BuyFactor::x1;
    std::string x1NormalSpr = "buy_x1";
    std::string x1PressedSpr = "buy_x1_pressed";
    std::string maxNormalSpr = "buy_max";
    std::string maxPressedSpr = "buy_max_pressed";
    engine::Node* x1Image = nullptr;
    engine::Node* maxImage = nullptr;

    void Start() override { SetBuyFactor(buyFactor); }

    void SetBuyFactor(BuyFactor factor);
    BuyFactor GetBuyFactor() const { return buyFactor; }
    void OnClick_Switch(int i) { SetBuyFactor(i == 0 ? BuyFactor::x1 : BuyFactor::Max); }
};

}  // namespace Upgrades
