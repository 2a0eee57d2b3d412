#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CellItem.hpp"
#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class OwedReward;

// The pinata: a timed tapping event. When its timer runs out and no panel is open, a full-screen
// pinata appears (in the simple version first a head box on the board that must be tapped
// within 20 s). Seven taps break it, two reward cards flip, and the player takes gems and a
// speed-up of the whole game (plus coins in the simple version), or doubles both by video.
namespace Pinata {

class Pinata;

// Counts game time up to the interval between pinatas, then lets the pinata start.
class Timer : public engine::Component {
public:
    static constexpr float kUnset = 300000;  // the interval while nothing sets another

    float timer = kUnset;
    float currTimer = 0;
    bool effectActivated = false;
    bool botStoppingTimer = false;  // not read by the countdown
    Pinata* pinata = nullptr;

    void Update() override;
    void ResetTimer();
    void StartBlinking() {}
};

// The objects that appear when the doubling video has been watched, and their close button.
class VideoWatchedEffect : public engine::Component {
public:
    std::vector<engine::Node*> objectsList;
    Pinata* pinata = nullptr;

    void Appear();
    void OnClick_CloseEffect();
};

// The head box of the simple version: it waits 20 s in its cell, then vanishes.
class PinataHeadBox : public engine::Component, public CellItem {
public:
    static constexpr float kLifetime = 20;
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr double kCellFreeDelay = 0.4;

    engine::Node* progressbar = nullptr;
    float timer = 0;
    Pinata* pinata = nullptr;

    std::string_view ItemKind() const override { return "pinata_head"; }
    int ItemLevel() const override { return -1; }

    void Update() override;
    void StartTimer() { timer = kLifetime; _running = true; }
    void OnClick_Unbox();
    bool IsVanishing() const { return _vanishing; }

private:
    void Vanish();
    bool _running = false;
    bool _vanishing = false;
};

class Pinata : public engine::SingletonBehaviour<Pinata> {
public:
    static constexpr int kTapsToBreak = 7;
    static constexpr double kIntervalReadDelay = 0.5;
    static constexpr double kHeadRetrySeconds = 5;
    static constexpr double kCardsDelay = 0.5;
    static constexpr double kAllowCloseDelay = 1.5;
    static constexpr double kFlipDelay = 1.0;
    static constexpr double kFaceDelay = 0.33;
    static constexpr double kLabelsDelay = 0.3;
    static constexpr double kButtonsDelay = 0.2;
    static constexpr double kConfettiSeconds = 0.5;
    static constexpr double kBannerSeconds = 3;
    static constexpr double kVideoScreenSeconds = 1;
    static constexpr float kSpeedUpSeconds = 20;  // real seconds; doubled by video
    static constexpr float kTimeScale = 2;
    static constexpr float kMusicPitch = 1.5f;
    static constexpr int kGems = 10;
    static constexpr double kSimpleVersionCoinSeconds = 300;

    int tapCounter = 0;
    bool canTap = false;
    bool canCloseEffect = false;
    bool allowToStartEffect = false;
    bool isActivated = false;
    float timer = 0;  // real seconds of speed-up left
    int gameSessionsPinataCount = 0;
    engine::NodeId spawnedPinataHead = 0;

    Timer* pinataTimer = nullptr;
    VideoWatchedEffect* videoWatchedEffect = nullptr;
    class ClickEffects* clickEffects = nullptr;

    engine::Node* pinataParent = nullptr;
    engine::Node* darkBackground = nullptr;
    engine::Node* pinataImage = nullptr;  // carries the picture's animator
    engine::Node* pinataText = nullptr;
    engine::Node* tapText = nullptr;
    engine::Node* explosion = nullptr;
    engine::Node* timerText = nullptr;
    engine::Node* timerBadge = nullptr;  // what the countdown counts, shown while it runs
    std::array<std::string, kTapsToBreak> pinataSprites{};
    std::vector<engine::Node*> confettiAnimators;
    engine::Node* card1 = nullptr;  // coins card; its first child is the coin label
    engine::Node* card2 = nullptr;  // speed card
    engine::Node* tapToContinue = nullptr;
    std::string x2TimeSpr = "card_speed";
    std::string backCardSpr = "card_back";
    std::string cardCoins = "card_coins";
    engine::Node* finger = nullptr;
    engine::Node* tapToContinueInvisibleBtn = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* eventStartedAnimator = nullptr;
    engine::Node* videoNotAvailableBadge = nullptr;
    engine::Node* cardCoinsTitle = nullptr;
    engine::Node* cardEventTitle = nullptr;
    engine::Node* cardEventDescription = nullptr;
    std::string pinataHeadSprite = "pinata_head";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A broken pinata's take (its gems, and in the simple version its coins) is the player's from
    // the breaking tap on (OwedReward): the game going away before the take credits it once. Going
    // to the background also takes it for the player, so the speed-up runs when the game is back.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool RewardOwed() const;

    void AllowToStartEffect() { allowToStartEffect = true; }
    void StartEffect();
    void OnTap_Pinata();
    void OnClick_TapToContinue();
    void OnCloseInterstitial();
    void OnClick_WatchVideoToDoublePinata();
    void VideoWatched();
    void OnCloseVideoWatchedEffect();
    void OnClick_PinataHead();
    void OnPinataHeadVideoWatched();
    bool IsActivated() const { return isActivated; }

    void DropPinataHead();
    PinataHeadBox* HeadBox() const;
    void DestroyHeadBox();  // an upgrade prestige clears the board of it
    void EndTimeSpeed();
    bool IsShowing() const;
    bool CardsShown() const { return _cardsShown; }
    bool WaitingForStorm() const;  // due (or started) while gems fall: it comes after them
    // The interval between pinatas: the more-storms upgrade's time between storms, or kUnset.
    float Interval() const;

private:
    void StartTimeSpeed(float realSeconds);
    void ShowRewardCards();
    void HideRewardScreen();
    void PlayConfetti();
    void SetMusicPitch(float pitch);
    engine::Node* CoinLabel() const;
    void StopRewardScreen();

    bool _cardsShown = false;
    OwedReward* _owed = nullptr;  // broken, and neither taken nor doubled yet
    engine::CallHandle _cardsCall;
    engine::CallHandle _allowCloseCall;
    bool _videoGrantPending = false;  // the doubled reward of a watched video is still owed
    bool _headVideoPending = false;
    bool _startAfterStorm = false;  // started while a gem storm fell: shown once it is over
    engine::CallHandle _headRetry;
    engine::CallHandle _bannerHide;
};

// Small effects where the player taps: each rises and goes after 1.5 s.
class ClickEffects : public engine::Component {
public:
    static constexpr double kSeconds = 1.5;
    static constexpr float kEndHeight = -350;

    std::string clickEffect = "tap_effect";
    engine::Node* parent = nullptr;
    float xMin = -200, xMax = 200, yMin = -100, yMax = 200;

    void SpawnEffect();
};

}  // namespace Pinata
