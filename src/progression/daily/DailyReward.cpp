/*
 * Runs a 24-hour countdown and a panel of day slots from which the player claims a box of the last
 * unlocked level. Timer keeps the end of the wait, stores it and reports its passing to its owner;
 * DailyReward turns that into isAvailable, the flag that admits a claim. A claim restarts the
 * countdown, records the level under the current day, moves currentDay on and hands the box to the
 * spawner. A watched video shortens the same countdown. The owner is set in DailyReward::Start,
 * whose delayed part also picks up a countdown that ended before that.
 */
#include "progression/daily/DailyReward.hpp"

#include <algorithm>

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MinionsManager.hpp"
#include "progression/OwedBoxes.hpp"
#include "progression/PanelUi.hpp"
#include "ui/Utilities.hpp"

namespace DailyReward {

using namespace progression;

namespace {

constexpr engine::Color kFullColour{1, 1, 1, 1};
constexpr engine::Color kSilhouette{0, 0, 0, 1};

// Empty when the scene has no clock; the callers then leave the countdown as it is instead of
// working with a made-up time.
std::optional<platform::DateTime> UtcNow(const engine::Scene& scene) {
    const platform::Clock* clock = scene.Services().clock;
    if (!clock) return std::nullopt;
    return clock->UtcNow();
}

std::string MinionSprite(int level) { return "minion_" + std::to_string(std::max(0, level)); }

void Tint(engine::Node* node, engine::Color colour) {
    if (node && node->image) node->image->color = colour;
}

}  // namespace

void Reward::MarkRewardWasGiven(const std::string& picture) {
    SetSprite(minionImage, picture);
    Tint(minionImage, kFullColour);
    Show(question, false);
}

void Reward::SetReward(const std::string& picture) {
    SetSprite(minionImage, picture);
    Tint(minionImage, kSilhouette);
    Show(question, true);
}

void Timer::Awake() {
    // Ties the video type to its effect: OnClick_WatchVideo only asks for the video, and the time
    // comes off in this callback.
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::ReduceDailyTimer, [this] { OnVideoWatched(); });
}

void Timer::Start() {
    const auto stored = ReadDate(GetScene(), kKey);
    const auto now = UtcNow(GetScene());
    if (!stored || !now) return;
    _hadStoredEnd = true;
    // Store writes local time, so the value has to be turned back to UTC before it is compared
    // with now. The clock exists here, since UtcNow returned a time.
    timeToEnd = GetScene().Services().clock->ToUniversal(*stored);
    KeepWithinPeriod(*now);
    if (*timeToEnd > *now)
        isActivated = true;
    else
        End();
}

// A clock set back after a claim would leave the wait days long; it never exceeds 24 hours.
void Timer::KeepWithinPeriod(const platform::DateTime& now) {
    // If 20 hours were left and the clock goes back by 6, the wait would read 26 hours; it is cut
    // to 24 and stored again.
    const platform::DateTime latest = now.AddSeconds(kPeriodSeconds);
    if (!timeToEnd || *timeToEnd <= latest) return;
    timeToEnd = latest;
    Store();
}

void Timer::Update() {
    if (!isActivated || !timeToEnd) return;
    const auto now = UtcNow(GetScene());
    if (!now) return;
    KeepWithinPeriod(*now);  // also when the clock goes back while the game runs
    // End clears isActivated, so the owner is told once per countdown and later updates return at
    // the top.
    if (*now >= *timeToEnd) {
        End();
        return;
    }
    ShowTimeLeft(*now);
}

// Needs timeToEnd to be set. The slider shows the share of the period still left: 6 hours give
// 0.25.
void Timer::ShowTimeLeft(const platform::DateTime& now) {
    const platform::TimeSpan left = *timeToEnd - now;
    const std::string text = Utilities::NiceReadableHoursMinutes(left);
    SetText(timer1Text, text);
    SetText(timer2Text, text);
    SetFill(timerSliderImage, static_cast<float>(std::clamp(left.TotalSeconds() / kPeriodSeconds, 0.0, 1.0)));
    const bool video = VideoOffered();
    Show(watchVideoBtn, video);
    Show(reduceTimerLabel, video);
}

