/*
 * Takes the player from no account to a first token and a wallet button on the board. Start
 * schedules RunSetUp, which either creates the player, continuing in OnPlayerCreated and
 * OnFirstMint, or goes straight to the default project and the owed mints. Mints run through
 * MintNow and are tracked by the stored pending count, _inFlight and the callbacks in _waiting;
 * _creating holds new ones back until the first token has come. The button is dropped separately,
 * as soon as its cell is free. Service answers check _life before they touch the manager, which
 * may be gone by then.
 */
#include "nft/classic/VantorTestManager.hpp"

#include <algorithm>

#include "analytics/GameAnalytics.hpp"
#include "core/Cell.hpp"
#include "core/Discoveries.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/NftUi.hpp"
#include "nft/SecretText.hpp"
#include "nft/UserManager.hpp"
#include "nft/classic/OpenOrloButton.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

platform::Prefs* PrefsOf(const engine::Component& c) { return c.GetScene().Services().prefs; }

}  // namespace

// Level 4 passes the test and level 3 does not. Before the set-up nothing is dropped, since
// RunSetUp makes its own attempt, and a retry already running will do the drop itself.
void VantorTestManager::Awake() {
    Discoveries::Of(GetScene()).Join(*this, kDiscoveryPriority, [this](int level) {
        // A player who reaches the wallet's level in play meets the button now, not at the next start.
        if (level > kWalletAboveLevel && _setUpStarted && !Wallet() && !_retry) TryToDropWallet();
    });
}

bool VantorTestManager::HasAccount() const {
    platform::Prefs* prefs = PrefsOf(*this);
    if (prefs && prefs->HasKey("VantorUserId")) return true;
    // A player who signed in inside the NFT layer has the account in its data file only.
    auto* users = Get<UserManager>();
    return users && users->userData && !users->userData->user_token.empty();
}

// Waits 7 s when the account has still to be made and 2 s when there is one.
void VantorTestManager::Start() {
    _setUpDelay = HasAccount() ? kLaterStartDelay : kFirstStartDelay;
    Invoke(_setUpDelay, [this] { RunSetUp(); });
}

// May run more than once, as a developer action calls it directly: _creating stops a second
// CreatePlayer while the first is under way, and MintWaiting leaves out the mints already in
// flight.
void VantorTestManager::RunSetUp() {
    _setUpStarted = true;
    auto* client = Get<BLOCKCHAIN>();
    if (!HasAccount()) {
        if (client && !_creating) {
            _creating = true;
            std::weak_ptr<int> life = _life;
            client->CreatePlayer(
                [this, life](const User& user) {
                    if (!life.expired()) OnPlayerCreated(user);
                },
                "");
        }
    } else {
        SelectDefaultProject();
        MintWaiting();
    }
    LogTexts();
    auto* minions = Get<MinionsManager>();
    if (testCase == TestCase::WalletAndMint && minions && minions->LastUnlockedMinion > kWalletAboveLevel)
        TryToDropWallet();
}

void VantorTestManager::LogTexts() {
    platform::Prefs* prefs = PrefsOf(*this);
    if (!prefs) return;
    SetText(walletLogText, prefs->GetString("VantorUserAddress"));
    SetText(mintLogText, prefs->GetString("VantorAssetName"));
}

// Stores the account before the mint, because MintNow reads the token back through PlayerToken and
// gives up without one. _creating stays true, so packs asked for meanwhile queue in _waiting until
// OnFirstMint.
void VantorTestManager::OnPlayerCreated(const User& user) {
    engine::Scene& scene = GetScene();
    if (platform::Prefs* prefs = PrefsOf(*this)) {
        prefs->SetString("VantorUserId", user.user_id);
        // The token is a secret: stored sealed, as the account's data file holds it.
        if (auto sealed = SealSecret(scene.Services().secrets, user.user_token, "the user token", scene.GetLog()))
            prefs->SetString("VantorUserToken", *sealed);
        prefs->SetString("VantorUserName", user.username);
        prefs->SetString("VantorUserAddress", user.address);
        prefs->Save();
    }
    // The account's record (with its sealed private key) for the NFT layer's scene.
    if (auto* users = Get<UserManager>()) {
        users->AddUser(user);
        users->Save();
    }
    GameAnalytics::SendWalletEvent(scene, "wallet", "create");
    LogTexts();
    // The first token is owed like any other until its answer comes: a scene left (or a quit)
    // before it mints it at the next set-up.
    SetPending(PendingMints() + 1);
    // Called directly rather than through MintWaiting, which returns while _creating is set.
    MintNow([this, user](const Asset& asset) { OnFirstMint(user, asset); }, true);
}

