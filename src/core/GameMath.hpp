#pragma once

#include <array>
#include <vector>

#include "rules/MinionLevels.hpp"

// Base coin production per minion level index (paid every 2 s by each minion on the board).
//
// The values are grown by repeated multiplication, never by a power function, so that every
// entry matches the game's published table to the last bit. BaseTable() builds them once per
// process; a GameMath object (one per game, outliving its scenes) holds the copy that the
// collection's rarity bonus may change.
class GameMath {
public:
    static constexpr double WeaponStartValue = 3.5;
    // The single-precision 3.2 widened to double: 3.200000047683716, not 3.2.
    static constexpr double WeaponFactor = static_cast<double>(3.2f);
    // Every level index that can be on the board, and one spare entry after the last.
    static constexpr int EntryCount = kMinionLevels + 1;

    static const std::array<double, EntryCount>& BaseTable();

    // Builds the table on the first call; later calls keep the values (rarity changes included).
    void FillList();
    bool IsFilled() const { return !minionsProduceList.empty(); }

    // The entry of a level index; 0 (no production) for an index outside the table or before the
    // table is built, so a bad level can never pay out garbage.
    double GetCoinsAmountMinionProduce(int minionIndex) const;
    static bool IsValidIndex(int minionIndex) { return minionIndex >= 0 && minionIndex < EntryCount; }

    // Overwrites one entry (the collection's rarity bonus); false and no change for an index
    // outside the table or before it is built.
    bool SetValueIntoMinionsProduceList(int index, double value);

private:
    std::vector<double> minionsProduceList;
};
