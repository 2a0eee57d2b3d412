#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "core/CellItem.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class ArrowCollect;
class Cell;

// The knives fight: at some newly discovered levels a knives box drops onto the board; tapping
// it opens a duel between the player's best minion and the next enemy. Each tap throws one
// knife from each side at once until one side falls. A win pays coins priced from the weapons
// upgrade and brings the next, stronger enemy; a loss offers those coins times the swinging
// arrow's multiplier for a video.

struct KnifePos {
    engine::Vec2 position;
    int rotation = 0;  // degrees
};

class ThrowingKnifesManager : public engine::SingletonBehaviour<ThrowingKnifesManager> {
public:
    static constexpr int kKnives = 15;
    static constexpr const char* kCurrentEnemyKey = "CurrentEnemy";
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kThrowSeconds = 0.25;
    static constexpr double kShakeSeconds = 1;
    static constexpr double kSliceSeconds = 1;
    static constexpr double kBarSeconds = 0.25;
    static constexpr double kConsolationDelay = 1;
    static constexpr double kConsolationGrow = 0.5;
    static constexpr double kWatchDelay = 1;
    static constexpr float kEnemyKnifeRaise = 40;
    static constexpr double kRewardDivisor = 15;
    // The most wins the count holds: the enemy's health (10 x wins + 10) stays a whole number
    // however large a stored count is.
    static constexpr int kMaxEnemy = (std::numeric_limits<int>::max() - 10) / 10;

    int tapsCounter = kKnives;
    int currentEnemy = 0;
    int playerHealth = 0, currentPlayerHealth = 0;
    int enemyHealth = 0, currentEnemyHealth = 0;
    int playerDmg = 0, enemyDmg = 0;
    int playerLevel = 0;  // L of the running fight
    bool canTap = true;

    engine::Node *panel = nullptr, *winPanel = nullptr, *loosePanel = nullptr, *fightImg = nullptr,
                 *tapToSlice = nullptr;
    engine::Node *closeButton = nullptr, *tapButton = nullptr, *exitButton = nullptr, *nextFightBtn = nullptr,
                 *nextFightInvisibleBtn = nullptr, *watchBtn = nullptr, *looseCoolBtn = nullptr;
    engine::Node *playerTransform = nullptr, *enemyTransform = nullptr;
    engine::Node *playerHealthImg = nullptr, *enemyHealthImg = nullptr;
    engine::Node *playerHpText = nullptr, *enemyHpText = nullptr, *tapsCounterText = nullptr,
                 *rewardAmountText = nullptr, *rewardTxt = nullptr, *playerNameTxt = nullptr,
                 *enemyNameTxt = nullptr, *playerLvlText = nullptr, *enemyLvlText = nullptr;
    engine::Node *playerImage = nullptr, *enemyImage = nullptr;
    std::array<KnifePos, kKnives> playerKnifesPos{}, enemiesKnifesPos{};
    KnifePos initialPlayerKnifesPos{}, initialEnemyKnifesPos{};
    engine::Node *playerKnifesParent = nullptr, *enemyKnifesParent = nullptr;
    std::array<engine::Node*, kKnives> playerKnifes{}, enemyKnifes{};
    engine::Node *playerSliceAnimator = nullptr, *enemySliceAnimator = nullptr;
    std::string normalKnifeSprite = "knife";
    std::string halfKnifeSprite1 = "knife_half_1";
    std::string halfKnifeSprite2 = "knife_half_2";
    ArrowCollect* arrowCollect = nullptr;

    void Awake() override;
    void Start() override;

    void OpenPanel();
    // The fight a knives box opened: until it is won or lost the box is not spent, and a save
    // keeps it on the board (in `cell`, where it lay, if that is still free).
    void OpenPanelFromBox(int cell);
    std::optional<int> UndecidedBoxFight() const;
    void OnClick_Tap();
    void OnClick_Close();
    void OnClick_Watch();
    void OnVideoWatched();

    // Damage from a side's full health, in steps of 100 health: 10 for 0-99 up to 100 for
    // 900-999 (one step more per hundred), then 10 per hundred from 1000 on.
    static int CalcDmg(int health);
    // Enemies run down the minion list from its last level and start over at its end.
    static int EnemyIndex(int currentEnemy);
    double Reward() const;  // weapons price / 15 x (enemy + 1)
    bool IsOpen() const;
    bool FightOver() const { return currentPlayerHealth <= 0 || currentEnemyHealth <= 0; }
    bool Won() const { return _won; }
    bool Lost() const { return _lost; }

private:
    int StoredEnemy() const;  // "CurrentEnemy", kept within [0, kMaxEnemy]
    void ResetScreen();
    void ResolveThrow(int k);
    void Win();
    void Lose();
    void RefreshHealth(bool animate);
    void CancelFight();

    int _boxCell = -1;  // the cell of the box whose fight this is, or -1
    bool _won = false;
    bool _lost = false;
    bool _videoRequested = false;
    engine::CallHandle _throw;
    engine::CallHandle _videoCall;
};

class ThrowingKnifesBox : public engine::Component, public CellItem {
public:
    std::string_view ItemKind() const override { return "knives_box"; }
    int ItemLevel() const override { return -1; }
    void OnClick_OpenPanel();
};

class ThrowingKnifesBoxSpawner : public engine::SingletonBehaviour<ThrowingKnifesBoxSpawner> {
public:
    static constexpr double kRetrySeconds = 2;
    std::string boxPrefab = "knives_box";

    void Awake() override;
    void OnNewMinionDiscovered(int lastUnlockedMinion);
    static bool TriggersAt(int level);
    void SpawnBox();
    // Tries to drop the box 2 s from now, and every 2 s after while no cell is free.
    void SpawnBoxLater();
    // A saved box back in its cell, as it was: no drop sound, no drop reported again.
    ThrowingKnifesBox& RestoreBox(Cell& cell);
    void SetBoxPosition(engine::Node& box);
    ThrowingKnifesBox* BoxOnBoard() const;
    bool RetryPending() const;

private:
    ThrowingKnifesBox& PlaceBox(Cell& cell);
    engine::CallHandle _retry;
};
