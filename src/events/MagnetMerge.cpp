/*
 * Runs a timed effect that finds two minions of equal index, slides one towards the other and
 * merges them. While the timer runs, a repeating call to TryToMerge has FindPair lock a pair and
 * Pull record it; Update then moves the first minion each frame and hands both to the target cell
 * when the pull time is up. Timer and pull are separate states: isActivated and timer govern new
 * attempts, while _pair and _pullLeft carry a pull to its end. One pair is pulled at a time.
 */
#include "events/MagnetMerge.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/PrestigeListeners.hpp"
#include "events/EventsUi.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/Tickets.hpp"
#include "progression/BetterBoxes.hpp"
#include "ui/Utilities.hpp"

namespace Tickets {

void MagnetMerge::Awake() {
    BindCost(*this, "magnet_tickets_cost");
    // A running magnet pauses before the board of a gold or upgrade prestige is emptied.
    PrestigeListeners::Of(GetScene()).Join(*this, 100, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (moment == PrestigeMoment::CoinsTaken && kind != PrestigeKind::Tanks) SetMagnetToPauseAfterPrestige();
    });
}

void MagnetMerge::Start() {
    TicketsCost(ticketsCost);
    events::SetText(eventTimer, "00:00");
    RestoreStoredTimer();
}

void MagnetMerge::OnClick_Activate() {
    auto* tickets = Get<Tickets>();
    if (!tickets || !tickets->DecreaseTicketsCount(ticketsCost)) return;
    // The tickets are already spent here, so a running magnet gains the time: StartEffect would
    // return without adding any.
    if (isActivated)
        timer += duration;
    else
        StartEffect(duration);
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    ColourBuyButton(GetScene());
}

void MagnetMerge::StartEffect(float seconds) {
    if (isActivated) return;
    isActivated = true;
    timer = seconds;
    // Cancelling the old handle first keeps a single repeating attempt alive.
    CancelInvoke(_attempts);
    _attempts = InvokeRepeating(kFirstAttempt, kAttemptPeriod, [this] { TryToMerge(); });
    events::Show(eventIcon, true);
    if (hooks::SimpleVersionEnabled(GetScene())) events::Show(magnetTimerIndicator, true);
}

// A stopped magnet gets 180 s, but a running one gains the full duration: with 60 s left and the
// default 300 it goes to 360.
void MagnetMerge::ActivateFromVideoWatching() {
    if (!isActivated)
        StartEffect(kBoxSeconds);
    else
        timer += duration;
}

void MagnetMerge::ExtendBonus() {
    if (!isActivated)
        StartEffect(kExtendSeconds);
    else
        timer += kExtendSeconds;
}

// Stops new attempts but leaves _pair alone, so a pull under way can still finish in Update.
void MagnetMerge::EndEffect() {
    isActivated = false;
    events::SetText(timerText, "");
    CancelInvoke(_attempts);
    _attempts = {};
    events::Show(eventIcon, false);
    events::Show(magnetTimerIndicator, false);
}

// Replaces the schedule with a fresh 3 s delay and then an attempt every second, a pace that lasts
// until the effect ends. The timer keeps running through the pause.
void MagnetMerge::SetMagnetToPauseAfterPrestige() {
    if (!isActivated) return;
    CancelInvoke(_attempts);
    _attempts = InvokeRepeating(kFirstAttempt, kAttemptPeriodAfterPrestige, [this] { TryToMerge(); });
}

