/*
 * Keeps a price label current by polling every 0.25 s and passes taps on to the upgrade's row,
 * which does the buying.
 */
#include "progression/SimpleUpgradeButton.hpp"

#include "engine/Node.hpp"
#include "progression/BuyingFactor.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "engine/Scene.hpp"
#include "ui/Utilities.hpp"

namespace Upgrades {

void SimpleUpgradeButton::Start() { InvokeRepeating(0, kRefreshSeconds, [this] { Refresh(); }); }

void SimpleUpgradeButton::Refresh() {
    if (!upgrade || !upgrade->UIItem || !priceText || !priceText->text) return;
    // MaxLevel is one above the highest level that can be bought: with MaxLevel 10 the label
    // changes to MAX at level 9.
    priceText->text->text = upgrade->CurrentLevel >= upgrade->MaxLevel - 1
                                ? "MAX"
                                : Utilities::NiceCurrencyFormat(upgrade->UIItem->GetNextUpgradeCost(), 2);
}

// One level per tap, whatever the x1 / Max switch of the full panel says.
void SimpleUpgradeButton::OnClick_Upgrade() {
    if (!upgrade || !upgrade->UIItem) return;
    auto* factor = Get<BuyingFactor>();
    const BuyFactor before = factor ? factor->GetBuyFactor() : BuyFactor::x1;
    // The buy factor is shared with the full panel, so it is x1 only during this purchase and is
    // then put back.
    if (factor) factor->SetBuyFactor(BuyFactor::x1);
    upgrade->UIItem->OnClick_Upgrade();
    if (factor) factor->SetBuyFactor(before);
    Refresh();
}

}  // namespace Upgrades
