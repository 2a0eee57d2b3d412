/*
 * Gives free coins from a panel, then makes the player wait two hours for the next claim. Timer
 * keeps the end of the wait in UTC, saves it as local time and refreshes the texts and bar each
 * frame; when the wait is over it tells its owner, which turns the claim on. FreeCoinsWithTimer
 * shows the button once the level is reached, works out the reward when the panel opens and pays
 * that stored amount on the claim, which starts the next wait.
 */
#include "events/FreeCoinsWithTimer.hpp"

#include <algorithm>

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "events/EventsUi.hpp"
#include "platform/Clock.hpp"
#include "ui/Utilities.hpp"

namespace Features::FreeCoinsWithTimer {

namespace {

// Without a clock there is no time at all, and the callers then leave the wait as it is.
std::optional<platform::DateTime> UtcNow(engine::Scene& scene) {
    const platform::Clock* clock = scene.Services().clock;
    if (!clock) return std::nullopt;
    return clock->UtcNow();
}

}  // namespace

// A clock set back after a claim would leave the wait days long; it never exceeds two hours.
void Timer::KeepWithinPeriod(const platform::DateTime& now) {
    // A claim at 12:00 sets the end to 14:00; if the clock then goes back to 09:00, the end is cut
    // to 11:00 and saved again.
    const platform::DateTime latest = now.AddSeconds(kPeriodSeconds);
    if (!timeToEnd || *timeToEnd <= latest) return;
    timeToEnd = latest;
    events::WriteDate(GetScene(), kKey, GetScene().Services().clock->ToLocal(latest));
}

void Timer::Start() {
    auto stored = events::ReadDate(GetScene(), kKey);
    auto now = UtcNow(GetScene());
    if (!stored || !now) return;
    // The saved date is local time, as both writers convert it with ToLocal, so it must go back to
    // UTC before it is compared with now.
    timeToEnd = GetScene().Services().clock->ToUniversal(*stored);
    KeepWithinPeriod(*now);
    if (*timeToEnd > *now)
        isActivated = true;
    else
        End();
}

// Gives 0 both when no wait runs and when the clock is missing, so 0 alone does not prove that the
// coins are free.
double Timer::SecondsLeft() const {
    if (!isActivated || !timeToEnd) return 0;
    auto now = UtcNow(GetScene());
    return now ? std::max(0.0, (*timeToEnd - *now).TotalSeconds()) : 0;
}

void Timer::Update() {
    if (!isActivated || !timeToEnd) return;
    auto now = UtcNow(GetScene());
    if (!now) return;
    KeepWithinPeriod(*now);  // also when the clock goes back while the game runs
    if (*now >= *timeToEnd) {
        End();
        return;
    }
    const platform::TimeSpan left = *timeToEnd - *now;
    const std::string text = Utilities::NiceReadableHoursMinutes(left);
    events::SetText(timer1Text, "free in: " + text);
    events::SetText(timer2Text, text);
    // The bar shows the share of the wait still left and empties towards the end: 1800 s left of
    // 7200 fill a quarter.
    if (timerSliderImage && timerSliderImage->image)
        timerSliderImage->image->fillAmount = static_cast<float>(left.TotalSeconds() / kPeriodSeconds);
}

void Timer::End() {
    // Cleared first, so Update stops counting and the owner, told last, already sees a finished
    // wait.
    isActivated = false;
    events::SetText(timer1Text, "");
    events::SetText(timer2Text, "FREE!");
    if (timerSliderImage && timerSliderImage->image) timerSliderImage->image->fillAmount = 0;
    if (owner) owner->OnTimerEnded();
}

void Timer::Add2HoursToTimer() {
    auto now = UtcNow(GetScene());
    if (!now) return;
    timeToEnd = now->AddSeconds(kPeriodSeconds);
    events::WriteDate(GetScene(), kKey, GetScene().Services().clock->ToLocal(*timeToEnd));
    isActivated = true;
}

void FreeCoinsWithTimer::Start() {
    if (!timer) timer = Get<Timer>();
    // The timer reports the end of a wait through this link; until it is set, End changes only its
    // own texts and bar.
    if (timer) timer->owner = this;
    Invoke(kShowDelay, [this] {
        // From here on Update repeats the check each frame until the button is shown.
        _checking = true;
        DisplayButton();
    });
}

void FreeCoinsWithTimer::Update() {
    // A player who reaches the level during play sees the button without a restart.
    if (_checking && !_shown) DisplayButton();
}

void FreeCoinsWithTimer::DisplayButton() {
    auto* minions = Get<MinionsManager>();
    if (_shown || !minions || minions->LastUnlockedMinion < kMinimumDiscoveredLevel) return;
    _shown = true;
    events::Show(button, true);
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    // A player who has never claimed gets the coins at once; missing preferences count the same
    // way.
    if (!prefs || !prefs->HasKey(kGotOnceKey)) isAvailable = true;
    // A wait that ended while the game was closed (or before this check) leaves the coins free:
    // the timer ended at the scene's start, before it knew whom to tell.
    if (timer && !timer->isActivated) isAvailable = true;
    ShowAvailability();
}

void FreeCoinsWithTimer::OnTimerEnded() {
    isAvailable = true;
    ShowAvailability();
    // An open panel counted no reward while it waited; the claim it now offers pays today's rate.
    if (IsPanelShown()) OnClick_OpenPanel();
}

void FreeCoinsWithTimer::ShowAvailability() {
    events::Show(claimButton, isAvailable);
    events::Show(rewardCoin, isAvailable);
    if (isAvailable) events::SetText(rewardOnSceneText, "FREE!");
}

void FreeCoinsWithTimer::OnClick_OpenPanel() {
    events::Show(panel, true);
    if (panel) panel->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    events::Show(rewardCoin, isAvailable);
    events::Show(claimButton, isAvailable);
    auto* gm = Get<GameManager>();
    if (isAvailable && gm) {
        // The amount is fixed when the panel opens, and the claim pays this value even if
        // production changes meanwhile. At 50 coins a second it is 9000.
        reward = gm->CoinsSec * kRewardSeconds;
        events::SetText(rewardText, Utilities::NiceCurrencyFormat(reward, 2));
    } else {
        events::SetText(rewardText, "");
    }
}

void FreeCoinsWithTimer::OnClick_GetReward() {
    // The flag is cleared at the end of a claim, so a second tap pays nothing until the wait is
    // over.
    if (!isAvailable) return;
    engine::Scene& scene = GetScene();
    if (platform::Prefs* prefs = events::PrefsOf(scene)) prefs->SetInt(kGotOnceKey, 1);
    if (timer) timer->Add2HoursToTimer();
    if (auto* gm = Get<GameManager>()) gm->TotalCoins += reward;
    events::Show(claimButton, false);
    events::Show(rewardCoin, false);
    events::SetText(rewardText, "");
    events::SetText(rewardOnSceneText, "");
    hooks::PlaySound(scene, Sounds::OnLevelUp);
    isAvailable = false;
}

void FreeCoinsWithTimer::OnClick_Close() { events::Show(panel, false); }

bool FreeCoinsWithTimer::IsPanelShown() const { return panel && panel->ActiveInHierarchy(); }

}  // namespace Features::FreeCoinsWithTimer
