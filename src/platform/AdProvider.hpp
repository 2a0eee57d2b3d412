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

// What an ad network reports about an interstitial, on the main thread: loaded and available
// (or not available) after a load; then, for one it shows, shown, started, clicked (a tap on the
// advertiser's link), error, and watched when the player closes it, whatever happened before.
class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void OnInterstitialLoaded() = 0;
    virtual void OnInterstitialVideoAvailable() = 0;
    virtual void OnInterstitialVideoNotAvailable() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialVideoStarted() = 0;
    virtual void OnInterstitialVideoClicked() = 0;
    virtual void OnInterstitialVideoError() = 0;
    virtual void OnInterstitialVideoWatched() = 0;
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

    // Interstitials: a load answers later through the listener; a show plays the one loaded
    // (nothing when none is). A listener that goes away first says so with Forget.
    virtual void LoadInterstitial(InterstitialListener& /*listener*/) {}
    virtual void ShowInterstitial(InterstitialListener& /*listener*/) {}
    virtual void Forget(InterstitialListener& /*listener*/) {}
    // The full-screen interstitial of a provider that plays it inside the window: seconds left
    // before it may be closed (0: the close button is live).
    struct InterstitialScreen {
        double secondsLeft = 0;
    };
    virtual std::optional<InterstitialScreen> InterstitialScreenState() const { return std::nullopt; }
    virtual void CloseInterstitial() {}
    virtual void ClickInterstitial() {}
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
    // The app that asked for the video is gone (quit, restart): the video in progress ends with
    // nobody to tell, and nothing of it reaches the next start.
    void Abandon();

    // Interstitials: what the next one does (Unavailable holds, the others apply to one), and
    // how many were shown. In real time one is a countdown of kInterstitialSeconds after which
    // the player closes it; an instant one plays through on the next Update.
    static constexpr double kInterstitialSeconds = 5.0;
    enum class InterstitialOutcome { Watched, Clicked, Failed, Unavailable };
    static const char* InterstitialOutcomeName(InterstitialOutcome outcome);
    static std::optional<InterstitialOutcome> ParseInterstitialOutcome(const std::string& name);
    void SetNextInterstitial(InterstitialOutcome outcome) { _nextInterstitial = outcome; }
    InterstitialOutcome NextInterstitial() const { return _nextInterstitial; }
    int InterstitialsShown() const { return _interstitialsShown; }
    bool InterstitialPlaying() const { return _interstitial.playing; }
    bool InterstitialLoaded() const { return _interstitialLoaded; }

    void LoadInterstitial(InterstitialListener& listener) override;
    void ShowInterstitial(InterstitialListener& listener) override;
    void Forget(InterstitialListener& listener) override;
    std::optional<InterstitialScreen> InterstitialScreenState() const override;
    void CloseInterstitial() override;
    void ClickInterstitial() override;

private:
    void Finish(Outcome outcome);
    void UpdateInterstitial(double realSeconds);
    void EndInterstitial();

    struct PlayingInterstitial {
        InterstitialListener* listener = nullptr;
        InterstitialOutcome outcome = InterstitialOutcome::Watched;
        bool playing = false;
        bool started = false;
        bool clicked = false;
        double elapsed = 0;
    };
    InterstitialOutcome _nextInterstitial = InterstitialOutcome::Watched;
    InterstitialListener* _loadFor = nullptr;  // a load answered on the next Update
    bool _interstitialLoaded = false;
    PlayingInterstitial _interstitial;
    int _interstitialsShown = 0;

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
