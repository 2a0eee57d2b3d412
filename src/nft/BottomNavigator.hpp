#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

// The NFT layer's bottom bar: the market, play and settings tabs, and the way back to the classic
// game.
// The back key closes the topmost open screen that has a way out, and otherwise goes back to the
// classic game; it waits while a screen shows work in progress at the service.
class BottomNavigator final : public engine::SingletonBehaviour<BottomNavigator> {
public:
    // A screen the back key knows, topmost first. `close` empty: the screen waits for the
    // service and the key does nothing while it shows.
    struct BackStep {
        engine::Node* screen = nullptr;
        std::function<bool()> busy;   // optional: the screen waits just now
        std::function<void()> close;
    };

    std::string TypeName() const override { return "BottomNavigator"; }
    void Awake() override;
    void Update() override;

    engine::Node* playButton = nullptr;
    engine::Node* marketButton = nullptr;
    engine::Node* settingsButton = nullptr;
    engine::Node* settingsPanel = nullptr;  // the settings tab
    engine::Node* backButton = nullptr;
    int backScene = 1;  // the classic game
    std::vector<BackStep> backSteps;

    void OnClick_PlayGame();
    void OnClick_Market();
    void OnClick_Settings();
    void OnClick_Back();
    void OnBackKey();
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
