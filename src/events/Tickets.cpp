/*
 * Runs the ticket economy: the stored balance, the timed claim, tickets earned by video, and the
 * status row of a running booster. Claimed and video tickets do not enter the balance directly:
 * they wait in ClaimTicketsEffect until the player taps or the game goes away, and then pass
 * through AddTickets. Spending goes through DecreaseTicketsCount, and both ways store the balance
 * and refresh the labels. Timer and TicketForVideo each keep a stored date for their lock and
 * compare it with local time in Update, so a lock also runs down while the game is closed.
 */
#include "events/Tickets.hpp"

#include <algorithm>
#include <limits>

#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MinionsManager.hpp"
#include "events/EventsUi.hpp"
#include "events/MagnetMerge.hpp"
#include "events/TicketBoosters.hpp"
#include "ui/GameAnims.hpp"
#include "ui/Utilities.hpp"

namespace Tickets {

using events::SetText;
using events::Show;

namespace {
constexpr const char* kHighestReachedKey = "HighestMinionLevelEvenReached";
constexpr double kNiceHideDelay = 0.5;
constexpr double kCountDelay = 0.5;
}  // namespace

// The balance survives a restart: every change writes "TicketsCount", and it is read back here.
void Tickets::Awake() {
    Discoveries::Of(GetScene()).Join(*this, 900, [this](int level) { OnNewMinion(level); });
}

void Tickets::Start() {
    // With no stored count the field keeps its starting value; a negative stored count is raised
    // to 0.
    if (platform::Prefs* prefs = events::PrefsOf(GetScene()); prefs && prefs->HasKey(kCountKey))
        ticketsCount = std::max(0, prefs->GetInt(kCountKey));
    RefreshLabels();
    ShowEntryPointIfReached();
    // The saved game's levels load in the same frame, after this start: look again once they are in.
    Invoke(0, [this] { ShowEntryPointIfReached(); });
    HighlightClaimButtonIfAvailable();
}

void Tickets::Store() {
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kCountKey, ticketsCount);
}

void Tickets::RefreshLabels() {
    const std::string text = Utilities::NiceCurrencyFormat(ticketsCount, 2);
    for (engine::Node* label : {topText, panelText, shopText}) SetText(label, text);
    Show(notificationIcon, ticketsCount > 0);
    // ColourSpendButtons runs only for an open panel, which is why OnClick_OpenPanel activates the
    // panel before it refreshes.
    if (IsPanelOpen()) ColourSpendButtons();
}

void Tickets::ColourSpendButtons() {
    if (dropWeaponBox) dropWeaponBox->OnSpentTicketsPanelOpen();
    if (fastForwardTime) fastForwardTime->OnSpentTicketsPanelOpen();
    if (magnetMerge) magnetMerge->ColourBuyButton(GetScene());
    if (fasterWeaponDrop) fasterWeaponDrop->ColourBuyButton(GetScene());
    if (auto* boosted = Get<BoostedProduction>()) boosted->ColourUseButton(GetScene());
}

void Tickets::ShowEntryPointIfReached() {
    auto* minions = Get<MinionsManager>();
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    // Index 4 is the first to pass, as 3 is not above kEntryPointLevel. For the stored key its
    // presence alone counts, not its value. The entry point is only ever shown here, never hidden
    // again.
    const bool reached = (minions && minions->LastUnlockedMinion > kEntryPointLevel) ||
                         (prefs && prefs->HasKey(kHighestReachedKey));
    if (!reached) return;
    Show(ticketsButton, true);
    Show(eventsUI, true);
}

// The balance stays between 0 and the largest whole number: a large gift does not wrap it.
void Tickets::AddTickets(int n) {
    // Added in a wider type so the sum can pass the int range before it is clamped: 2147483647 + 5
    // becomes 2147483647, and 3 + -5 becomes 0.
    const long long sum = static_cast<long long>(ticketsCount) + n;
    ticketsCount = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    RefreshLabels();
    ShowEntryPointIfReached();
    Store();
}

bool Tickets::DecreaseTicketsCount(int n) {
    // A price equal to the balance is accepted and leaves 0. A negative n is refused because
    // subtracting it would add tickets.
    if (n < 0 || n > ticketsCount) return false;
    ticketsCount -= n;
    Store();
    RefreshLabels();
    return true;
}