void VantorTestManager::OnFirstMint(const User& user, const Asset& asset) {
    engine::Scene& scene = GetScene();
    // Has to be cleared before MintWaiting below, which would otherwise return at once and leave
    // the queued packs unminted.
    _creating = false;
    scene.GetLog().Info("<color=green> Vantor: mint successfully </color>");
    if (platform::Prefs* prefs = PrefsOf(*this)) {
        prefs->SetString("VantorAssetName", asset.name);
        prefs->SetString("VantorProjectId", projectId);
        prefs->Save();
    }
    if (auto* users = Get<UserManager>()) {
        if (!users->userData) users->AddUser(user);
        users->Save();
    }
    GameAnalytics::SendWalletEvent(scene, "wallet", "first_mint");
    SelectDefaultProject();
    LogTexts();
    MintWaiting();
}

// Leaves a project already chosen alone. The list arrives later, so mints started in between use
// projectId, and if no listed project matches it nothing changes.
void VantorTestManager::SelectDefaultProject() {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!users || !client || (users->project && !users->project->project_id.empty())) return;
    std::weak_ptr<int> life = _life;
    client->GetListOfProjects([this, life](const std::vector<Project>& projects) {
        if (life.expired()) return;
        auto* users = Get<UserManager>();
        if (!users) return;
        auto it = std::find_if(projects.begin(), projects.end(),
                               [this](const Project& p) { return p.project_id == projectId; });
        if (it == projects.end()) return;
        users->UpdateProject(*it);
        users->Save();
    });
}

// The account record wins over the sealed preference. Absent, unopenable and empty tokens all come
// back as nullopt, so callers need a single test.
std::optional<std::string> VantorTestManager::PlayerToken() const {
    if (auto* users = Get<UserManager>(); users && users->userData && !users->userData->user_token.empty())
        return users->userData->user_token;
    platform::Prefs* prefs = PrefsOf(*this);
    if (!prefs || !prefs->HasKey("VantorUserToken")) return std::nullopt;
    auto token = OpenSecret(GetScene().Services().secrets, prefs->GetString("VantorUserToken"),
                            "the user token of the preference \"VantorUserToken\"", GetScene().GetLog());
    if (!token || token->empty()) return std::nullopt;
    return token;
}

int VantorTestManager::PendingMints() const {
    platform::Prefs* prefs = PrefsOf(*this);
    return prefs ? std::max(0, prefs->GetInt(kPendingMintsKey, 0)) : 0;
}

void VantorTestManager::SetPending(int n) {
    platform::Prefs* prefs = PrefsOf(*this);
    if (!prefs) return;
    if (n > 0) prefs->SetInt(kPendingMintsKey, n);
    else prefs->DeleteKey(kPendingMintsKey);
    prefs->Save();
}

void VantorTestManager::RequestMint(Minted onMinted) {
    // Counted first: a quit before the answer mints it again at the next start rather than lose it.
    SetPending(PendingMints() + 1);
    // The token is already stored while the first mint is under way, so _creating is tested as
    // well.
    if (!PlayerToken() || _creating) {
        _waiting.push_back(std::move(onMinted));
        return;
    }
    MintNow(std::move(onMinted), true);
}

void VantorTestManager::MintWaiting() {
    if (!PlayerToken() || _creating) return;
    // The mints owed from an earlier run have no callback; this run's have theirs.
    const int owed = PendingMints() - _inFlight;
    // Swapped out of the member so that a later call cannot hand out the same callbacks again.
    std::vector<Minted> waiting;
    waiting.swap(_waiting);
    // With 3 pending, 1 in flight and 1 waiting callback, 2 are owed: the first takes the callback
    // and the second gets an empty one. An owed count of 0 or less starts nothing.
    for (int i = 0; i < owed; ++i)
        MintNow(i < static_cast<int>(waiting.size()) ? waiting[static_cast<std::size_t>(i)] : Minted{}, true);
}

