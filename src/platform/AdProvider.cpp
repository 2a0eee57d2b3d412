/*
 * Plays pretend rewarded videos and reports them to an AdListener. ShowRewardedVideo only records
 * the request; the next Update reports the start, and either that same call or a countdown over
 * later ones leads to Finish, which sends the closing callbacks. One video plays at a time, and
 * the listener is held only while it does.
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
    // Compares with OutcomeName, so the two stay in step; case matters, and an unknown name gives
    // nullopt.
    for (Outcome o : {Outcome::Watched, Outcome::Clicked, Outcome::Canceled, Outcome::Unavailable})
        if (name == OutcomeName(o)) return o;
    return std::nullopt;
}

void SimulatedAdProvider::ShowRewardedVideo(AdListener& listener) {
    // Returning before _next is touched is what lets Unavailable hold until another outcome is
    // set.
    if (!IsRewardedVideoReady()) return;
    _listener = &listener;
    // Copied before the reset, so SetNext during playback affects the following video, not this
    // one.
    _playingOutcome = _next;
    _next = Outcome::Watched;
    _playing = true;
    _started = false;
    _clicked = false;
    _elapsed = 0;
    ++_shown;
}

void SimulatedAdProvider::Update(double realSeconds) {
    if (!_playing || !_listener) return;
    if (!_started) {
        // The time passed to this first call is not counted. With updates of 0.5 seconds, the
        // 3-second video ends on the seventh.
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
    if (_playing && _started) Finish(Outcome::Canceled);
}

void SimulatedAdProvider::ClickLink() {
    if (!_playing || !_started) return;
    // Remembered so that Finish does not add a second click to a video meant to end as Clicked.
    // The countdown goes on.
    _clicked = true;
    _listener->OnRewardedVideoClicked();
}

// Played as an SDK reports it: a click comes before the end of the video, and a clicked video
// that runs to its end is still watched and rewarded.
void SimulatedAdProvider::Finish(Outcome outcome) {
    // The state is cleared before any callback, so a listener may request the next video from
    // inside one; the local pointer still delivers the remaining calls.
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

}  // namespace platform
