#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"

namespace Vantor {

// A token for a rewarded video, 10 times per 8-hour period. The period runs on the network time:
// the refill comes when the time server says it is due, and the countdown counts from the last
// network answer on the game's real-time clock, so moving the device clock neither refills nor
// shortens it.
class WatchVideoForNFT final : public engine::SingletonBehaviour<WatchVideoForNFT> {
public:
    static constexpr int kVideos = 10;
    static constexpr double kRefillHours = 8;
    static constexpr double kNetRetrySeconds = 5;
    static constexpr const char* kAvailableKey = "AvailableNFTsForVideo";
    static constexpr const char* kWatchedTotalKey = "VideosForNFTwatchedTotal";
    static constexpr const char* kNextKey = "NextAvailableNFTForVideo";

    std::string TypeName() const override { return "WatchVideoForNFT"; }
    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Node* button = nullptr;
    engine::Node* counterText = nullptr;
    engine::Node* timerText = nullptr;
    engine::Node* finger = nullptr;

    platform::DateTime timeToNextAvailableNFT;
    int availableNFTs = kVideos;
    bool isTimerActivated = false;

    void OnClick_WatchVideo();
    void VideoWatchedCallback();
    // The time the countdown shows as left (from the last network answer), or none.
    std::optional<double> SecondsLeft() const;

private:
    void SaveRefillTime();
    void LoadRefillTime();
    void CheckRefill();
    void Refill();
    void ShowCounter();
    void NetAnswered(platform::DateTime now);

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    // The last network answer and the real time it came at: the countdown's clock, which a
    // change of the device clock does not move.
    std::optional<platform::DateTime> _netAt;
    double _realAt = 0;
    bool _refillTimeOwed = false;  // a reward whose refill time the network has not dated yet
    bool _asking = false;
    double _nextAsk = 0;
};

// The ETH top-up screen: the approval steps while the service pays, then the amount added.
class AddEthAnimation final : public engine::SingletonBehaviour<AddEthAnimation> {
public:
    static constexpr double kTextPeriod = 0.2;
    static constexpr int kTextRounds = 30;

    std::string TypeName() const override { return "AddEthAnimation"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* description = nullptr;
    engine::Node* loadingText = nullptr;
    engine::Node* cube = nullptr;
    std::vector<engine::Node*> stepMarks;
    engine::Node* okButton = nullptr;
    std::string amount = "0.00043";

    void StartAnimation();
    void StopAnimation(bool added = true);
    void OnClick_OK();
    bool IsOpen() const;
    bool Running() const { return _running; }

private:
    void Animate(int step);
    engine::CallHandle _text;
    bool _running = false;
};

// Tops the wallet up with ETH at the service after a rewarded video (and from the developer panel).
class WatchVideoForETH final : public engine::SingletonBehaviour<WatchVideoForETH> {
public:
    std::string TypeName() const override { return "WatchVideoForETH"; }
    void Awake() override;

    engine::Node* button = nullptr;
    AddEthAnimation* ethScreen = nullptr;
    int tier = 1;

    void OnClick_Watch();
    void GiveETH();
    int TopUps() const { return _topUps; }

private:
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    int _topUps = 0;
};

// The NFT layer's own welcome back: after more than a minute away ("QuitTime"), the project's
// burned total counts up. It is checked when the player enters the layer.
class NftWelcomeBack final : public engine::SingletonBehaviour<NftWelcomeBack> {
public:
    static constexpr double kMinimumAbsence = 60;
    static constexpr double kProjectRetry = 1;
    static constexpr double kShowDelay = 1;
    static constexpr double kCountSeconds = 1;

    std::string TypeName() const override { return "NftWelcomeBack"; }
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    engine::Node* panel = nullptr;
    engine::Node* burnedCountText = nullptr;
    engine::Node* closeButton = nullptr;

    void Check();
    void Show(int burned);
    void Hide();
    bool IsOpen() const;
    double LastAbsence() const { return _absence; }

private:
    void AskProject();
    void StoreQuitTime();
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    double _absence = 0;
    bool _asking = false;  // a project request (or its retry) is on its way
};

}  // namespace Vantor
