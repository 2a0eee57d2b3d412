/*
 * Runs one round-booster offer at a time as a small state machine: Disabled, then VideoWaiting,
 * then Activated, and back to Disabled. ShowBooster stores the offer's three callbacks and starts
 * the wait. Update either lets the wait run out or, once a video has paid, counts the booster's
 * own time and calls its stop action. OnVideoWatched arrives through the reward registered in
 * Awake, not straight from the tap. One timer field serves both countdowns, so its meaning depends
 * on the state. The effects themselves live behind the callbacks, and this code knows nothing of
 * them.
 */
#include "events/boosters/RoundBoosterManager.hpp"

#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "core/PrestigeListeners.hpp"
#include "events/EventsUi.hpp"
#include "platform/Localisation.hpp"

namespace RoundBooster {

// ParseType in the module matches its "kind" argument against these strings, so a change here
// alters the dev action's input as well as the analytics names.
const char* BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::Magnet: return "Magnet";
        case BoosterType::SpeedUp: return "SpeedUp";
        case BoosterType::Coins: return "Coins";
    }
    return "Magnet";
}

const char* BoosterNameTerm(BoosterType type) {
    switch (type) {
        case BoosterType::Magnet: return "MAGNET";
        case BoosterType::SpeedUp: return "SPEED X2";
        case BoosterType::Coins: return "COINS";
    }
    return "MAGNET";
}

namespace {

// Calling an empty std::function throws, so an action left out by the caller is skipped here.
void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

void RoundBoosterManager::Awake() {
    events::RegisterReward(GetScene(), Ads::VideoType::RoundBooster, [this] { OnVideoWatched(); });
    // The simple version's prestige ends the running boosters and withdraws a waiting offer.
    PrestigeListeners::Of(GetScene()).Join(*this, 290, [this](PrestigeKind kind, PrestigeMoment moment) {
        // Both the kind and the moment must match; other prestige notices leave the offer and the
        // booster alone.
        if (kind == PrestigeKind::Upgrades && moment == PrestigeMoment::RunReset) OnUpgradesPrestige();
    });
}

void RoundBoosterManager::ShowBooster(BoosterType type, float waiting, float duration, const std::string& boosterName,
                                      std::function<void()> start, std::function<void()> stop,
                                      std::function<void()> timeOver) {
    // A new offer overwrites the type, times and actions of the one before without running any of
    // them.
    currentType = type;
    videoWaitingDuration = waiting > 0 ? waiting : 1;  // the ring divides by it
    boosterDuration = duration;
    events::Show(parent, true);
    events::Trigger(parent, "SlideIn");
    timer = videoWaitingDuration;
    startBoosterAction = std::move(start);
    stopBoosterAction = std::move(stop);
    onWaitingVideoTimeOver = std::move(timeOver);
    // Whatever is neither magnet nor speed gets the coins pictures.
    const bool magnet = type == BoosterType::Magnet, speed = type == BoosterType::SpeedUp;
    events::SetSprite(videoWaitingProgressbar, magnet ? magnetRoundSpr : speed ? speedUpRoundSpr : coinsRoundSpr);
    if (videoWaitingProgressbar && videoWaitingProgressbar->image) videoWaitingProgressbar->image->fillAmount = 1;
    for (engine::Node* icon : {iconImage1, iconImage2})
        events::SetSprite(icon, magnet ? magnetSpr : speed ? speedUpSpr : coinsSpr);
    events::SetText(boosterNameText, boosterName);
    // Remembers the language the given name was made in, so Update rewrites the label only after a
    // later change.
    if (platform::Localisation* texts = GetScene().Services().localisation) _language = texts->CurrentLanguage();
    state = State::VideoWaiting;
    events::Show(shiningStars, true);
    Invoke(kBounceDelay, [this] { events::Trigger(pulseAnimator, "StartBounce"); });
    GameAnalytics::TrackEvent(GetScene(), std::string("show_round_booster_") + BoosterTypeName(type));
}

// Builds the name again from currentType, because the text passed to ShowBooster is not kept.
void RoundBoosterManager::SetName() {
    platform::Localisation* texts = GetScene().Services().localisation;
    if (!texts) return;
    _language = texts->CurrentLanguage();
    events::SetText(boosterNameText, texts->Get(BoosterNameTerm(currentType)));
}

void RoundBoosterManager::Update() {
    // Scaled time would run a 45 s booster out in 18 s at a time scale of 2.5.
    const auto dt = static_cast<float>(GetTime().unscaledDeltaTime);
    switch (state) {
        case State::VideoWaiting:
            if (platform::Localisation* texts = GetScene().Services().localisation;
                texts && texts->CurrentLanguage() != _language)
                SetName();  // the name follows the language while the offer waits
            // Running out takes two frames. With 0.01 s left and a frame of 0.016 s, the timer
            // drops to -0.006 and the ring is set to 0; the next frame takes the else branch and
            // ends the offer.
            if (timer > 0) {
                timer -= dt;
                if (videoWaitingProgressbar && videoWaitingProgressbar->image)
                    videoWaitingProgressbar->image->fillAmount = timer > 0 ? timer / videoWaitingDuration : 0;
            } else {
                timer = 0;
                // The callback must not show a new offer itself: Disable comes after it and would
                // hide that offer at once.
                Run(onWaitingVideoTimeOver);
                StopSparkles();
                Disable();
            }
            break;
        case State::Activated:
            if (timer > 0) {
                timer -= dt;
            } else {
                timer = 0;
                Run(stopBoosterAction);
                Disable();
            }
            break;
        case State::Disabled:
            break;
    }
}

// An activated booster's widget already slid out in OnVideoWatched, so the trigger is left out for
// it. The stored actions are kept, which lets a video that ends late still start its booster.
void RoundBoosterManager::Disable() {
    if (state != State::Activated) events::Trigger(parent, "SlideOut");
    events::Show(parent, false);
    state = State::Disabled;
}

void RoundBoosterManager::StopSparkles() { events::Show(shiningStars, false); }

bool RoundBoosterManager::IsShown() const { return state == State::VideoWaiting && parent && parent->ActiveSelf(); }

// Only asks for the video. The state and the timer stay as they are, and the booster starts when
// the reward calls OnVideoWatched.
void RoundBoosterManager::OnClick_WatchVideo() {
    if (state != State::VideoWaiting) return;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::RoundBooster);
}

