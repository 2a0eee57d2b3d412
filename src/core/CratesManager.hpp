#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class Crate;

// Boxes that fall into cells (bought, won, or a second box), their opening, and filling every
// free cell at once for a reward.
class CratesManager : public engine::SingletonBehaviour<CratesManager> {
public:
    static constexpr double kFallSeconds = 0.5;
    static constexpr float kFallHeight = 60.f;
    static constexpr float kSecondBoxHeight = 20.f;
    static constexpr double kShadowSeconds = 0.5;
    static constexpr double kSecondBoxDelay = 0.1;
    static constexpr double kOpenDelay = 0.25;
    static constexpr double kFillStartDelay = 1.0;
    static constexpr double kFillStep = 0.3;
    static constexpr double kEffectSeconds = 0.5;

    std::string crateSprite = "crate";
    std::string shopCrateSprite = "crate_shop";
    std::string shadowSprite = "shadow";
    std::string openEffectSprite = "burst";

    void Start() override;

    // Drops a box for `minionIndex` (the level it opens into) into a free cell.
    void SpawnCrate(int minionIndex, bool boughtFromShop);
    // The same into a given free cell (developer drops).
    void SpawnCrateInCell(Cell& cell, int minionIndex, bool boughtFromShop);
    void FillEmptyCells();
    // The burst where a box opens or the timer drops, gone after half a second.
    void PlayOpenEffect(engine::Node& parent, float x, float y);

private:
    Cell* ChooseCell();
    void DropRequestedBox(Cell& cell, int minionIndex, bool boughtFromShop);
    Crate* DropBox(Cell& cell, int level, bool fromShop, float landingHeight);
    engine::Routine SpawnSecondBoxIfAvailable(int level);
    engine::Routine FillRoutine();
};
