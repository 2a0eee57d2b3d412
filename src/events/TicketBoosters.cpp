#include "events/TicketBoosters.hpp"

#include <algorithm>

#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/ProductionFactors.hpp"
#include "core/SpeedUps.hpp"
#include "events/EventsUi.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/Tickets.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Audio.hpp"
#include "ui/Utilities.hpp"

namespace Tickets {

namespace {

// False both when the scene has no Tickets and when the price could not be taken, so callers need
// a single test.
bool Spend(engine::Scene& scene, int price) {
    auto* tickets = scene.Get<Tickets>();
    return tickets && tickets->DecreaseTicketsCount(price);
}

}  // namespace

void FasterWeaponDrop::Awake() {
    BindCost(*this, "faster_weapon_drop_tickets_cost");
    // It plays the music faster while it runs: another speed-up ending leaves the pitch alone.
    SpeedUps::Of(GetScene()).Register(*this, "faster_drop", {false, true}, [this] { return isActivated; });
}

void FasterWeaponDrop::Start() {
    TicketsCost(ticketsCost);
    events::SetText(eventTimer, "00:00");
    RestoreStoredTimer();
}

void FasterWeaponDrop::SetMusicPitch(float pitch) {
    auto* sound = Get<SoundManager>();
    platform::Audio* audio = GetScene().Services().audio;
    if (sound && audio) audio->SetPitch(sound->MusicSource(), pitch);
}

void FasterWeaponDrop::OnClick_Activate() {
    if (!Spend(GetScene(), ticketsCost)) return;
    // A purchase during the effect adds to it: 100 seconds left and 300 bought give 400.
    // StartEffect would replace the 100 instead.
    if (isActivated)
        timer += duration;
    else
        StartEffect(duration);
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    ColourBuyButton(GetScene());
}

// Starting again while it runs restarts it with the new time (the drop is halved only once).
void FasterWeaponDrop::StartEffect(float seconds) {
    auto* clicker = Get<Clicker>();
    // The flag must be tested before it is set below, as it alone tells a first start from a
    // restart.
    if (!isActivated && clicker) clicker->OnFasterWeaponDropTicketActivate();
    isActivated = true;
    SetMusicPitch(kMusicPitch);
    timer = seconds;
    events::Show(eventIcon, true);
}

void FasterWeaponDrop::ExtendBonus() {
    if (!isActivated)
        StartEffect(kExtendSeconds);
    else
        timer += kExtendSeconds;
}

void FasterWeaponDrop::Update() {
    if (!isActivated) return;
    timer -= TimerStep();
    // The effect ends at 0 as well: a timer that lands exactly on 0 would otherwise run forever.
    if (timer <= 0) {
        EndEffect();
        return;
    }
    const std::string left = Utilities::FloatToTime(timer, "#00:00");
    events::SetText(timerText, "ACTIVE! " + left);
    events::SetText(eventTimer, left);
    auto* extend = extendBonusForVideo ? extendBonusForVideo : Get<ExtendBonusForVideo>();
    if (extend && extend->FeatureEnabled && timer <= static_cast<float>(extend->SecondsLeftToDisplayOffer)) {
        extend->ShowPanel(BonusType::FasterBoxes);
        extend->DisplaySecondsLeft(static_cast<int>(timer), BonusType::FasterBoxes);
    }
}

void FasterWeaponDrop::EndEffect() {
    isActivated = false;
    timer = 0;
    if (auto* clicker = Get<Clicker>()) clicker->OnFasterWeaponDropTicketEffectEnds();
    events::SetText(timerText, "");
    events::SetText(eventTimer, "00:00");
    events::Show(eventIcon, false);
    // The disco bomb or the pinata may still play the music faster.
    if (!SpeedUps::Of(GetScene()).PitchHeld(GetScene(), "faster_drop")) SetMusicPitch(1.f);
}

void DropWeaponBox::OnClick_Activate() {
    // The delivery is the weapons box's; without one in the scene nothing is sold.
    if (!hooks::CanStartWeaponDelivery(GetScene())) return;
    if (!Spend(GetScene(), ticketsCost)) return;
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    if (auto* tickets = Get<Tickets>()) tickets->OnClick_ClosePanel();
    hooks::StartWeaponDelivery(GetScene());
}

// Without a weapons box to deliver, the row says it is coming and its button looks as it acts.
void DropWeaponBox::OnSpentTicketsPanelOpen() {
    ColourBuyButton(GetScene());
    const bool sold = hooks::CanStartWeaponDelivery(GetScene());
    if (!sold) {
        events::SetTaps(buyButton, false);
        events::SetSprite(buyButton, graySpr);
    }
    for (engine::Node* node : comingSoon) events::Show(node, !sold);
    for (engine::Node* node : priceParts) events::Show(node, sold);
}

double FastForwardTime::Payout() const {
    double sum = 0;
    if (auto* map = Get<Map>())
        for (const Minion* minion : map->MinionsOnMap()) sum += minion->GetProduceCoinsValue();
    // Minions producing 10 and 15 give 22200 * 25 = 555000; without a map the payout is 0.
    return kProductionSteps * sum;
}

void FastForwardTime::OnClick_Activate() {
    if (!Spend(GetScene(), ticketsCost)) return;
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    // Kept in a field so that the text and the credit below use one and the same amount.
    lastPayout = Payout();
    events::SetText(resultText, Utilities::NiceCurrencyFormat(lastPayout, 2));
    events::Show(resultPanel, true);
    if (resultPanel) resultPanel->SetAsLastSibling();
    if (auto* gm = Get<GameManager>()) gm->AddCoins(lastPayout);
    // The balance has just fallen, so the buy button is coloured again for a possible next
    // purchase.
    OnSpentTicketsPanelOpen();
}

void FastForwardTime::OnSpentTicketsPanelOpen() { ColourBuyButton(GetScene()); }

// Paid like every other booster: a balance below the price buys nothing. A purchase while it
// runs adds its time to what is left.
void BoostedProduction::Awake() {
    // After the coin boosters, before the timed double production.
    ProductionFactors::Of(GetScene()).Register(*this, 600, "ticket x3 production",
                                               [this] { return isActivated ? kFactor : 1.0; });
}

void BoostedProduction::ColourUseButton(engine::Scene& scene) {
    auto* tickets = scene.Get<Tickets>();
    const bool affordable = tickets && tickets->GetTicketsCount() >= price;
    events::SetSprite(useButton, affordable ? colourfulSpr : graySpr);
    events::SetTaps(useButton, affordable);
}

// Paid like every other booster: a balance below the price buys nothing. A purchase while it
// runs adds its time to what is left.
void BoostedProduction::OnClick_Activate() {
    if (!Spend(GetScene(), price)) return;
    const double now = GetTime().time;
    // With 200 seconds left, a purchase of 300 puts the end 500 seconds from now. Once the
    // deadline has passed, max counts from now instead.
    _endsAt = (isActivated ? std::max(_endsAt, now) : now) + duration;
    isActivated = true;
    // Without this the first purchase's end call would switch the boost off while bought time
    // remains.
    CancelInvoke(_end);
    _end = Invoke(_endsAt - now, [this] { isActivated = false; });
    // The row receives the whole time left, including what remained from earlier purchases.
    if (statusRow) statusRow->ActivateTicket(kRowName, static_cast<float>(_endsAt - now), icon);
    hooks::PlaySound(GetScene(), Sounds::GotGift);
}

double BoostedProduction::SecondsLeft() const {
    // Clamped because the deadline can pass shortly before the end call clears the flag.
    return isActivated ? std::max(0.0, _endsAt - GetTime().time) : 0;
}

}  // namespace Tickets
