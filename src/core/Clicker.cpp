/*
 * Counts down to the next automatic drop and asks for a minion each time it reaches zero. Update
 * lowers _currTimer, fills the slider and calls Expire, which picks a random free cell or, when
 * there is none, stops the timer with the slider full. After such a stop, a start method or
 * ResetTimerAfterPrestige has to set it going again. _destinationSeconds is the length each new
 * countdown starts from.
 */
#include "core/Clicker.hpp"

#include <algorithm>
#include <cmath>

#include "core/Cell.hpp"
#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "ui/Utilities.hpp"

void Clicker::Start() {
    // The faster-boxes upgrade sets the interval at scene start (level 0 until it exists).
    DecreaseTimer(hooks::FasterBoxesLevel(GetScene()));
    // The tutorial resumes 2 s after the start; a finished tutorial starts the drop.
    Invoke(kStartAfterTutorial, [this] {
        if (hooks::TutorialCurrentStep(GetScene()) == TutorialStep::Finished) StartTimer();
    });
}

// The loop includes step 0, so level 0 already takes one step off: 8 - 0.1 = 7.9 s. Level 9 takes
// ten and gives about 7 s, or 3.5 s with the ticket.
float Clicker::IntervalFor(int fasterBoxesLevel, bool ticket) {
    float seconds = kBaseSeconds;
    for (int step = 0; step <= fasterBoxesLevel; ++step) seconds -= kStepSeconds;
    return ticket ? seconds / 2 : seconds;
}

// Sets the interval only; a countdown under way keeps its remaining time, and the new length
// applies from the next restart.
void Clicker::DecreaseTimer(int fasterBoxesLevel) {
    if (fasterBoxesLevel < 0) fasterBoxesLevel = 0;
    _destinationSeconds = IntervalFor(fasterBoxesLevel, fasterTicketActivated);
}

void Clicker::StartTimer() {
    if (_isActivated) return;
    _currTimer = _destinationSeconds;
    _isActivated = true;
}

// Unlike StartTimer this looks at the board first. The wait begins anew with a whole interval, not
// with an immediate drop.
void Clicker::StartTimerIfFreeCellAvailable() {
    auto* map = Get<Map>();
    if (_isActivated || !map || !map->IsFreeCellAvailable()) return;
    GetScene().GetLog().Info("StartTimerIfFreeCellAvailable");
    _currTimer = _destinationSeconds;
    _isActivated = true;
}

void Clicker::OnFasterWeaponDropTicketActivate() {
    fasterTicketActivated = true;
    _destinationSeconds /= 2;
    if (SliderImg && SliderImg->image) SliderImg->image->sprite = greenSliderSpr;
    if (x2Text) x2Text->SetActive(true);
}

void Clicker::OnFasterWeaponDropTicketEffectEnds() {
    // The flag is cleared first because DecreaseTimer reads it to choose between the whole and the
    // halved interval.
    fasterTicketActivated = false;
    DecreaseTimer(hooks::FasterBoxesLevel(GetScene()));
    if (SliderImg && SliderImg->image) SliderImg->image->sprite = orangeSliderSpr;
    if (x2Text) x2Text->SetActive(false);
}

void Clicker::ResetTimerAfterPrestige() {
    _destinationSeconds = _currTimer = fasterTicketActivated ? kBaseSeconds / 2 : kBaseSeconds;
    _isActivated = true;
}

float Clicker::SliderFill() const {
    return SliderImg && SliderImg->image ? SliderImg->image->fillAmount : 0.f;
}

void Clicker::SetFill(float amount) {
    if (SliderImg && SliderImg->image) SliderImg->image->fillAmount = amount;
}

// The full slider tells this stop from others, since Expire sets it to 1 when no cell is free.
// Without a slider image the fill reads 0 and the answer is no.
bool Clicker::StoppedByAFullBoard() const {
    if (_isActivated) return false;
    auto* map = Get<Map>();
    return map && !map->IsFreeCellAvailable() && SliderFill() >= 1.f;
}

std::string Clicker::TimeLeftText() const {
    if (!_isActivated) return StoppedByAFullBoard() ? boardFullText : std::string();
    return Utilities::FloatToTime(std::max(0.f, _currTimer), "0:00.0");
}

void Clicker::ShowTimeLeft() {
    // The codes are negative so that they cannot clash with real tenths, and _shownTenths starts
    // at -2, which matches neither, so the first call writes. At 7.38 s the value is 73, and the
    // text is rebuilt only when it changes.
    constexpr int kNothing = -1, kBoardFull = -3;
    const int tenths = _isActivated ? static_cast<int>(std::floor(std::max(0.f, _currTimer) * 10))
                                    : StoppedByAFullBoard() ? kBoardFull : kNothing;
    if (tenths == _shownTenths || !timeLeftText || !timeLeftText->text) return;
    _shownTenths = tenths;
    timeLeftText->text->text = TimeLeftText();
}

void Clicker::Update() {
    if (_isActivated) {
        if (_currTimer > 0) {
            _currTimer -= static_cast<float>(GetTime().deltaTime);
            SetFill(1.f - _currTimer / _destinationSeconds);
        }
        if (_currTimer <= 0) Expire();
    }
    ShowTimeLeft();
}

void Clicker::Expire() {
    auto* map = Get<Map>();
    bool free = map && map->IsFreeCellAvailable();
    if (!free) {
        StopTimer();
        SetFill(1.f);
    }
    // Refilled before the early returns: an active timer left at zero would make Update call
    // Expire again on the next frame.
    _currTimer = _destinationSeconds;
    if (!free) return;
    Cell* cell = map->GetRndFreeCellTransform();
    if (!cell) return;
    if (auto* minions = Get<MinionsManager>())
        minions->SpawnMinionExecute(*cell, hooks::BetterBoxesLevel(GetScene()), static_cast<float>(kSpawnDelay));
    if (auto* crates = Get<CratesManager>(); crates && SliderImg && SliderImg->Parent())
        crates->PlayOpenEffect(*SliderImg->Parent(), 0, 25);
    hooks::PlaySound(GetScene(), Sounds::BoxOpen);
}
