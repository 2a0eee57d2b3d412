/*
 * Picks a badge image name by the remainder of the level, so levels 0, 12 and 24 share one.
 */
#include "core/CellNumberColor.hpp"

#include "core/MinionsManager.hpp"

CellNumberColor::CellNumberColor() {
    for (int i = 0; i < kColors; ++i) sprites[static_cast<std::size_t>(i)] = "badge_" + std::to_string(i);
}

const std::string& CellNumberColor::GetSprite(int level) {
    int block = level >= 0 ? level / kColors * kColors : -1;
    if (block < 0 || block >= MinionsManager::kLevelCount)
        GetScene().GetLog().Error("CellNumberColor:: wrong index, it should never happens");
    // C++ remainders keep the sign, so level -1 gives -1, which the shift turns into 11.
    int index = ((level % kColors) + kColors) % kColors;
    return sprites[static_cast<std::size_t>(index)];
}
