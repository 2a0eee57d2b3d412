/*
 * Keeps a timed double-production boost and its timer, button and panel displays. A watched video
 * starts or prolongs the boost, ExtendBonus adds ten minutes, and both store the new end so that
 * Init can pick it up at the next start. Update compares that end with the clock each frame,
 * refreshes the displays, raises the extend offer near the end and finally calls EndBoost. The
 * production factor depends on isActivated alone, so a changed end needs that flag kept in step.
 */
#include "events/DoubleCoinsProduction.hpp"

#include <algorithm>
#include <cstdio>

#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/ProductionFactors.hpp"
#include "events/EventsUi.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Clock.hpp"
#include "ui/Utilities.hpp"

namespace {

// A boost reaches at most two hours ahead from a video, and one extend offer adds ten minutes.
constexpr double kLongestBoostSeconds = DoubleCoinsProduction::kMaxAheadSeconds +
                                        DoubleCoinsProduction::kExtendMinutes * 60;

}  // namespace

// Up to an hour the length is given in minutes or as "1 HOUR"; above that, whole hours come first
// and the rest becomes a decimal fraction. For 100 minutes the rest is 40, 40 / 60 prints as
// 0.6666667, and the result is "1.66 HOURS": the digits are cut, not rounded. For 125 minutes the
// leading zero survives, giving "2.08 HOURS".
std::string DoubleCoinsProduction::LengthInWords(int minutes, engine::Log* log) {
    if (minutes < 0) {
        if (log) log->Error("wrong minutes input");
        return {};
    }
    if (minutes < 60) return std::to_string(minutes) + " MINUTES";
    if (minutes == 60) return "1 HOUR";
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0) return std::to_string(hours) + " HOURS";
    // The fraction in single precision as the device prints it; its first two digits, cut.
    char fraction[32];
    std::snprintf(fraction, sizeof fraction, "%.7g", static_cast<double>(static_cast<float>(rest) / 60.f));
    std::string digits(fraction);
    const std::size_t point = digits.find('.');
    digits = point == std::string::npos ? "0" : digits.substr(point + 1, 2);
    return std::to_string(hours) + "." + digits + " HOURS";
}

void DoubleCoinsProduction::Awake() {
    // The factor is a callback that reads the flag when asked, so starting or ending a boost needs
    // no new registration; 1.0 leaves production unchanged.
    ProductionFactors::Of(GetScene()).Register(*this, ProductionFactors::kDoubleProduction, "double production",
                                               [this] { return IsActivated() ? 2.0 : 1.0; });
    ConfigHandler::BindIn(*this, "x2_boost_length", [this](const ConfigValue& value) {
        // A value that gives no integer leaves the current length in place.
        if (auto minutes = value.Int()) SetX2BoostLength(*minutes);
    });
}

void DoubleCoinsProduction::Start() {
    events::RegisterReward(GetScene(), Ads::VideoType::DoubleCoinsProduction, [this] { VideoWatchedCallback(); });
    // Restored at every start: a boost the player watched for keeps running after a relaunch.
    Init();
}

void DoubleCoinsProduction::Init() {
    timeToHideWatchButtonMin = kWatchWindowBase - static_cast<float>(boostDurationForOneVideoMin);
    const platform::Clock* clock = GetScene().Services().clock;
    auto stored = events::ReadDate(GetScene(), kKey);
    if (!clock || !stored) {
        ShowAvatar();
        return;
    }
    const platform::DateTime now = clock->UtcNow();
    // The date is stored in local time and compared in UTC, so it is converted here, the reverse
    // of what Store does. An end already past leaves isActivated false.
    timeToEffectEnd = clock->ToUniversal(*stored);
    if (*timeToEffectEnd > now) {
        isActivated = true;
        ShowAvatar();
        StartShine();
    } else {
        ShowAvatar();
    }
}

double DoubleCoinsProduction::SecondsLeft() const {
    const platform::Clock* clock = GetScene().Services().clock;
    if (!isActivated || !timeToEffectEnd || !clock) return 0;
    // The end may pass shortly before Update clears the flag, so a negative remainder is raised to
    // 0.
    return std::max(0.0, (*timeToEffectEnd - clock->UtcNow()).TotalSeconds());
}

void DoubleCoinsProduction::Update() {
    const platform::Clock* clock = GetScene().Services().clock;
    if (!isActivated || !timeToEffectEnd || !clock) {
        events::SetText(BoostText, "00:00");
        events::Show(WatchBtnGO, true);
        return;
    }
    const platform::DateTime now = clock->UtcNow();
    // A clock moved back would stretch the boost by as long: it never runs further ahead than a
    // video and an extend can take it.
    if ((*timeToEffectEnd - now).TotalSeconds() > kLongestBoostSeconds) {
        // The limit is 7200 + 600 = 7800 seconds. With one hour left and the clock set back three
        // hours, the remainder would read 14400 seconds and is cut to 7800; storing it makes a
        // restart read the shortened end too.
        timeToEffectEnd = now.AddSeconds(kLongestBoostSeconds);
        Store();
    }
    if (now >= *timeToEffectEnd) {
        EndBoost();
        return;
    }
    const platform::TimeSpan left = *timeToEffectEnd - now;
    const std::string text = Utilities::NiceReadableHoursMinutes(left);
    events::SetText(BoostText, text);
    events::SetText(TimerText, text);
    // A full bar means two hours, so one hour left gives 0.5. An extend can push the remainder
    // past 7200 seconds, hence the cap at 1.
    if (TimerSliderImg && TimerSliderImg->image)
        TimerSliderImg->image->fillAmount = static_cast<float>(std::min(1.0, left.TotalSeconds() / kSliderSeconds));
    // With 10-minute videos the window is 125 - 10 = 115 minutes. At 115 minutes left a video
    // would reach 125 and be capped at 120, a gain of 5, so the button shows only while a video
    // adds more than that.
    events::Show(WatchBtnGO, left.TotalMinutes() < timeToHideWatchButtonMin);
    // Runs every frame near the end; ShowPanel itself decides whether an offer may appear. It
    // comes first because it sets the bonus that DisplaySecondsLeft checks. Seconds are truncated,
    // so the last partial second counts as 0 and closes the panel before the boost ends.
    if (extendBonusForVideo && extendBonusForVideo->FeatureEnabled &&
        left.TotalSeconds() <= extendBonusForVideo->SecondsLeftToDisplayOffer) {
        extendBonusForVideo->ShowPanel(Tickets::BonusType::DoubleCoinsProduction);
        extendBonusForVideo->DisplaySecondsLeft(static_cast<int>(left.TotalSeconds()),
                                                Tickets::BonusType::DoubleCoinsProduction);
    }
}

