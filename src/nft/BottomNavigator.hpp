#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

// The NFT layer's bottom bar: the play and market tabs, and the way back to the classic game.
class BottomNavigator final : public engine::SingletonBehaviour<BottomNavigator> {
public:
    std::string TypeName() const override { return "BottomNavigator"; }
    void Awake() override;

    engine::Node* playButton = nullptr;
    engine::Node* marketButton = nullptr;
    engine::Node* backButton = nullptr;
    int backScene = 1;  // the classic game

    void OnClick_PlayGame();
    void OnClick_Market();
    void OnClick_Back();
    std::string Tab() const { return _tab; }

private:
    void Select(engine::Node* button);
    std::string _tab;
};

// Developer tool: merges any two items of one level, or mints one when there is no pair, every
// 2 s while it runs.
class MergeBot final : public engine::SingletonBehaviour<MergeBot> {
public:
    static constexpr double kPause = 2;

    std::string TypeName() const override { return "MergeBot"; }

    void OnClick_Start();
    void Stop();
    bool Running() const { return _running; }
    int Rounds() const { return _rounds; }

private:
    void Step();
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _running = false;
    bool _busy = false;
    int _rounds = 0;
};

}  // namespace Vantor
