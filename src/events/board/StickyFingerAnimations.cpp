/*
 * Plays a looping demonstration as a small state machine driven by two fields: the wait until the
 * next step and the number of taps done. A tap count of -1 is the opening wait, 0 to 10 lead to a
 * tap, 11 to the drop, and 12 to the start of a new round.
 */
#include "events/board/StickyFingerAnimations.hpp"

#include <string>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "engine/TweenRunner.hpp"
#include "persistence/SoundManager.hpp"

namespace {

void SetFill(engine::Node* node, float amount) {
    if (node && node->image) node->image->fillAmount = amount;
}

void SetLabel(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

}  // namespace

void StickyFingerAnimations::Restart() {
    _wait = kFirstWait;
    _tapsDone = -1;
    _counter = 10;
    SetFill(ClickerImg, 0);
    SetLabel(TimerText, "");
    if (TapGO) TapGO->SetActive(false);
}

void StickyFingerAnimations::Update() {
    // A hidden panel's components get no frames: a gap since the last one means it was hidden,
    // and the demonstration starts from its beginning each time the panel is shown.
    const auto frame = GetTime().frameCount;
    // The initial last frame of -2 makes the very first update restart as well.
    if (frame != _lastFrame + 1) Restart();
    _lastFrame = frame;
    _wait -= GetTime().deltaTime;
    // Waits are added, not assigned, so overshoot carries on: a wait of -0.2 becomes -0.05 after
    // one tap, which runs a second tap at once and leaves 0.1.
    while (_wait <= 0) {
        if (_tapsDone < 0) {  // the finger comes
            if (TapGO) TapGO->SetActive(true);
            if (FingerAnimator && !GetScene().reducedMotion)
                GetScene().Tweens().PunchScale(*FingerAnimator, {0.15f, 0.15f}, 0.3).SetOwner(*this);
            SetFill(ClickerImg, 0);
            _counter = 10;
            _tapsDone = 0;
        }
        // The step that brings the finger falls through to here, so the first tap comes in the
        // same pass.
        if (_tapsDone < kTaps) {
            Tap();
            _wait += kTapSeconds;
        } else if (_tapsDone == kTaps) {
            Drop();
            _wait += kRestSeconds;
        } else {
            _tapsDone = -1;  // and again, from the first wait
            _wait += kFirstWait;
        }
    }
}

void StickyFingerAnimations::Tap() {
    // The label is written before the counter falls, so eleven taps show 10 down to 0.
    SetLabel(TimerText, std::to_string(_counter));
    if (ClickerImg && ClickerImg->image) SetFill(ClickerImg, ClickerImg->image->fillAmount + 0.1f);
    if (BoxAnimator && !GetScene().reducedMotion)
        GetScene().Tweens().PunchScale(*BoxAnimator, {0.12f, 0.12f}, kTapSeconds).SetOwner(*this);
    if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::Clicker);
    --_counter;
    ++_tapsDone;
}

void StickyFingerAnimations::Drop() {
    SetFill(ClickerImg, 0);
    if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::DropBox);
    if (TapGO) TapGO->SetActive(false);
    SetLabel(TimerText, "");
    // Moves the count from 11 to 12, so the next step begins a new round instead of dropping
    // again.
    ++_tapsDone;
}