void Tickets::OnClaimTicket() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    // Looks for the count key before Store below writes it, so this start of the timer happens
    // only while no balance has been stored yet.
    if (prefs && !prefs->HasKey(kCountKey))
        if (auto* timer = Get<Timer>()) timer->StartTimer();
    // The five tickets are handed to the effect and are not in the balance yet, so the Store below
    // writes the count without them.
    if (claimEffect) claimEffect->Activate(kClaimTickets);
    RefreshLabels();
    SetText(ClaimTicketsText, "");
    Store();
    Show(exclamation, false);
    Show(claimTicketIcon, false);
    events::Trigger(claimButton, "StopRotate");
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
}

void Tickets::OnTimerEnded() {
    Show(notificationIcon, ticketsCount > 0);
    SetText(ClaimTicketsText, "+" + std::to_string(kClaimTickets));
    HighlightClaimButtonIfAvailable();
}

void Tickets::HighlightClaimButtonIfAvailable() {
    auto* timer = Get<Timer>();
    // Without a Timer in the scene the claim counts as free.
    const bool locked = timer && timer->IsActivated();
    Show(exclamation, !locked);
    Show(claimTicketIcon, !locked);
    events::Trigger(claimButton, locked ? "StopRotate" : "StartRotate");
}

void Tickets::OnNewMinion(int level) {
    if (level > kEntryPointLevel) ShowEntryPointIfReached();
}

void Tickets::OnClick_OpenPanel() {
    if (!spendingPanel) return;
    spendingPanel->SetActive(true);
    spendingPanel->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    RefreshLabels();  // and the spend buttons, the panel being open
}