bool Timer::VideoOffered() const {
    if (!isActivated || !timeToEnd) return false;
    const auto now = UtcNow(GetScene());
    if (!now) return false;
    // The hours of the time left (24 hours exactly count as 24, not as the 0 of a new day).
    const auto hours = static_cast<int>((*timeToEnd - *now).TotalHours());
    return hours > kVideoAboveHours;
}

double Timer::SecondsLeft() const {
    if (!isActivated || !timeToEnd) return 0;
    const auto now = UtcNow(GetScene());
    return now ? std::max(0.0, (*timeToEnd - *now).TotalSeconds()) : 0;
}

// The stored date stays in place, so a restart before the claim finds it already past and ends
// here again, leaving the reward open.
void Timer::End() {
    isActivated = false;
    SetText(timer1Text, "REWARD");
    SetText(timer2Text, "");
    SetFill(timerSliderImage, 0);
    Show(watchVideoBtn, false);
    Show(reduceTimerLabel, false);
    // The owner may not be set yet when Timer starts first; DailyReward's delayed start then sees
    // isActivated false and opens the reward itself.
    if (owner) owner->OnTimerEnded();
}

// The new period runs from now, not from the previous end, so a late claim moves the next one
// later too.
void Timer::Add24HoursToTimer() {
    const auto now = UtcNow(GetScene());
    if (!now) return;
    timeToEnd = now->AddSeconds(kPeriodSeconds);
    isActivated = true;
    _hadStoredEnd = true;
    Store();
    ShowTimeLeft(*now);
}

void Timer::OnClick_WatchVideo() {
    if (!VideoOffered()) return;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::ReduceDailyTimer);
}

void Timer::OnVideoWatched() {
    // A countdown that ran out while the video played has nothing left to shorten.
    if (!isActivated || !timeToEnd) return;
    timeToEnd = timeToEnd->AddSeconds(-kVideoSeconds);
    Store();
    // Shows the new time at once, 10 hours becoming 6, or ends the countdown if the cut brought it
    // to now or earlier.
    Update();
}

void Timer::Store() {
    if (timeToEnd) WriteDate(GetScene(), kKey, GetScene().Services().clock->ToLocal(*timeToEnd));
}

void Timer::OnApplicationPause(bool paused) {
    if (paused && isActivated) Store();
}

void Timer::OnApplicationQuit() {
    if (isActivated) Store();
}

int DailyReward::LastUnlocked() const {
    auto* minions = Get<MinionsManager>();
    return minions ? minions->LastUnlockedMinion : 0;
}

void DailyReward::Start() {
    if (!timer) timer = Get<Timer>();
    if (timer) timer->owner = this;
    Show(dailyRewardButton, false);
    Invoke(kStartDelay, [this] {
        if (platform::Prefs* prefs = PrefsOf(GetScene())) currentDay = std::max(0, prefs->GetInt(kCurrentDayKey));
        RefreshDayLabels();
        // A countdown that was never stored (the first claim, or a store that lost the key)
        // or that ended while the game was closed leaves the reward to claim.
        if (timer && !timer->isActivated) isAvailable = true;
        // Keeps Update from showing the button before the stored day is read. Until then
        // currentDay is 0, which DisplayRewardButton takes for a first claim and makes the reward
        // available.
        _checking = true;
        DisplayRewardButton();
    });
}

void DailyReward::Update() {
    // A player who passes the level during play sees the button without a restart.
    if (_checking && !_shown) DisplayRewardButton();
}

void DailyReward::DisplayRewardButton() {
    // The level is zero-based: 6 is the first to show the button, and the reward panel names that
    // one #7.
    if (_shown || LastUnlocked() <= kShownAboveLevel) return;
    _shown = true;
    Show(dailyRewardButton, true);
    if (currentDay == 0) isAvailable = true;
    if (isAvailable) ShowAvailableReward();
    Show(buttonMarker, isAvailable);
}

void DailyReward::RefreshDayLabels() {
    // The label follows the number of claims made, with 1 as its lowest value, so it reads DAY 1
    // both before and after the first claim.
    const std::string day = std::to_string(currentDay == 0 ? 1 : currentDay);
    SetText(currentDayText1, "DAY " + day);
    SetText(currentDayText2, day);
}

