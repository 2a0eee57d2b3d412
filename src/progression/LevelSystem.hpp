#pragma once

#include <vector>

#include "engine/SingletonBehaviour.hpp"

// The board level kept with the saved game ("CurrentLevel", "CurrentProgress"): nothing in the
// game advances it; it indexes the board's per-level layout and the gift box reads it.
class LevelSystem : public engine::SingletonBehaviour<LevelSystem> {
public:
    // More board levels than this cannot come from play; a larger stored value is damage and
    // the board is told only this many level-ups.
    static constexpr int kMaxBoardLevel = 1000;

    int CurrentLevel = 0;
    int CurrentProgress = 0;
    std::vector<int> LevelsPoints;  // per-level thresholds; no rule reads them

    void AddProgressPoints(int points) { CurrentProgress += points; }
    // From the saved game: the board receives one level-up for every level 0..level.
    void SetFromSave(int level, int progress);
    int LevelUpsSentOnLoad() const { return _levelUpsSent; }

private:
    int _levelUpsSent = 0;
};
