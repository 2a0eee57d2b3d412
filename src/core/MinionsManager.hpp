#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rules/MinionLevels.hpp"
#include "engine/Handles.hpp"
#include "engine/Node.hpp"
#include "engine/SingletonBehaviour.hpp"

class Cell;
class Minion;

// Every minion on the board: placing them, the production pass, merge bookkeeping, and the
// discovery of a new highest level with its full-screen presentation.
class MinionsManager : public engine::SingletonBehaviour<MinionsManager> {
public:
    static constexpr int kLevelCount = kMinionLevels;
    static constexpr double kProducePeriod = 2.0;
    static constexpr int kFirstLateCell = 12;  // saved minions from here on wait a second
    static constexpr double kLateCellDelay = 1.0;
    static constexpr double kPresentationSeconds = 1.5;
    static constexpr double kNftOfferDelay = 1.5;
    static constexpr double kScreenHideDelay = 0.5;
    static constexpr double kHideToggleLock = 4.0;
    static constexpr double kSecondCopyBlock = 1.0;
    static constexpr float kSpawnHeight = 60.f;
    static constexpr float kLandingHeight = 15.f;
    static constexpr double kLandingSeconds = 0.5;

    std::vector<engine::NodeId> Minions;  // placement order; dead ones are skipped and dropped
    int LastUnlockedMinion = 0;
    static constexpr float kMinionSize = 400.f;  // shown at scale 0.28 in a cell
    // Dresses a new minion's node (picture, animations); the scene sets it, a bare node otherwise.
    std::function<void(engine::Node&)> minionTemplate;

    // The new-minion screen.
    engine::Node* newMinionPanel = nullptr;
    engine::Node* title = nullptr;
    engine::Node* rays = nullptr;
    engine::Node* mediumCircle = nullptr;
    engine::Node* smallCircle = nullptr;
    engine::Node* minionImage = nullptr;
    engine::Node* minionName = nullptr;
    engine::Node* tapToContinue = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* hideKnownWeaponToggle = nullptr;
    engine::Node* hideKnownWeaponCheckMark = nullptr;

    bool _newMinionDiscoveredActivated = false;
    bool isSecondDrop = false;
    int doubleTapCounter = 0;
    bool _canTapToContinue = false;
    bool _canStartDiscoveredEffect = true;
    bool canClickHideKnownWeapon = true;

    void Awake() override;
    void Start() override;

    // Places a minion of `index` after `delay` seconds if the cell is really empty; the cell is
    // reserved at once. `onStart` has no effect.
    void SpawnMinionExecute(Cell& cell, int index, float delay, bool onStart = false);
    void LoadMinionsOnStart(const std::vector<int>& levels, const std::vector<int>& cellIndices);
    void OnMinionMerged(Minion* m);
    void OnMinionsUpgraded(int level);
    void OnClick_NewMinionDiscovered();
    void OnClick_DoubleTapToClose();
    void OnClick_HideKnownWeapon();
    std::string GetNameByIndex(int index) const;
    void ProduceCoins();
    // What the board earns per second at the minions' last payouts (their multipliers included).
    double CoinsPerSecond() const;

    bool IsPresentationRunning() const { return !_canStartDiscoveredEffect; }

private:
    engine::Routine SpawnMinion(Cell* cell, int index, float delay);
    engine::Routine SecondCopy(int index);
    engine::Routine LateSpawn(int cellIndex, int level);
    engine::Routine Presentation(int level);
    void NewMinionDiscovered(Minion& m);
    void CloseNewMinionScreen();
    void Trigger(engine::Node* node, const char* trigger);
    int PrefInt(const char* key, int fallback = 0) const;

    engine::CallHandle _autoClose;
    bool _screenSkipped = false;
};