void MagnetMerge::Update() {
    // Handled before the isActivated check, so a pair locked just before the timer ran out is
    // still merged.
    if (IsPulling()) {
        Minion* a = PairMinion(0);
        Minion* b = PairMinion(1);
        if (!a || !b) {
            ReleasePair();
        } else {
            engine::Node& moving = *a->GetNode();
            const engine::Vec2 from = moving.LocalPositionInParent();
            const engine::Vec2 to = moving.WorldToLocal(b->GetNode()->WorldRect().Center());
            // Each frame covers a share of the distance left: 0.05 s moves the minion a tenth of
            // the way. The cap at 1 stops a frame longer than half a second from overshooting.
            const float step = std::min(1.f, 2.f * static_cast<float>(GetTime().deltaTime));
            moving.SetLocalPositionInParent(from + (to - from) * step);
            _pullLeft -= GetTime().deltaTime;
            // Time ends the pull, not arrival, so the merge comes even if the minion has not quite
            // reached its partner.
            if (_pullLeft <= 0) {
                a->GetNode()->SetTrigger("NormalScale");
                b->GetNode()->SetTrigger("NormalScale");
                Cell* target = b->GetCell();
                // Cleared before the drop, so IsPulling is already false while the cell handles
                // the merge.
                _pair.clear();
                if (auto* map = Get<Map>()) map->HideAllHighlightedCells();
                if (target) target->OnDropFromMergeTicket(a, b);
            }
        }
    }
    if (!isActivated) {
        events::SetText(eventTimer, "00:00");
        return;
    }
    timer -= TimerStep();
    events::SetText(eventTimer, Utilities::FloatToTime(std::max(0.f, timer), "#00:00"));
    if (timer <= 0) {
        timer = 0;
        EndEffect();
        return;
    }
    auto* extend = extendBonusForVideo ? extendBonusForVideo : Get<ExtendBonusForVideo>();
    // Reached on every frame of the last seconds, so the panel's count follows the timer; the cast
    // drops the fraction, and 9.7 s shows as 9.
    if (extend && extend->FeatureEnabled && timer <= static_cast<float>(extend->SecondsLeftToDisplayOffer)) {
        extend->ShowPanel(BonusType::Magnet);
        extend->DisplaySecondsLeft(static_cast<int>(timer), BonusType::Magnet);
    }
}

void MagnetMerge::TryToMerge() {
    if (IsPulling()) return;
    std::vector<Minion*> pair = FindPair();
    if (pair.size() == 2) Pull(std::move(pair));
}

// Not a plain search: the pair it returns is already locked against dragging, so a caller has to
// pull it or unlock it.
std::vector<Minion*> MagnetMerge::FindPair() {
    auto* map = Get<Map>();
    if (!map) return {};
    const std::vector<Minion*> minions = map->MinionsOnMap();
    const Upgrades::BetterBoxes* boxes = betterBoxes;
    for (Minion* a : minions) {
        for (Minion* b : minions) {
            if (a == b || a->Index != b->Index) continue;
            if (a->IsDragging() || b->IsDragging() || a->Index >= kTopLevel) continue;
            const int maxLevel = boxes ? boxes->MaxLevel : kTopLevel + 1;
            // With a MaxLevel of 10, index 8 may merge and index 9 may not. Without betterBoxes
            // the bound is kTopLevel, which the check above already guarantees.
            if (a->Index < maxLevel - 1) {
                for (Minion* m : {a, b}) {
                    m->CanDrag = false;
                    m->DraggingByMagnet = true;
                }
                return {a, b};
            }
            GetScene().GetLog().Info("can't merge max minions");
            return {};
        }
    }
    return {};
}

void MagnetMerge::Pull(std::vector<Minion*> pair) {
    Minion* a = pair[0];
    Minion* b = pair[1];
    if (auto* map = Get<Map>()) map->HighlightSelectedCells(a->GetCell(), a->Index);
    a->GetNode()->SetTrigger("BigScale");
    b->GetNode()->SetTrigger("BigScale");
    // Node ids are kept instead of pointers because a minion may be destroyed mid-pull; PairMinion
    // looks them up afresh and gives null for one that is gone.
    _pair = {a->GetNode()->Id(), b->GetNode()->Id()};
    _pullLeft = kPullSeconds;
}

Minion* MagnetMerge::PairMinion(std::size_t i) const {
    if (i >= _pair.size()) return nullptr;
    engine::Node* node = GetScene().FindNode(_pair[i]);
    if (!node || node->IsBeingDestroyed()) return nullptr;
    return node->GetComponent<Minion>();
}

// A minion of the pair went away mid-pull (a prestige, a duplicate removal): the other one is
// handed back to the player.
void MagnetMerge::ReleasePair() {
    for (std::size_t i = 0; i < _pair.size(); ++i) {
        if (Minion* m = PairMinion(i)) {
            m->CanDrag = true;
            m->DraggingByMagnet = false;
            m->GetNode()->SetTrigger("NormalScale");
            // The pull has moved the first minion, so it is put back at its resting place in the
            // cell.
            if (m->GetCell()) m->GetNode()->anchoredPosition = Cell::kItemPosition;
        }
    }
    // Cleared only after the loop, since PairMinion reads the ids from it; from here TryToMerge
    // may pick a new pair.
    _pair.clear();
    if (auto* map = Get<Map>()) map->HideAllHighlightedCells();
}

}  // namespace Tickets