void Tickets::OnClick_ClosePanel() {
    if (!spendingPanel || !spendingPanel->ActiveSelf()) return;
    spendingPanel->SetActive(false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

bool Tickets::IsPanelOpen() const { return spendingPanel && spendingPanel->ActiveInHierarchy(); }

// The claim lock is restored from its stored time when the scene starts.
void Timer::Start() { Init(); }

// Locks only when a stored date still lies ahead of the present time. A missing or past date, or
// no readable time, opens the claim instead.
void Timer::Init() {
    auto stored = events::ReadDate(GetScene(), kNextTicketKey);
    auto now = events::LocalNow(GetScene());
    if (stored && now && *stored > *now) {
        timeToGiveTicket = *stored;
        Lock();
    } else {
        ActivateClaimButton();
    }
}

// A claim locked by its stored time: grey, and no exclamation nor rotation on the claim button
// (the balance's Start ran before this one and highlighted it as free).
void Timer::Lock() {
    isActivated = true;
    events::SetSprite(claimTicketButton, claimTicketGraySpr);
    // Needs isActivated already set, as the highlight is chosen by reading it back through
    // IsActivated.
    if (auto* tickets = Get<Tickets>()) tickets->HighlightClaimButtonIfAvailable();
}

double Timer::SecondsLeft() const {
    if (!isActivated) return 0;
    auto now = events::LocalNow(GetScene());
    // Never negative: an end already passed but not yet handled by Update gives 0, as does an
    // unreadable time.
    return now ? std::max(0.0, (timeToGiveTicket - *now).TotalSeconds()) : 0;
}

void Timer::Update() {
    if (!isActivated) return;
    auto now = events::LocalNow(GetScene());
    if (!now) return;
    if (*now >= timeToGiveTicket) {
        // Leaving right after this keeps the labels it has just emptied from being written again
        // below.
        ActivateClaimButton();
        return;
    }
    const platform::TimeSpan left = timeToGiveTicket - *now;
    SetText(timerText, Utilities::NiceReadableHoursMinutesSeconds(left));
    // The main screen's label has the room of its button: hours and minutes, then the last
    // hour in minutes and seconds.
    SetText(nextTicketIn, left.TotalSeconds() >= 3600 ? Utilities::NiceReadableHoursMinutes(left)
                                                      : Utilities::NiceReadableTime2Digit(left));
}

void Timer::StartTimer() {
    auto now = events::LocalNow(GetScene());
    if (!now) return;
    // A claim at 08:00 opens again at 20:00. The date is stored at once, so Init finds the lock
    // after a restart.
    timeToGiveTicket = now->AddHours(kClaimHours);
    events::WriteDate(GetScene(), kNextTicketKey, timeToGiveTicket);
    isActivated = true;
}

void Timer::OnClick_Claim() {
    // Refuses a second claim while the lock holds, since OnClaimTicket itself does not check it.
    if (isActivated) return;
    if (auto* tickets = Get<Tickets>()) tickets->OnClaimTicket();
    StartTimer();
    events::SetSprite(claimTicketButton, claimTicketGraySpr);
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    // Set here as well because StartTimer returns early, without locking, when no time can be
    // read.
    isActivated = true;
}

void Timer::ActivateClaimButton() {
    // Must come before OnTimerEnded, which reaches HighlightClaimButtonIfAvailable: with the flag
    // still set, the button would be shown as locked.
    isActivated = false;
    if (auto* tickets = Get<Tickets>()) tickets->OnTimerEnded();
    events::SetSprite(claimTicketButton, claimTicketColorfulSpr);
    SetText(timerText, "");
    SetText(nextTicketIn, "");
}

// Five claimed tickets still on show and one more from a video read "+6". After a tap ticketsToAdd
// is 0 although the panel stays up for a moment, so tickets coming then start a new amount.
void ClaimTicketsEffect::Activate(int n) {
    // Tickets still on show are kept: the new ones join them.
    ticketsToAdd = IsShown() ? ticketsToAdd + n : n;
    Show(watchedPanelResult, true);
    if (watchedPanelResult) watchedPanelResult->SetAsLastSibling();
    events::Trigger(iconAnimator, "Appear");
    events::Trigger(ticketsCountAnimator, "Appear");
    SetText(ticketsCountText, "+" + std::to_string(ticketsToAdd));
}

bool ClaimTicketsEffect::IsShown() const { return watchedPanelResult && watchedPanelResult->ActiveInHierarchy(); }

void ClaimTicketsEffect::OnClick_Nice() {
    // Blocks a second tap until the delayed hide has run.
    if (!canReceiveTickets) return;
    canReceiveTickets = false;
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    events::Trigger(iconAnimator, "MoveToTop");
    const int n = ticketsToAdd;
    ticketsToAdd = 0;
    // Moves the amount from shown to counting, so CreditPending still finds it if the game goes
    // away before the count is done.
    _counting += n;
    Invoke(kNiceHideDelay, [this] {
        if (ticketsToAdd == 0) Show(watchedPanelResult, false);  // else newer tickets wait for their tap
        canReceiveTickets = true;
    });
    Invoke(kCountDelay, [this, n] {
        auto* tickets = Get<Tickets>();
        if (!tickets) return;
        engine::Node* top = tickets->GetTicketsCountTopText();
        // The labels run from the present balance to n above it, while the balance itself changes
        // only when add runs.
        const double from = tickets->GetTicketsCount();
        auto add = [this, n] {
            // Normally n is still in _counting and is paid in full. If CreditPending has emptied
            // _counting meanwhile, due is 0 and the same tickets are not paid twice.
            const int due = std::min(n, _counting);  // nothing when the scene's end credited them
            _counting -= due;
            if (auto* t = Get<Tickets>()) t->AddTickets(due);  // also refreshes the labels
        };
        // With no label to animate, the tickets are credited at once.
        if (!top) {
            add();
            return;
        }
        GameAnims::lerpTextLabel(*top, from, from + n, 2, add);
        // An open tickets panel counts along: its balance is never behind the top's.
        if (tickets->IsPanelOpen() && tickets->panelText) GameAnims::lerpTextLabel(*tickets->panelText, from, from + n, 2, {});
    });
}

// Pays what is shown plus what is being counted: 1 on the panel and 5 counting add 6. Both amounts
// are zeroed first, so a pause followed by a quit or the scene's end pays only once.
void ClaimTicketsEffect::CreditPending() {
    const int due = ticketsToAdd + _counting;
    ticketsToAdd = 0;
    _counting = 0;
    if (due <= 0) return;
    if (auto* tickets = Get<Tickets>()) tickets->AddTickets(due);
    Show(watchedPanelResult, false);
    canReceiveTickets = true;
}

void ClaimTicketsEffect::OnApplicationPause(bool paused) {
    if (paused) CreditPending();
}
void ClaimTicketsEffect::OnApplicationQuit() { CreditPending(); }
void ClaimTicketsEffect::OnDestroy() { CreditPending(); }

void TicketForVideo::Start() {
    events::RegisterReward(GetScene(), Ads::VideoType::Ticket, [this] { OnVideoWatched(); });
    Invoke(kStartDelay, [this] {
        auto unlock = events::ReadDate(GetScene(), kUnlockKey);
        auto now = events::LocalNow(GetScene());
        // Only a date still ahead locks the offer, with no videos left; otherwise the full five
        // are offered.
        if (unlock && now && *unlock > *now) {
            timeToAllowUserWatchVideoForTicket = *unlock;
            availableTickets = 0;
            SetAvailable(false);
        } else {
            availableTickets = TICKETS_LIMIT;
            SetAvailable(true);
        }
    });
}

void TicketForVideo::SetAvailable(bool available) {
    _locked = !available;
    Show(icon, available);
    Show(ticketsCount, available);
    // Forces ShowLook to draw again. Look 0 stands both for a locked offer and for no video being
    // ready, but the note shows only in the second case, so an unchanged 0 would leave a wrong
    // note on screen.
    _shownLook = -1;
    ShowLook();
    SetText(ticketsCount, std::to_string(availableTickets));
    if (available) SetText(timerText, "");
}

void TicketForVideo::ShowLook() {
    const bool ready = hooks::IsVideoAvailable(GetScene());
    const int look = !_locked && ready ? 1 : 0;
    // Update calls this each frame, so the nodes are touched only when the look changes.
    if (look == _shownLook) return;
    _shownLook = look;
    events::SetSprite(watchButtonImg, look ? greenSpr : graySpr);
    Show(noVideoNote, !_locked && !ready);
}

void TicketForVideo::Update() {
    ShowLook();
    if (!_locked) return;
    auto now = events::LocalNow(GetScene());
    if (!now) return;
    // The full five come back together once the time is reached.
    if (*now >= timeToAllowUserWatchVideoForTicket) {
        availableTickets = TICKETS_LIMIT;
        SetAvailable(true);
        return;
    }
    SetText(timerText, Utilities::NiceReadableHoursMinutesSeconds(timeToAllowUserWatchVideoForTicket - *now));
}

void TicketForVideo::OnClick_Watch() {
    if (availableTickets <= 0) return;
    if (!hooks::IsVideoAvailable(GetScene())) return;
    // The ticket is not given here but in OnVideoWatched, registered in Start for the same video
    // type.
    hooks::ShowRewardedVideo(GetScene(), kVideoType);
}

void TicketForVideo::OnVideoWatched() {
    if (auto* effect = Get<ClaimTicketsEffect>()) effect->Activate(1);
    hooks::SendAnalyticsEvent(GetScene(), "rewarded_shown_1_ticket", {});
    availableTickets = std::max(0, availableTickets - 1);
    SetText(ticketsCount, std::to_string(availableTickets));
    hooks::PlaySound(GetScene(), Sounds::OpenGiftPanel);
    // The lock begins only with the last video: the fifth takes the count from 1 to 0, and one
    // watched at 10:00 sets the unlock for 13:00.
    if (availableTickets > 0) return;
    auto now = events::LocalNow(GetScene());
    if (now) {
        timeToAllowUserWatchVideoForTicket = now->AddHours(HOURS_TO_ALLOW_WATCH_AGAIN);
        events::WriteDate(GetScene(), kUnlockKey, timeToAllowUserWatchVideoForTicket);
    }
    SetAvailable(false);
}

// A call while the row is running replaces its time rather than adding to it, so the caller passes
// the whole time left, as BoostedProduction does.
void TicketActivated::ActivateTicket(const std::string& name, float seconds, const std::string& iconSprite) {
    Show(useTicketButton, false);
    Show(activeTicketObject, true);
    SetText(nameText, name);
    events::SetSprite(iconImage, iconSprite);
    timer = seconds;
    isActivated = true;
}

void TicketActivated::Update() {
    if (!isActivated) return;
    // Counts game time, like the call that ends BoostedProduction, so the row and the booster run
    // down together at a changed game speed.
    timer -= GetTime().deltaTime;
    // The last step can take the timer below 0; the label then shows zero.
    SetText(timerText, Utilities::FloatToTime(std::max(0.f, timer), "#00:00"));
    if (timer > 0) return;
    isActivated = false;
    Show(activeTicketObject, false);
    Show(useTicketButton, true);
}

}  // namespace Tickets
