/*
 * Leads the player through the screens before the board. AuthPanel waits until the game is online,
 * then enters the board for a saved account or shows the sign-in; a guest tap creates the player,
 * saves it, and then fetches the projects to give it a current one. The wallet presentation hands
 * over to Welcome, whose claim ends on the board. The ways in share EnterBoard().
 */
#include "nft/Onboarding.hpp"

#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/GamePanel.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/UserManager.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

constexpr const char* kFakeWalletCreated = "FakeWalletCreated";
// 20 rounds are 79 steps of 0.2 s, about 16 s, so the dots outlast the 3 s presentations, which
// stop them themselves.
constexpr int kPresentationRounds = 20;

}  // namespace

// The navigator is preferred, and the board is shown directly only without one. Init() follows on
// either path, after the board was opened.
void EnterBoard(engine::Component& from) {
    if (auto* nav = from.Get<BottomNavigator>())
        nav->OnClick_PlayGame();
    else if (auto* board = from.Get<GamePanel>())
        board->Show();
    if (auto* board = from.Get<GamePanel>()) board->Init();
}

// The fill and the hiding call take the same loadingTime, so the panel goes as the bar becomes
// full. The fill is reset to 0 first, for a repeated Show().
void LoadingPanel::Show() {
    SetShown(panel, true);
    if (bar) {
        if (!bar->image) bar->AddImage("bar_green");
        bar->image->fillMethod = engine::FillMethod::Horizontal;
        bar->image->fillAmount = 0;
        GetScene().Tweens().Fill(*bar, 1.f, loadingTime).SetEase(engine::Ease::Linear).SetOwner(*this);
    }
    Invoke(loadingTime, [this] { SetShown(panel, false); });
}

void AuthPanel::Awake() {
    OnClick(privacyCheck, [this] { OnClick_Privacy(); });
    OnClick(guestButton, [this] { OnClick_ContinueAsGuest(); });
    OnClick(closeButton, [this] {
        if (auto* nav = Get<BottomNavigator>()) nav->OnClick_Back();
    });
    // This edition has no Google or Apple sign-in: their buttons show, disabled, with the
    // reason beside them, rather than doing nothing.
    for (engine::Node* button : {googleButton, appleButton}) SetButtonEnabled(button, false);
    // The hook goes through Init() rather than showing the panel, so the online and saved-account
    // checks run again.
    if (auto* users = Get<UserManager>()) users->Hooks().OpenSignIn = [this] { Init(); };
    SetShown(privacyMark, privacyConsent);
}

// Cancelling the pending retry keeps a single chain of attempts when Init() is also called from
// the hook. While offline the panel is left as it is.
void AuthPanel::Init() {
    CancelInvoke(_retry);
    _retry = {};
    if (!IsOnline(*this)) {
        _retry = Invoke(kOfflineRetrySeconds, [this] { Init(); });
        return;
    }
    auto* users = Get<UserManager>();
    if (users && users->IsSaveExists()) {
        SetShown(panel, false);
        EnterBoard(*this);
        return;
    }
    SetShown(panel, true);
}

void AuthPanel::Hide() { SetShown(panel, false); }

void AuthPanel::OnClick_Privacy() {
    privacyConsent = !privacyConsent;
    SetShown(privacyMark, privacyConsent);
    SetButtonEnabled(guestButton, privacyConsent);
}

void AuthPanel::OnClick_ContinueAsGuest() {
    // One account per tap sequence: a second tap while the first request runs does nothing.
    if (!privacyConsent || _creating) return;
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    auto* client = Get<BLOCKCHAIN>();
    if (!client) return;
    // Set only after the client was found, so a tap without one does not block later taps.
    _creating = true;
    // The answer can come after this component is gone. The token dies with it, and the weak
    // pointer tells the callback not to touch `this`.
    std::weak_ptr<int> life = _life;
    client->CreatePlayer(
        [this, life](const User& user) {
            if (!life.expired()) OnPlayerCreated(user);
        },
        "");
    // The wallet screen runs on its own timing from here and does not wait for the answer.
    if (auto* wallet = Get<WalletCreationProcess>()) wallet->ShowApproveAnimation();
}

void AuthPanel::OnPlayerCreated(const User& user) {
    _creating = false;
    auto* users = Get<UserManager>();
    if (users) {
        users->AddUser(user);
        users->Save();  // a start after a crash finds the account, not a second sign-in
    }
    auto* client = Get<BLOCKCHAIN>();
    if (!client) return;
    std::weak_ptr<int> life = _life;
    client->GetListOfProjects([this, life](const std::vector<Project>& projects) {
        if (!life.expired()) OnProjects(projects);
    });
}

