#pragma once

#include "core/CellItem.hpp"
#include "engine/Component.hpp"

// A box in a cell; tapping it opens it into a minion.
class Crate : public engine::Component, public CellItem {
public:
    int MinionIndex = 0;  // the level recorded in the box
    bool fromShop = false;
    // A box made for a given level (shop, rewards) opens into exactly that level; the others
    // open into the better-boxes level of the moment.
    bool levelRequested = false;

    std::string_view ItemKind() const override { return "box"; }
    int ItemLevel() const override { return MinionIndex; }

    void OnClick_Unbox();
    // The level this box opens into now (draws the extra-tier chance for plain boxes).
    int OpeningLevel();
};
