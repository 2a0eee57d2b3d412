/*
 * Plays pretend rewarded videos and interstitials and reports them to the listeners. A show call
 * only records the listener and the outcome set for it; the next Update reports the start and,
 * unless in real time, runs the ad to its end. In real time a video ends by itself when its
 * countdown is over, while an interstitial waits for CloseInterstitial. The player's taps (skip,
 * click, close) report at once, inside their own call. The two kinds keep separate state, so each
 * can play without the other.
 */
#include "platform/AdProvider.hpp"

namespace platform {

const char* SimulatedAdProvider::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Watched: return "watched";
        case Outcome::Clicked: return "clicked";
        case Outcome::Canceled: return "canceled";
        case Outcome::Unavailable: return "unavailable";
    }
    return "watched";
}

std::optional<SimulatedAdProvider::Outcome> SimulatedAdProvider::ParseOutcome(const std::string& name) {
    // Compares with OutcomeName's own texts, so the names are written in one place. The match is
    // exact, and an unknown name gives nothing.
    for (Outcome o : {Outcome::Watched, Outcome::Clicked, Outcome::Canceled, Outcome::Unavailable})
        if (name == OutcomeName(o)) return o;
    return std::nullopt;
}

void SimulatedAdProvider::ShowRewardedVideo(AdListener& listener) {
    // The listener hears nothing of a refused request. An Unavailable outcome stops here, before
    // _next is reset, which is why it holds until another is set.
    if (!IsRewardedVideoReady()) return;
    _listener = &listener;
    _playingOutcome = _next;
    _next = Outcome::Watched;
    _playing = true;
    _started = false;
    _clicked = false;
    _elapsed = 0;
    ++_shown;
}

void SimulatedAdProvider::Update(double realSeconds) {
    UpdateInterstitial(realSeconds);
    if (!_playing || !_listener) return;
    // The first Update only starts the video and its time is not counted: with frames of 1 second,
    // the video ends on the fourth Update.
    if (!_started) {
        _started = true;
        _listener->OnRewardedVideoStarted();
        if (!_realTime) Finish(_playingOutcome);
        return;
    }
    _elapsed += realSeconds;
    if (_elapsed >= kVideoSeconds) Finish(_playingOutcome);
}

std::optional<AdProvider::VideoScreen> SimulatedAdProvider::Screen() const {
    if (!_playing || !_realTime) return std::nullopt;
    double left = kVideoSeconds - _elapsed;
    return VideoScreen{left > 0 ? left : 0};
}

void SimulatedAdProvider::Skip() {
    // Ends the video as canceled whatever outcome was set for it; before the start has been
    // reported a skip does nothing.
    if (_playing && _started) Finish(Outcome::Canceled);
}

void SimulatedAdProvider::ClickLink() {
    if (!_playing || !_started) return;
    // Remembered so that Finish does not add a click of its own. Each tap is reported, unlike
    // ClickInterstitial, which reports one per ad.
    _clicked = true;
    _listener->OnRewardedVideoClicked();
}

void SimulatedAdProvider::Abandon() {
    // Drops the video, the interstitial and a waiting load without a callback. The outcomes set
    // for the next ads and the counts of shown ones stay.
    _playing = false;
    _started = false;
    _listener = nullptr;
    _interstitial = PlayingInterstitial{};
    _loadFor = nullptr;
}

// Played as an SDK reports it: a click comes before the end of the video, and a clicked video
// that runs to its end is still watched and rewarded.
void SimulatedAdProvider::Finish(Outcome outcome) {
    // The state is cleared before the callbacks, so a listener that asks for another video from
    // inside one is not refused because this one still plays, and the new request is not wiped
    // afterwards.
    AdListener* listener = _listener;
    _playing = false;
    _listener = nullptr;
    if (outcome == Outcome::Canceled) {
        listener->OnRewardedVideoCanceled();
        return;
    }
    if (outcome == Outcome::Clicked && !_clicked) listener->OnRewardedVideoClicked();
    listener->OnRewardedVideoWatched();
    listener->OnRewardedVideoReward();
}