// Mints into the player's chosen project if there is one, otherwise into projectId. Returning
// early for want of a client or token leaves the pending count untouched, so the mint is still
// owed.
void VantorTestManager::MintNow(Minted onMinted, bool counted) {
    auto* client = Get<BLOCKCHAIN>();
    auto token = PlayerToken();
    if (!client || !token) return;
    std::string project = projectId;
    if (auto* users = Get<UserManager>(); users && users->project && !users->project->project_id.empty())
        project = users->project->project_id;
    std::weak_ptr<int> life = _life;
    ++_inFlight;
    client->MintNFT(*token, project, [this, life, onMinted, counted](const Asset& asset) {
        if (life.expired()) return;
        // Both counts fall together for a counted mint, so the difference MintWaiting uses stays
        // the same: 2 pending with 1 in flight owe 1, and so do 1 and 0 after the answer.
        --_inFlight;
        if (counted) SetPending(PendingMints() - 1);
        platform::Prefs* prefs = PrefsOf(*this);
        if (prefs && !prefs->HasKey("VantorAssetName")) {
            // The first token of the account, minted at a later set-up.
            prefs->SetString("VantorAssetName", asset.name);
            prefs->SetString("VantorProjectId", projectId);
            prefs->Save();
        }
        // A mint with a callback adds no card here: a pack's card comes from UnlockNFT after the
        // unpacking. Without one the card is added now, or kept in cardsOwed until the button
        // drops.
        if (onMinted) onMinted(asset);
        else if (OpenOrloButton* wallet = Wallet()) wallet->AddCard();
        else ++cardsOwed;
    });
}

// Looks the node up by id each time instead of keeping a pointer, so a button whose node can no
// longer be found counts as absent.
OpenOrloButton* VantorTestManager::Wallet() const {
    engine::Node* node = _wallet ? GetScene().FindNode(_wallet) : nullptr;
    return node ? node->GetComponent<OpenOrloButton>() : nullptr;
}

void VantorTestManager::TryToDropWallet() {
    ++_dropAttempts;
    if (!cell || Wallet()) return;
    if (!cell->IsEmpty || !cell->IsReallyEmpty()) {
        // One retry at a time, every 5 s until the cell is free.
        if (!_retry) {
            _retry = InvokeRepeating(kDropRetrySeconds, kDropRetrySeconds, [this] {
                if (cell && cell->IsEmpty && cell->IsReallyEmpty()) DropWallet();
            });
        }
        return;
    }
    DropWallet();
}

void VantorTestManager::DropWallet() {
    if (_retry) CancelInvoke(_retry);
    // The handle is cleared too, since RetryPending and the checks against a second retry read it.
    _retry = {};
    if (!cell || !walletTemplate || Wallet()) return;
    engine::Scene& scene = GetScene();
    cell->IsEmpty = false;
    OpenOrloButton& wallet = walletTemplate(*cell);
    engine::Node& node = *wallet.GetNode();
    cell->TakeItem(node);
    _wallet = node.Id();
    // From above the cell down onto its middle.
    node.anchoredPosition = {0, kDropHeight};
    scene.Tweens().AnchoredMoveY(node, 0, kDropSeconds).SetOwner(*this);
    // Moves the owed cards onto the button and leaves cardsOwed at 0, so they are counted once.
    for (; cardsOwed > 0; --cardsOwed) wallet.AddCard();
    platform::Prefs* prefs = PrefsOf(*this);
    const bool hintShown = prefs && prefs->HasKey("FirstWalletDrop");
    // The first hint shows the finger and a card, which has no number when no token is owed. While
    // the unpacking screen is open the preference stays unset, so that GiveCard can show the hint
    // when the pack is done.
    if (!hintShown && !(newNFTDiscovered && newNFTDiscovered->ActiveInHierarchy())) {
        if (prefs) {
            prefs->SetInt("FirstWalletDrop", 1);
            prefs->Save();
        }
        wallet.ShowFinger();
        wallet.ShowCard();
    } else if (wallet.cardsCount > 0) {
        wallet.ShowCard();
    }
    GameAnalytics::SendWalletEvent(scene, "wallet", "show_button");
}

}  // namespace Vantor
