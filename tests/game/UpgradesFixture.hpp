/*
 * Builds a small scene with one upgrade and its row already wired together, so that a test can set
 * coins or gems, tap the row and read back the price text and the sprite. The members are
 * references to objects held by the scene. One currency value goes to both the upgrade and the
 * row, so the two start out in agreement.
 */
#pragma once

#include "GameFixture.hpp"
#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "progression/BuyingFactor.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"

// A wallet, the upgrades manager and one upgrade with its row (price, level and buy button),
// without the board: for the rules of prices, buying and the row's look.
struct UpgradesFixture : GameFixture {
    // Members are initialised in this order: rowNode must stand before upgrade and row, which take
    // its address.
    GameManager& wallet;
    Upgrades::UpgradesManager& manager;
    Upgrades::BuyingFactor& factor;
    engine::Node& rowNode;
    Upgrades::StoredUpgrade& upgrade;
    Upgrades::UpgradeUIItem& row;

    explicit UpgradesFixture(double basePrice = 10, double multiplier = 2, int maxLevel = 100,
                             Upgrades::Currency currency = Upgrades::Currency::Coins)
        : wallet(scene.Add<GameManager>()),
          manager(scene.Add<Upgrades::UpgradesManager>()),
          factor(scene.Add<Upgrades::BuyingFactor>()),
          rowNode(scene.Root().AddChild("Row")),
          upgrade(scene.Add<Upgrades::StoredUpgrade>(&rowNode, "TestUpgradeLevel")),
          row(scene.Add<Upgrades::UpgradeUIItem>(&rowNode)) {
        upgrade.BasePrice = basePrice;
        upgrade.PriceMultiplier = multiplier;
        upgrade.MaxLevel = maxLevel;
        upgrade.Currency = currency;
        upgrade.UIItem = &row;
        row.currency = currency;
        row.upgrade = &upgrade;
        row.priceText = &rowNode.AddChild("Price");
        row.priceText->AddText();
        row.levelText = &rowNode.AddChild("Level");
        row.levelText->AddText();
        row.buyButtonImg = &rowNode.AddChild("BuyButton");
        row.buyButtonImg->AddImage();
        manager.Upgrades.push_back(&upgrade);
        // The frame comes last, so that the components start with their fields filled in.
        Frames(1);
    }

    std::string Price() const { return row.priceText->text->text; }
    const std::string& ButtonSprite() const { return row.buyButtonImg->image->sprite; }
};