int DailyReward::FirstShownDay() const {
    if (rewardsLst.empty()) return 0;
    const int slots = static_cast<int>(rewardsLst.size());
    // Integer division rounds down to the start of a page: with seven slots, day 9 gives 9 / 7 * 7
    // = 7. The empty check above prevents a division by zero.
    return currentDay / slots * slots;
}

void DailyReward::RearrangeDaysItems(bool userJustWasRewarded) {
    platform::Prefs* prefs = PrefsOf(GetScene());
    const int last = LastUnlocked();
    // Just after a claim the slots page on only once the next day is due: the claimed one stays.
    const int shownDay = userJustWasRewarded ? std::max(0, currentDay - 1) : currentDay;
    const int slots = static_cast<int>(rewardsLst.size());
    const int first = slots > 0 ? shownDay / slots * slots : 0;
    for (int i = 0; i < slots; ++i) {
        Reward& slot = rewardsLst[static_cast<std::size_t>(i)];
        const int day = first + i;
        SetText(slot.dayText, "DAY " + std::to_string(day + 1));
        // Past days show the level stored at their claim. The current day shows what a claim would
        // give now, or one level higher if it is not due because a claim was just made; later days
        // show that higher level too.
        if (day < currentDay)
            slot.MarkRewardWasGiven(MinionSprite(prefs ? prefs->GetInt(kMinionKey + std::to_string(day)) : 0));
        else if (day == currentDay)
            slot.SetReward(MinionSprite(userJustWasRewarded ? last + 1 : last));
        else
            slot.SetReward(MinionSprite(last + 1));
    }
    if (isAvailable) ShowAvailableReward();
}

void DailyReward::ShowAvailableReward() {
    Show(rewardNotAvailable, false);
    Show(rewardAvailable, true);
    const int last = LastUnlocked();
    SetSprite(rewardMinionImage, MinionSprite(last));
    SetText(rewardMinionNameText, "#" + std::to_string(last + 1));
}

void DailyReward::ShowNotAvailable() {
    Show(rewardAvailable, false);
    Show(rewardNotAvailable, true);
}

void DailyReward::OnPanelOpen() {
    Show(dailyRewardPanel, true);
    if (dailyRewardPanel) dailyRewardPanel->SetAsLastSibling();
    Trigger(dailyRewardPanel, "Open");
    RearrangeDaysItems(false);
    if (isAvailable)
        ShowAvailableReward();
    else
        ShowNotAvailable();
    // Brings the time texts up to date as the panel opens. If the wait is just over, this ends it,
    // and OnTimerEnded redraws the slots because the panel already counts as shown.
    if (timer && timer->isActivated) timer->Update();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
}

void DailyReward::OnClick_ClosePanel() {
    Show(dailyRewardPanel, false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

bool DailyReward::IsPanelShown() const { return Shown(dailyRewardPanel); }

void DailyReward::OnTimerEnded() {
    isAvailable = true;
    // While the button is still hidden only the flag is kept; DisplayRewardButton sets the marker
    // from it later.
    Show(buttonMarker, _shown);
    if (_shown) ShowAvailableReward();
    if (IsPanelShown()) RearrangeDaysItems(false);
}

bool DailyReward::OnClick_Claim() {
    // One claim per countdown: a second tap before the panel changes claims nothing.
    if (!isAvailable || !_shown) return false;
    if (timer) timer->Add24HoursToTimer();
    // Cleared before RearrangeDaysItems, which would otherwise bring the available view back.
    isAvailable = false;
    ShowNotAvailable();
    Show(buttonMarker, false);
    const int level = LastUnlocked();
    // Written under the day being claimed, so it has to come before the increment: claiming day 3
    // at level 8 stores 8 under DailyRewardMinion3, and currentDay becomes 4. The slots read this
    // key back to draw the claimed day.
    if (platform::Prefs* prefs = PrefsOf(GetScene())) prefs->SetInt(kMinionKey + std::to_string(currentDay), level);
    currentDay += 1;
    hooks::PlaySound(GetScene(), Sounds::AchievementUnlocked);
    // The box is owed at once (stored): a full board drops it when a cell frees, after a quit too.
    if (spawner) spawner->Give(level);
    RearrangeDaysItems(true);
    RefreshDayLabels();
    if (platform::Prefs* prefs = PrefsOf(GetScene())) prefs->SetInt(kCurrentDayKey, currentDay);
    return true;
}

}  // namespace DailyReward
