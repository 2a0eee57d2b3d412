#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "nft/NftUi.hpp"

namespace Vantor {

// The parts every three-step progress screen shares. The components live on an always-active
// node, so their routines and delayed calls go on while the screen is hidden.
struct StepScreenParts {
    engine::Node* panel = nullptr;
    engine::Node* okButton = nullptr;
    engine::Node* loadingCircle = nullptr;
    engine::Node* description = nullptr;
    engine::Node* loadingText = nullptr;
    std::array<StepMark, 3> steps;  // first, middle, complete
};

// The board's mint and burn progress screen.
class MintLoadingProcess final : public engine::SingletonBehaviour<MintLoadingProcess> {
public:
    std::string TypeName() const override { return "MintLoadingProcess"; }
    void Awake() override;

    StepScreenParts parts;
    std::function<void()> onOk;  // the board's new-level check

    void ShowApproveAnimation();
    void ShowMintStep();
    void ShowCompleteStep();
    void OnClick_OK();
    bool IsOpen() const;
    int Step() const { return _step; }  // 0 closed, 1 approve, 2 mint, 3 complete

private:
    LoadingText _text;
    int _step = 0;
};

// The market's purchase progress screen; its OK runs the action given at the start.
class PurchaseLoadingProcess final : public engine::SingletonBehaviour<PurchaseLoadingProcess> {
public:
    std::string TypeName() const override { return "PurchaseLoadingProcess"; }
    void Awake() override;

    StepScreenParts parts;

    void ShowApproveAnimation(std::function<void()> okAction);
    void ShowPurchaseAnimation();
    void ShowCompleteStep();
    void OnClick_OK();
    int Step() const { return _step; }

private:
    LoadingText _text;
    std::function<void()> _okAction;
    int _step = 0;
};

// The sign-in's wallet-creation screen: timed steps, then one OK (tapped or automatic).
class WalletCreationProcess final : public engine::SingletonBehaviour<WalletCreationProcess> {
public:
    std::string TypeName() const override { return "WalletCreationProcess"; }
    void Awake() override;

    StepScreenParts parts;
    std::function<void()> onDone;  // hides the sign-in panel and opens the tutorial

    void ShowApproveAnimation();
    void OnClick_OK();
    int Step() const { return _step; }

private:
    engine::Routine Animate();
    LoadingText _text;
    int _step = 0;
};

}  // namespace Vantor
