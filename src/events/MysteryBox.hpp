#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class TimedCrate;

// A crate that drops every few minutes and shows a random recent minion; the player may upgrade
// it (for a video, or at once with the sherlock perk) up to four levels below the best one found,
// and closing the panel drops a box of that minion.
class MysteryBox : public engine::SingletonBehaviour<MysteryBox> {
public:
    static constexpr const char* kCrateKind = "MysteryBoxCrate";
    static constexpr const char* kMoreMysteryKey = "MoreMystery";
    // The boxes owed (their levels), kept from one start to the next.
    static constexpr const char* kOwedCountKey = "MysteryOwedBoxesCount";
    static constexpr const char* kOwedLevelKey = "MysteryOwedBoxes";  // + index
    static constexpr int kMaxOwedBoxes = 256;  // more cannot come from play: the rest is damage
    static constexpr int kMinimumDiscoveredLevel = 3;  // above index 2
    static constexpr int kShortenedFrom = 280;
    static constexpr int kShortenedTo = 100;
    static constexpr double kCloseButtonDelay = 1;
    static constexpr double kHideDelay = 0.5;

    engine::Node* TitleText = nullptr;
    engine::Node* PanelGO = nullptr;
    engine::Node* MinionNameText = nullptr;
    engine::Node* MinionImg = nullptr;
    engine::Node* UpgradeButtonGO = nullptr;
    engine::Node* UpgradedSuccesfulGO = nullptr;
    engine::Node* WatchAdTextGO = nullptr;
    engine::Node* CloseButtonGO = nullptr;
    engine::Node* TitleAnimator = nullptr;
    bool Enable = true;
    float currTimer = 0;
    bool activated = false;
    int currMinionIndex = 0;
    int timer = 300;
    int chanceToDrop = 100;
    int maximumMinionIndex = 0;
    bool mysterySherlockActivated = false;
    std::string crateSprite = "crate_mystery";
    std::string crateTitle = "MYSTERY BOX";

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartTimer();
    void DropStep();
    // A saved crate back in its cell; it opens the panel as a dropped one does.
    TimedCrate& RestoreCrate(Cell& cell);
    void OpenPanel(const std::string& title);
    // The panel a crate opened: until it is closed (which drops its box) the crate is not spent,
    // and a save keeps it on the board (in `cell`, where it lay, if that is still free).
    std::optional<int> UnclosedCrate() const;
    void OnClick_Upgrade();
    void OnVideoWatched();
    void OnClick_Close();
    bool IsPanelShown() const;
    // Boxes of panels that closed on a full board: each drops as soon as a cell is free.
    const std::vector<int>& OwedBoxes() const { return _owedBoxes; }

    // The minion the panel offers for the highest discovered index L, and the upgrade limit.
    static int MaximumMinionIndexFor(int L);

private:
    void Upgrade();
    void ShowMinion();
    void OpenFromCrate(TimedCrate& crate);
    void LoadOwedBoxes();
    void StoreOwedBoxes();
    int _crateCell = -1;  // the cell of the crate whose panel is open, or -1
    bool _startDelayPassed = false;
    std::vector<int> _owedBoxes;
};
