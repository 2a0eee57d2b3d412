/*
 * Stores the chosen buy factor and gives both buttons their pressed or normal sprite, skipping a
 * button without node or image.
 */
#include "progression/BuyingFactor.hpp"

#include "engine/Node.hpp"

namespace Upgrades {

void BuyingFactor::SetBuyFactor(BuyFactor factor) {
    buyFactor = factor;
    if (x1Image && x1Image->image)
        x1Image->image->sprite = factor == BuyFactor::x1 ? x1PressedSpr : x1NormalSpr;
    if (maxImage && maxImage->image)
        maxImage->image->sprite = factor == BuyFactor::Max ? maxPressedSpr : maxNormalSpr;
}

}  // namespace Upgrades