// Chooses the player's current project by position. With two projects, a default of 3 logs a
// warning and gives project 0, while a default of -1 gives project 0 silently. An empty list
// changes nothing and leaves the airdrop button alone.
void AuthPanel::OnProjects(const std::vector<Project>& projects) {
    if (projects.empty()) {
        GetScene().GetLog().Error("AuthPanel: the service lists no project; the player has no current project");
        return;
    }
    std::size_t at = defaultProjectNo >= 0 ? static_cast<std::size_t>(defaultProjectNo) : 0;
    if (at >= projects.size()) {
        GetScene().GetLog().Warning("AuthPanel: the project list is shorter than the default project's position; "
                                    "the first project is used");
        at = 0;
    }
    auto* users = Get<UserManager>();
    if (users) {
        users->UpdateProject(projects[at]);
        users->Save();
    }
    if (auto* board = Get<GamePanel>()) board->ShowAirdropButton();
}

// With three steps, the buttons of steps 0 and 1 pass 1 and 2, the step to open, and step 2 gets
// the closing button. Null steps are skipped but still count in the numbering.
void TutorialPanel::Awake() {
    OnClick(skipButton, [this] { OnClick_GetStarted(); });
    for (std::size_t i = 0; i < steps.size(); ++i) {
        engine::Node* step = steps[i];
        if (!step) continue;
        if (i + 1 < steps.size())
            OnClick(step->Find("Next"), [this, i] { OnClick_Next(static_cast<int>(i) + 1); });
        else
            OnClick(step->Find("GetStarted"), [this] { OnClick_GetStarted(); });
    }
}

void TutorialPanel::Show() {
    ++_shown;
    SetShown(panel, true);
    for (std::size_t i = 0; i < steps.size(); ++i) SetShown(steps[i], i == 0);
}

// The index names the step to show, and the one before it is hidden. 0 is refused because it has
// no predecessor; with three steps, 1 and 2 are accepted.
void TutorialPanel::OnClick_Next(int index) {
    if (index <= 0 || index >= static_cast<int>(steps.size())) return;
    SetShown(steps[static_cast<std::size_t>(index - 1)], false);
    SetShown(steps[static_cast<std::size_t>(index)], true);
}

void TutorialPanel::OnClick_GetStarted() {
    SetShown(panel, false);
    EnterBoard(*this);
}

void WalletCreationPanel::Start() {
    if (selfStart) Run();
}

void WalletCreationPanel::Run() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (prefs && prefs->HasKey(kFakeWalletCreated)) {
        Invoke(0.5, [this] { EnterBoard(*this); });
        return;
    }
    SetShown(panel, true);
    // Marked when the presentation begins, not when it ends. Without prefs there is no mark, and
    // it plays on each run.
    if (prefs) prefs->SetInt(kFakeWalletCreated, 1);
    _text.Start(*this, loadingText, "You're creating a wallet", kPresentationRounds);
    StartRoutine(Present());
}

// The marks appear after 1 s and 2 s, and the panel closes after 3 s. The first step needs no mark
// here.
engine::Routine WalletCreationPanel::Present() {
    co_await engine::WaitForSeconds(1);
    SetShown(mintMark, true);
    co_await engine::WaitForSeconds(1);
    SetShown(completeMark, true);
    co_await engine::WaitForSeconds(1);
    _text.Stop();
    SetShown(panel, false);
    if (auto* welcome = Get<Welcome>()) welcome->Show();
}

void Welcome::Awake() {
    OnClick(claimButton, [this] { OnClick_Claim(); });
}

void Welcome::Show() { SetShown(panel, true); }

void Welcome::OnClick_Claim() {
    for (engine::Node* n : hideOnClaim) SetShown(n, false);
    SetShown(animation, true);
    _text.Start(*this, loadingText, "You're minting an NFT", kPresentationRounds);
    // A second claim restarts the sequence; two running side by side would both enter the board.
    StopAllRoutines();
    StartRoutine(Claim());
}

engine::Routine Welcome::Claim() {
    co_await engine::WaitForSeconds(1);
    SetShown(mintMark, true);
    co_await engine::WaitForSeconds(1);
    SetShown(completeMark, true);
    co_await engine::WaitForSeconds(1);
    _text.Stop();
    SetShown(panel, false);
    // The board is opened and filled before the first asset is announced on it. Without a first
    // asset the claim just ends there.
    EnterBoard(*this);
    if (firstAsset)
        if (auto* board = Get<GamePanel>()) board->ShowNewItemDiscovered(*firstAsset);
}

}  // namespace Vantor
