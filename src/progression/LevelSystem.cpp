/*
 * Restores the saved board level by replaying its level-ups to the map.
 */
#include "progression/LevelSystem.hpp"

#include <string>

#include "core/Map.hpp"
#include "engine/Scene.hpp"

void LevelSystem::SetFromSave(int level, int progress) {
    if (level < 0 || level > kMaxBoardLevel) {
        GetScene().GetLog().Error("saved board level " + std::to_string(level) + " is out of range; using " +
                                  std::to_string(level < 0 ? 0 : kMaxBoardLevel));
        level = level < 0 ? 0 : kMaxBoardLevel;
    }
    CurrentLevel = level;
    CurrentProgress = progress;
    _levelUpsSent = 0;
    auto* map = Get<Map>();
    // Level 0 is sent too, so level 3 makes four calls; the counter rises even without a map.
    for (int l = 0; l <= CurrentLevel; ++l) {
        if (map) map->OnLevelUp(l);
        ++_levelUpsSent;
    }
}
