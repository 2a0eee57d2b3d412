#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/NftUi.hpp"
#include "nft/ServiceRecords.hpp"

// The screens before the NFT board: the start-up bar, the sign-in with its privacy consent and
// guest account, the tutorial, and the two presentation screens of the classic game's way in.
// Each component sits on an always-active node and shows or hides its `panel`.
namespace Vantor {

class LoadingPanel final : public engine::SingletonBehaviour<LoadingPanel> {
public:
    std::string TypeName() const override { return "LoadingPanel"; }
    void Start() override { Show(); }

    engine::Node* panel = nullptr;
    engine::Node* bar = nullptr;  // a filled image
    float loadingTime = 1;

    void Show();
};

class AuthPanel final : public engine::SingletonBehaviour<AuthPanel> {
public:
    static constexpr double kOfflineRetrySeconds = 1;

    std::string TypeName() const override { return "AuthPanel"; }
    void Awake() override;
    void Start() override { Init(); }

    engine::Node* panel = nullptr;
    engine::Node* privacyCheck = nullptr;
    engine::Node* privacyMark = nullptr;
    engine::Node* googleButton = nullptr;
    engine::Node* appleButton = nullptr;
    engine::Node* guestButton = nullptr;
    engine::Node* closeButton = nullptr;  // back to the classic game
    bool privacyConsent = true;
    int defaultProjectNo = 0;

    void Init();
    void Hide();
    void OnClick_Privacy();
    void OnClick_ContinueAsGuest();
    bool Creating() const { return _creating; }

private:
    void OnPlayerCreated(const User& user);
    void OnProjects(const std::vector<Project>& projects);

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    engine::CallHandle _retry;
    bool _creating = false;
};

class TutorialPanel final : public engine::SingletonBehaviour<TutorialPanel> {
public:
    std::string TypeName() const override { return "TutorialPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    std::vector<engine::Node*> steps;  // each has a "Next" button, the last a "GetStarted" one
    engine::Node* skipButton = nullptr;  // straight to the board

    void Show();
    void OnClick_Next(int index);
    void OnClick_GetStarted();
    int TimesShown() const { return _shown; }

private:
    int _shown = 0;
};

// "You're creating a wallet": runs once per installation when the board is reached from the
// classic game; later starts go straight to the board.
class WalletCreationPanel final : public engine::SingletonBehaviour<WalletCreationPanel> {
public:
    std::string TypeName() const override { return "WalletCreationPanel"; }
    void Start() override;

    bool selfStart = false;  // scene data: the scene enters the board through these screens
    engine::Node* panel = nullptr;
    engine::Node* mintMark = nullptr;
    engine::Node* completeMark = nullptr;
    engine::Node* loadingText = nullptr;

    void Run();

private:
    engine::Routine Present();
    LoadingText _text;
};

// "You're minting an NFT": the claim screen after the wallet presentation.
class Welcome final : public engine::SingletonBehaviour<Welcome> {
public:
    std::string TypeName() const override { return "Welcome"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* animation = nullptr;
    engine::Node* claimButton = nullptr;
    engine::Node* mintMark = nullptr;
    engine::Node* completeMark = nullptr;
    engine::Node* loadingText = nullptr;
    std::vector<engine::Node*> hideOnClaim;
    std::optional<Asset> firstAsset;

    void Show();
    void OnClick_Claim();
    void SetFirstAsset(const Asset& asset) { firstAsset = asset; }

private:
    engine::Routine Claim();
    LoadingText _text;
};

// The board's first fill and showing it, as every way into the board does it.
void EnterBoard(engine::Component& from);

}  // namespace Vantor
