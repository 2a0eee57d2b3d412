#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

class Cell;

namespace Vantor {

class OpenOrloButton;

// The NFT layer's own scene, as the game's scene list numbers it (checked where the list is
// built, scenes/NftScene.cpp).
inline constexpr int kNftSceneIndex = 3;

// Which hooks of the NFT layer the classic game runs. Only WalletAndMint drops the wallet button;
// the others make the account in the background all the same.
enum class TestCase : int { HiddenWalletAndMint = 0, WalletAndMint = 1, WalletMintAndMarket = 2 };

// The classic game's side of the NFT layer: a few seconds after the game starts it makes the
// player's account and first token in the background, and drops the wallet button onto its board
// cell once the player has discovered a level above 3 (at the set-up, and again when such a level
// is discovered). Tokens the classic game gives (the NFT pack, ...) are minted here; one asked
// for before the account exists (and the account's first token) is counted under kPendingMintsKey
// until its answer comes, and minted at the next set-up when the answer never came (a quit, the
// scene left), so it is never lost.
class VantorTestManager final : public engine::SingletonBehaviour<VantorTestManager> {
public:
    static constexpr double kFirstStartDelay = 7;
    static constexpr double kLaterStartDelay = 2;
    static constexpr double kDropRetrySeconds = 5;
    static constexpr float kDropHeight = 60;
    static constexpr double kDropSeconds = 0.5;
    static constexpr int kWalletAboveLevel = 3;
    // Run after every other feature's reaction to a discovery (the knives box is 1100).
    static constexpr int kDiscoveryPriority = 1200;
    static constexpr const char* kPendingMintsKey = "VantorPendingMints";

    using Minted = std::function<void(const Asset&)>;

    std::string TypeName() const override { return "VantorTestManager"; }
    void Awake() override;
    void Start() override;

    // Scene objects.
    TestCase testCase = TestCase::WalletAndMint;
    Cell* cell = nullptr;  // where the wallet button drops
    std::function<OpenOrloButton&(Cell&)> walletTemplate;
    engine::Node* walletLogText = nullptr;
    engine::Node* mintLogText = nullptr;
    engine::Node* newNFTDiscovered = nullptr;  // while it shows, the first hint waits
    std::string projectId;                     // the default project

    void RunSetUp();
    void TryToDropWallet();
    // Mints one token for the player; without an account yet, the mint waits for the set-up.
    void RequestMint(Minted onMinted = {});

    OpenOrloButton* Wallet() const;
    double SetUpDelay() const { return _setUpDelay; }
    bool SetUpStarted() const { return _setUpStarted; }
    bool RetryPending() const { return static_cast<bool>(_retry); }
    bool HasAccount() const;
    int PendingMints() const;
    int MintsInFlight() const { return _inFlight; }
    int DropAttempts() const { return _dropAttempts; }
    // Cards the unpacking screen gave while the wallet button was not on the board yet.
    int cardsOwed = 0;

private:
    void OnPlayerCreated(const User& user);
    void OnFirstMint(const User& user, const Asset& asset);
    void SelectDefaultProject();
    void DropWallet();
    std::optional<std::string> PlayerToken() const;
    void MintNow(Minted onMinted, bool counted);
    void MintWaiting();
    void SetPending(int n);
    void LogTexts();

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    engine::CallHandle _retry;
    double _setUpDelay = 0;
    bool _setUpStarted = false;
    bool _creating = false;
    int _inFlight = 0;
    int _dropAttempts = 0;
    engine::NodeId _wallet = 0;
    std::vector<Minted> _waiting;  // callbacks of the mints counted as pending in this run
};

}  // namespace Vantor
