/*
 * Grows the shared base table once, then answers lookups and overrides from each object's own
 * copy, so a changed entry never reaches the base values.
 */
#include "core/GameMath.hpp"

const std::array<double, GameMath::EntryCount>& GameMath::BaseTable() {
    static const std::array<double, EntryCount> table = [] {
        std::array<double, EntryCount> built{};
        double value = WeaponStartValue;
        built[0] = value;
        // value carries the product without the halving, so the later 0.5 applies once per entry
        // and does not compound: entry 1 is about 11.2 (3.5 x 3.2) and entry 2 about 35.84.
        for (int i = 1; i < EntryCount; ++i) {
            value *= WeaponFactor;
            built[static_cast<std::size_t>(i)] = value;
        }
        // From level index 11 the growth halves once; the spare last entry keeps its full value.
        for (int i = 11; i <= kLastMinionIndex; ++i) built[static_cast<std::size_t>(i)] *= 0.5;
        return built;
    }();
    return table;
}

void GameMath::FillList() {
    if (IsFilled()) return;
    const auto& base = BaseTable();
    minionsProduceList.assign(base.begin(), base.end());
}

double GameMath::GetCoinsAmountMinionProduce(int minionIndex) const {
    if (!IsValidIndex(minionIndex) || !IsFilled()) return 0.0;
    return minionsProduceList[static_cast<std::size_t>(minionIndex)];
}

bool GameMath::SetValueIntoMinionsProduceList(int index, double value) {
    if (!IsValidIndex(index) || !IsFilled()) return false;
    minionsProduceList[static_cast<std::size_t>(index)] = value;
    return true;
}
