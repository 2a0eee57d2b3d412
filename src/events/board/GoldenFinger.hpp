#pragma once

#include <string_view>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The golden finger's free trial. Once, to a player who has played five minutes of this start
// without buying any upgrade, a box ("StickyFingerBox") drops into a free cell; its tap opens
// the start panel, whose button starts the trial: for five minutes the golden finger sits on
// the drop slider and taps it by itself, twice a second, each tap a tenth of the drop interval,
// so weapons drop up to three times as fast. The time left shows with two-digit fields and lasts
// across a pause, a quit and a restart ("GoldenFingerTimeToEnd"); the end panel says when it is
// over.
class GoldenFinger : public engine::SingletonBehaviour<GoldenFinger> {
public:
    static constexpr std::string_view kTimeToEndKey = "GoldenFingerTimeToEnd";
    // 1 once the box was offered and tapped (or the trial started): never offered again.
    static constexpr std::string_view kOfferedKey = "GoldenFingerOffered";
    static constexpr std::string_view kBoxKind = "StickyFingerBox";
    static constexpr double kOfferAfterSeconds = 300;
    static constexpr double kTapSeconds = 0.5;
    static constexpr float kTapShare = 0.1f;

    float freeSeconds = 300;  // 1800 with the longer trial of the scene's tuning
    engine::Node* StartPanel = nullptr;
    engine::Node* EndPanel = nullptr;
    engine::Node* GoldenFingerOnClicker = nullptr;
    engine::Node* TimerText = nullptr;

    bool forFreeActivated = false;
    double timer = 0;  // seconds left (double: five minutes of frames add no visible drift)

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Arms the box drop (the offer); it falls into the first free cell.
    void AllowToSpawn();
    void GiveGoldenFingerForFree();  // the box's tap
    void GiveGoldenFingerForFreeWithDelay();
    void OnClick_TryForFree();
    void OnClick_EndGoldenFinger();
    void OnClick_CloseEnd();

    bool BoxOnBoard() const;
    bool Offered() const;
    double PlaySeconds() const { return _playSeconds; }

private:
    bool AnyUpgradeBought() const;
    void StoreTimeToEnd();
    void Show(bool on);
    void ShowTime();
    void End(bool withPanel);

    bool _spawnArmed = false;
    double _playSeconds = 0;
    double _tapTimer = 0;
    int _shownSeconds = -1;
};