void DoubleCoinsProduction::OnClick_OpenHUD() {
    events::Show(DoubleProductionHUD, true);
    if (DoubleProductionHUD) DoubleProductionHUD->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    // Built at each opening, because the configuration can change the length.
    events::SetText(Description, "<color=#ffa500ff>X2 COINS PRODUCTION</color> FOR " +
                                     LengthInWords(boostDurationForOneVideoMin, &GetScene().GetLog()));
    ShowAvatar();
}

void DoubleCoinsProduction::OnClick_CloseHUD() {
    if (!IsHUDShown()) return;
    events::Show(DoubleProductionHUD, false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

bool DoubleCoinsProduction::IsHUDShown() const { return DoubleProductionHUD && DoubleProductionHUD->ActiveInHierarchy(); }

void DoubleCoinsProduction::OnClick_Watch() {
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::DoubleCoinsProduction);
}

void DoubleCoinsProduction::VideoWatchedCallback() {
    StartOrProlong();
    if (auto* crates = Get<CratesManager>()) crates->FillEmptyCells();
    hooks::SendAnalyticsEvent(GetScene(), "rewarded_shown_boost", {});
}

// A running boost is prolonged from its end, any other starts from now. With 50 minutes left a
// 10-minute video gives 60; with 115 left it would give 125, so the end is set to two hours from
// now. Without a clock nothing changes.
void DoubleCoinsProduction::StartOrProlong() {
    const platform::Clock* clock = GetScene().Services().clock;
    if (!clock) return;
    const platform::DateTime now = clock->UtcNow();
    const platform::TimeSpan length = platform::TimeSpan::FromMinutes(boostDurationForOneVideoMin);
    if (isActivated && timeToEffectEnd && *timeToEffectEnd > now) {
        const platform::DateTime prolonged = *timeToEffectEnd + length;
        // Counted in whole hours of the remaining time, not its hours-of-the-day part, which
        // started again from 0 past a day.
        timeToEffectEnd = (prolonged - now).TotalHours() >= 2 ? now.AddSeconds(kMaxAheadSeconds) : prolonged;
    } else {
        timeToEffectEnd = now + length;
    }
    Store();
    isActivated = true;
    hooks::PlaySound(GetScene(), Sounds::DoubleProductionWatched);
    StopShine();
    ShowAvatar();
}

void DoubleCoinsProduction::ExtendBonus() {
    const platform::Clock* clock = GetScene().Services().clock;
    if (!clock) return;
    const platform::DateTime now = clock->UtcNow();
    // An extend that comes after the boost ended starts from now, not from the past end.
    const platform::DateTime from = timeToEffectEnd && *timeToEffectEnd > now ? *timeToEffectEnd : now;
    timeToEffectEnd = from.AddMinutes(kExtendMinutes);
    Store();
    // Needed when the boost ran out before the extend arrived, since EndBoost has cleared the flag
    // by then.
    isActivated = true;
    ShowAvatar();
}

// The length and the button window must change together: 30 minutes gives a window of 95. A boost
// already running keeps its end.
void DoubleCoinsProduction::SetX2BoostLength(int minutes) {
    boostDurationForOneVideoMin = minutes;
    timeToHideWatchButtonMin = kWatchWindowBase - static_cast<float>(minutes);
}

void DoubleCoinsProduction::Store() {
    const platform::Clock* clock = GetScene().Services().clock;
    if (clock && timeToEffectEnd) events::WriteDate(GetScene(), kKey, clock->ToLocal(*timeToEffectEnd));
}

// The past end stays in memory and in storage; Init and StartOrProlong both compare it with now,
// so it cannot revive the boost.
void DoubleCoinsProduction::EndBoost() {
    isActivated = false;
    ShowAvatar();
    events::SetText(BoostText, "00:00");
    events::SetText(TimerText, "00:00");
    if (TimerSliderImg && TimerSliderImg->image) TimerSliderImg->image->fillAmount = 0;
}

void DoubleCoinsProduction::ShowAvatar() {
    events::Show(AvatarEffectEnabled, isActivated);
    events::Show(AvatarEffectDisabled, !isActivated);
    if (hooks::SimpleVersionEnabled(GetScene())) events::Show(timerIndicator, isActivated);
}

void DoubleCoinsProduction::StartShine() {
    // Cancels an earlier repeat first, so that no more than one runs. The shine then appears after
    // 5 seconds and every 30 seconds, for one second each time.
    StopShine();
    _shine = InvokeRepeating(kShineFirst, kShinePeriod, [this] {
        events::Show(ButtonShine, true);
        Invoke(1, [this] { events::Show(ButtonShine, false); });
    });
}

void DoubleCoinsProduction::StopShine() {
    CancelInvoke(_shine);
    _shine = {};
    events::Show(ButtonShine, false);
}
