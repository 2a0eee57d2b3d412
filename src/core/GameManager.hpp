#pragma once

#include "core/GameMath.hpp"
#include "engine/SingletonBehaviour.hpp"

// The player's wallet: coins, coins per second, gems, gold and stars. Every other feature reads
// and changes them here; nothing else keeps a copy.
class GameManager : public engine::SingletonBehaviour<GameManager> {
public:
    static constexpr int kFrameRate = 40;

    double TotalCoins = 0;
    double CoinsSec = 0;  // kept incrementally by placements and merges, never recomputed
    double TotalGems = 0;
    int TotalGold = 0;    // +1 % production each
    int TotalStars = 0;

    void Start() override;

    // Negative to spend; callers check the balance first.
    void AddCoins(double coins);
    void AddCoinsSec(double cps) { CoinsSec += cps * 0.5; }
    void ResetCoinsSec() { CoinsSec = 0; }
    void AddGems(double gems);

    // The production table of this game (kept by the game for the life of the process).
    GameMath& Math();

private:
    GameMath _ownMath;  // a scene that runs without a game (tests) keeps its own table
};
