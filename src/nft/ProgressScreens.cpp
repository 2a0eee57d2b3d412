/*
 * Runs three progress screens on shared helpers that move the marks, texts, circle and sound from
 * approve through the middle step to complete. The mint and purchase screens advance when their
 * Show methods are called in that order, while the wallet screen advances by its own routine. The
 * loading sound started by the first step runs until the complete step, so a sequence has to reach
 * it.
 */
#include "nft/ProgressScreens.hpp"

#include "core/Sounds.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"

namespace Vantor {

namespace {

// 30 rounds are 119 steps of 0.2 s: the dots move for 23.8 s, then stay at three until the next
// step.
constexpr int kRounds = 30;
constexpr double kClearTextDelay = 0.5;

// Resets all three marks and hides OK, since the same screen is reused and may still show its last
// completed run.
void FirstStep(engine::Component& owner, StepScreenParts& p, LoadingText& text, const std::string& description,
               const std::string& waiting) {
    SetShown(p.panel, true);
    SetShown(p.okButton, false);
    SetShown(p.loadingCircle, true);
    p.steps[0].Set(true);
    p.steps[1].Set(false);
    p.steps[2].Set(false);
    SetText(p.description, description);
    text.Start(owner, p.loadingText, waiting, kRounds);
    StartMintLoadingSound(owner);
}

void MiddleStep(engine::Component& owner, StepScreenParts& p, LoadingText& text, const std::string& description,
                const std::string& waiting) {
    text.Stop();
    p.steps[1].Set(true);
    SetText(p.description, description);
    text.Start(owner, p.loadingText, waiting, kRounds);
}

void CompleteStep(engine::Component& owner, StepScreenParts& p, LoadingText& text, const std::string& description,
                  const std::string& finalText) {
    // Stopped before the final text is set, or the next repeat would write the waiting text over
    // it.
    text.Stop();
    // A confirmed transaction went through every step, the middle one too when its answer came
    // before that step was shown.
    p.steps[1].Set(true);
    p.steps[2].Set(true);
    SetShown(p.loadingCircle, false);
    SetText(p.description, description);
    SetText(p.loadingText, finalText);
    StopMintLoadingSound(owner);
}

void ClearLater(engine::Component& owner, engine::Node* label) {
    if (!label) return;
    const engine::NodeId id = label->Id();
    // The label is looked up by id when the delay ends; if it is gone, SetText() ignores the null
    // node.
    owner.Invoke(kClearTextDelay, [&owner, id] { SetText(owner.GetScene().FindNode(id), ""); });
}

}  // namespace

void MintLoadingProcess::Awake() {
    OnClick(parts.okButton, [this] { OnClick_OK(); });
}

bool MintLoadingProcess::IsOpen() const { return IsShown(parts.panel); }

void MintLoadingProcess::ShowApproveAnimation() {
    _step = 1;
    FirstStep(*this, parts, _text, "Approve the game contract.", "Awaiting signature");
}

void MintLoadingProcess::ShowMintStep() {
    _step = 2;
    MiddleStep(*this, parts, _text, "You minting an NFT", "Transaction confirming");
}

void MintLoadingProcess::ShowCompleteStep() {
    _step = 3;
    CompleteStep(*this, parts, _text, "Transaction confirmed.", "");
    ClearLater(*this, parts.loadingText);
    // The mint screen closes itself here, so step 3 is passed within this call and Step() is 0
    // afterwards.
    OnClick_OK();
}

void MintLoadingProcess::OnClick_OK() {
    // The callback runs while IsOpen() is still true. Whatever it shows on this screen is hidden
    // again by the lines below.
    if (onOk) onOk();
    _step = 0;
    SetShown(parts.panel, false);
}

void PurchaseLoadingProcess::Awake() {
    OnClick(parts.okButton, [this] { OnClick_OK(); });
}

void PurchaseLoadingProcess::ShowApproveAnimation(std::function<void()> okAction) {
    _okAction = std::move(okAction);
    _step = 1;
    FirstStep(*this, parts, _text, "Approve the game contract.", "Awaiting signature");
}

void PurchaseLoadingProcess::ShowPurchaseAnimation() {
    _step = 2;
    MiddleStep(*this, parts, _text, "You purchasing an NFT", "Transaction confirming");
}

void PurchaseLoadingProcess::ShowCompleteStep() {
    _step = 3;
    CompleteStep(*this, parts, _text, "Transaction confirmed.", "");
    ClearLater(*this, parts.loadingText);
    SetShown(parts.okButton, true);
}

void PurchaseLoadingProcess::OnClick_OK() {
    _step = 0;
    SetShown(parts.panel, false);
    // The screen is already closed and the action is copied, so the action may start a new
    // purchase, which replaces _okAction while the copy runs.
    auto action = _okAction;
    if (action) action();
}

void WalletCreationProcess::Awake() {
    OnClick(parts.okButton, [this] { OnClick_OK(); });
}

void WalletCreationProcess::ShowApproveAnimation() {
    SetShown(parts.panel, true);
    // A repeated call ends the earlier sequence, whose timers would otherwise move the new one's
    // steps.
    StopAllRoutines();
    StartRoutine(Animate());
}

// OK appears after 3.5 s and is pressed automatically at 5.5 s.
engine::Routine WalletCreationProcess::Animate() {
    _step = 1;
    FirstStep(*this, parts, _text, "Approve the wallet.", "Awaiting wallet approve");
    co_await engine::WaitForSeconds(1.5);
    _step = 2;
    MiddleStep(*this, parts, _text, "Wallet registration.", "Registration confirming");
    co_await engine::WaitForSeconds(2);
    _step = 3;
    CompleteStep(*this, parts, _text, "Wallet creation successful", "welcome to the blockchain!");
    SetShown(parts.okButton, true);
    co_await engine::WaitForSeconds(2);
    OnClick_OK();
}

void WalletCreationProcess::OnClick_OK() {
    // The tap and the automatic OK 2 s later: only the first one counts.
    if (!IsShown(parts.okButton)) return;
    // Hiding the button is what marks the OK as used: after a tap at 4 s, the automatic one at 5.5
    // s returns at the check above, and onDone runs once.
    SetShown(parts.okButton, false);
    ClearLater(*this, parts.loadingText);
    _step = 0;
    if (onDone) onDone();
    SetShown(parts.panel, false);
}

}  // namespace Vantor
