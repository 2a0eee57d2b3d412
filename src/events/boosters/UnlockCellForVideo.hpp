#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/CellItem.hpp"
#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"

class Cell;
namespace engine {
class Node;
}

namespace RoundBooster {

// What keeps a locked cell taken: an item no box, minion or repair hands out. Its node is gone
// once the cell unlocks.
class CellLock : public engine::Component, public CellItem {
public:
    std::string_view ItemKind() const override { return "locked_cell"; }
    int ItemLevel() const override { return -1; }
};

// The simple version's four lockable cells (12 to 15): every watched rewarded video, whatever it
// was for, brings each of them a step closer; they open after 1, 2, 5 and 10 videos. On a tablet
// the fourth is the board's spare cell, which the board layout decides about.
class UnlockCellForVideo : public engine::SingletonBehaviour<UnlockCellForVideo> {
public:
    static constexpr int kCellCount = 4;
    static constexpr int kFirstCell = 12;
    static constexpr int kOldPlayerVideos = 20;
    static constexpr const char* kEnableKey = "UnlockCellsEnable";
    static std::string VideosKey(int i) { return "LockedCell_" + std::to_string(i) + "_Videos"; }

    std::array<Cell*, kCellCount> Cells{};
    std::array<engine::Node*, kCellCount> lockedCells{};  // the lock overlays
    std::array<engine::Node*, kCellCount> lockItems{};    // the CellLock of each locked cell
    std::array<engine::Node*, kCellCount> videosText{};
    std::string rewardSprite = "icon_lock";
    bool unlockCellsEnabled = true;
    const std::array<int, kCellCount> needVideos{1, 2, 5, 10};
    std::array<int, kCellCount> watchedVideos{};
    int fieldNumber = 0;

    void Awake() override;

    void OnSimpleVersionInit();
    void ShowCells();
    void MakeLockedCellsSmaller();
    void OnClick_Watch(int number);
    void OnVideoWatched();
    void OnAnyVideoWatched();

    bool IsLocked(int i) const;
    bool Initialised() const { return _initialised; }

private:
    void ReadCounts();
    void CountVideo();
    void UnlockReached();
    void Unlock(int i);
    void RefreshCounters();
    bool TabletSpare(int i) const;
    bool _initialised = false;
};

}  // namespace RoundBooster
