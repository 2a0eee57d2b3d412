#pragma once

#include <optional>
#include <string>

namespace platform {

// What an ad network reports about a rewarded video, on the main thread, in the order a
// mediation SDK calls them: started, then clicked (a tap on the advertiser's link, possibly
// several), then watched or canceled, and the reward last when the video was watched.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnRewardedVideoStarted() = 0;
    virtual void OnRewardedVideoClicked() = 0;
    virtual void OnRewardedVideoWatched() = 0;
    virtual void OnRewardedVideoCanceled() = 0;
    virtual void OnRewardedVideoReward() = 0;
};

// The ad network as the host wires it. Callbacks reach the listener only from Update, so they
// always arrive on a frame of the game, never inside the request that started the video.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual bool IsRewardedVideoReady() const = 0;
    // Shows a video when one is ready; nothing otherwise. The listener outlives the video.
    virtual void ShowRewardedVideo(AdListener& listener) = 0;
    virtual void LoadRewardedAd() {}
    virtual void Update(double /*realSeconds*/) {}

    // A provider that plays its video inside the game's window describes the screen here, and
    // the game draws it: seconds left of the countdown, and the two things a player can tap.
    struct VideoScreen {
        double secondsLeft = 0;
    };
    virtual std::optional<VideoScreen> Screen() const { return std::nullopt; }
    virtual void Skip() {}
    virtual void ClickLink() {}
};

// The provider of this edition: no ad network, never a video.
class InertAdProvider : public AdProvider {
public:
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(AdListener&) override {}
};

// A stand-in ad network for development and tests: always ready (unless told a video is
// unavailable) and it plays each video as it is told. A video in real time is a countdown of
// kVideoSeconds that the player may skip (a cancel) or whose link they may tap (a click); an
// instant one plays its whole outcome on the next Update.
class SimulatedAdProvider : public AdProvider {
public:
    static constexpr double kVideoSeconds = 3.0;

    enum class Outcome { Watched, Clicked, Canceled, Unavailable };
    static const char* OutcomeName(Outcome outcome);
    static std::optional<Outcome> ParseOutcome(const std::string& name);

    explicit SimulatedAdProvider(bool realTime) : _realTime(realTime) {}

    // What the next video does; Unavailable holds until another outcome is set, the others
    // apply to one video and then it is Watched again.
    void SetNext(Outcome outcome) { _next = outcome; }
    void SetRealTime(bool realTime) { _realTime = realTime; }
    Outcome Next() const { return _next; }
    bool RealTime() const { return _realTime; }
    bool Playing() const { return _playing; }
    int VideosShown() const { return _shown; }

    bool IsRewardedVideoReady() const override { return _next != Outcome::Unavailable && !_playing; }
    void ShowRewardedVideo(AdListener& listener) override;
    void Update(double realSeconds) override;
    std::optional<VideoScreen> Screen() const override;
    void Skip() override;
    void ClickLink() override;

private:
    void Finish(Outcome outcome);

    Outcome _next = Outcome::Watched;
    Outcome _playingOutcome = Outcome::Watched;
    bool _realTime;
    bool _playing = false;
    bool _started = false;
    bool _clicked = false;
    double _elapsed = 0;
    int _shown = 0;
    AdListener* _listener = nullptr;
};

}  // namespace platform