const char* SimulatedAdProvider::InterstitialOutcomeName(InterstitialOutcome outcome) {
    switch (outcome) {
        case InterstitialOutcome::Watched: return "watched";
        case InterstitialOutcome::Clicked: return "clicked";
        case InterstitialOutcome::Failed: return "fail";
        case InterstitialOutcome::Unavailable: return "unavailable";
    }
    return "watched";
}

std::optional<SimulatedAdProvider::InterstitialOutcome> SimulatedAdProvider::ParseInterstitialOutcome(
    const std::string& name) {
    for (InterstitialOutcome o : {InterstitialOutcome::Watched, InterstitialOutcome::Clicked,
                                  InterstitialOutcome::Failed, InterstitialOutcome::Unavailable})
        if (name == InterstitialOutcomeName(o)) return o;
    return std::nullopt;
}

// One load waits at a time: another call before the next Update takes its place.
void SimulatedAdProvider::LoadInterstitial(InterstitialListener& listener) { _loadFor = &listener; }

// Played whether or not a load came first, as a mediation SDK with its own cache does, unless
// the network has none to give.
void SimulatedAdProvider::ShowInterstitial(InterstitialListener& listener) {
    if (_interstitial.playing || _nextInterstitial == InterstitialOutcome::Unavailable) return;
    _interstitial = PlayingInterstitial{&listener, _nextInterstitial, true, false, false, 0};
    _nextInterstitial = InterstitialOutcome::Watched;
    _interstitialLoaded = false;
    ++_interstitialsShown;
}

void SimulatedAdProvider::Forget(InterstitialListener& listener) {
    // Only what belongs to this listener is dropped, and without a callback; another listener's
    // load or ad goes on.
    if (_loadFor == &listener) _loadFor = nullptr;
    if (_interstitial.listener == &listener) _interstitial = PlayingInterstitial{};
}

void SimulatedAdProvider::UpdateInterstitial(double realSeconds) {
    if (InterstitialListener* loading = _loadFor) {
        // Cleared first, so that a new load asked for inside the callbacks waits for the next
        // Update instead of being lost. A show asked for there starts further down in this same
        // Update.
        _loadFor = nullptr;
        if (_nextInterstitial == InterstitialOutcome::Unavailable) {
            loading->OnInterstitialVideoNotAvailable();
        } else {
            _interstitialLoaded = true;
            loading->OnInterstitialLoaded();
            loading->OnInterstitialVideoAvailable();
        }
    }
    PlayingInterstitial& ad = _interstitial;
    if (!ad.playing || !ad.listener) return;
    if (!ad.started) {
        ad.started = true;
        ad.listener->OnInterstitialShown();
        ad.listener->OnInterstitialVideoStarted();
        // An error does not end the ad: in real time it stays until closed, and its end is still
        // reported as watched.
        if (ad.outcome == InterstitialOutcome::Failed) ad.listener->OnInterstitialVideoError();
        if (!_realTime) {
            if (ad.outcome == InterstitialOutcome::Clicked) ClickInterstitial();
            EndInterstitial();
        }
        return;
    }
    // Only counts; reaching kInterstitialSeconds lets CloseInterstitial through.
    ad.elapsed += realSeconds;
}

std::optional<AdProvider::InterstitialScreen> SimulatedAdProvider::InterstitialScreenState() const {
    if (!_interstitial.playing || !_realTime) return std::nullopt;
    const double left = kInterstitialSeconds - _interstitial.elapsed;
    return InterstitialScreen{left > 0 ? left : 0};
}

// The close button is live once the countdown has run out.
void SimulatedAdProvider::CloseInterstitial() {
    if (!_interstitial.playing || !_interstitial.started) return;
    if (_realTime && _interstitial.elapsed < kInterstitialSeconds) return;
    EndInterstitial();
}

void SimulatedAdProvider::ClickInterstitial() {
    if (!_interstitial.playing || !_interstitial.started || _interstitial.clicked) return;
    _interstitial.clicked = true;
    _interstitial.listener->OnInterstitialVideoClicked();
}

void SimulatedAdProvider::EndInterstitial() {
    // Taken before the reset, which clears it; the reset comes before the callback so that the
    // listener can show another interstitial from there.
    InterstitialListener* listener = _interstitial.listener;
    _interstitial = PlayingInterstitial{};
    if (listener) listener->OnInterstitialVideoWatched();
}

}  // namespace platform