// A video that ends after its offer ran out still pays: the player watched it.
void RoundBoosterManager::OnVideoWatched() {
    if (!startBoosterAction) return;  // no offer was ever made in this scene
    events::Trigger(pulseAnimator, "StopBounce");
    // The timer changes from the wait to the booster's time: an offer with 4 s of its wait left
    // goes to 45 for a 45 s booster.
    timer = boosterDuration;
    Run(startBoosterAction);
    StopSparkles();
    events::Trigger(parent, "SlideOut");
    events::Show(parent, false);
    // The next offer's countdown starts at once: it may come while this booster still runs.
    Run(onWaitingVideoTimeOver);
    // Set whatever the state was, so after a late video Update still counts the booster down and
    // calls its stop action.
    state = State::Activated;
    GameAnalytics::TrackEvent(GetScene(), std::string("round_booster_video_watched_") + BoosterTypeName(currentType));
}

void RoundBoosterManager::OnUpgradesPrestige() {
    switch (state) {
        case State::Activated:
            // The time-over callback is not run here, since OnVideoWatched already ran it when the
            // booster started.
            Run(stopBoosterAction);
            Disable();
            break;
        case State::VideoWaiting:
            // This offer's booster has not started, so there is nothing to stop; the callback only
            // lets the next offer's countdown begin.
            Run(onWaitingVideoTimeOver);
            StopSparkles();
            Disable();
            break;
        case State::Disabled:
            break;
    }
}

}  // namespace RoundBooster
