#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"
#include "nft/Sprite.hpp"
#include "platform/DateTime.hpp"

namespace Vantor {

class Cell;
class Grid;
class Item;
class MintLoadingProcess;
class NewNFTUnlocked;

// The play tab of the NFT layer: the player's live tokens of the current project as items on the
// grid, free mints, merges burned at the service, the supply counters and the estimated value.
//
// A failed burn is issued again by the service client alone (with its backoff); the board's
// error callback only notes the failure, so one merge never has two burn requests in flight.
// When the client stops (the service refuses the burn, as it does a second one after a lost
// answer), the board reads the service again: a pair that is gone counts as merged. A mint whose
// answer was lost counts as done when the service lists a token the board did not know. Either
// way the progress screen closes.
class GamePanel final : public engine::SingletonBehaviour<GamePanel> {
public:
    static constexpr int kFreeItems = 5;
    static constexpr double kRefillHours = 8;
    static constexpr float kSpawnDrop = 250;
    static constexpr double kSpawnFallSeconds = 0.25;
    static constexpr double kLoadDelay = 0.5;
    static constexpr double kHintPeriod = 2;

    std::string TypeName() const override { return "GamePanel"; }
    void Awake() override;
    void Update() override;

    // Scene objects.
    engine::Node* panel = nullptr;
    Grid* grid = nullptr;
    MintLoadingProcess* progress = nullptr;
    NewNFTUnlocked* newLevel = nullptr;
    std::function<Item&(Cell&)> itemTemplate;
    std::function<engine::Node&(Cell&)> mergeEffectTemplate;
    engine::Node* airdropButton = nullptr;  // its image turns gray at 0
    engine::Node* airdropLabel = nullptr;
    engine::Node* timerLabel = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* totalSupplyLabel = nullptr;
    engine::Node* supplyLeftLabel = nullptr;
    engine::Node* burnedLabel = nullptr;
    engine::Node* projectIcon = nullptr;
    engine::Node* estimatedBalance = nullptr;
    engine::Node* hintFinger = nullptr;
    double mintingDelay = 1;
    std::string fallbackCollectionAddress;

    // State.
    std::vector<Asset> loadedAssets;
    int freeItemsLeft = kFreeItems;
    platform::DateTime timeToNextAirdrop;
    bool isTimerActivated = false;
    std::string firstBurnedTokenId, secondBurnedTokenId;
    int oldMintedCount = 0, oldBurnedCount = 0;
    bool justSwitchedProject = false, newItemBought = false;

    int FreeItemsLeft() const { return freeItemsLeft; }
    bool Initialised() const { return _initialised; }
    std::vector<Item*> SpawnedItems() const;
    Cell* SpawnCell() const;
    int BurnFailures() const { return _burnFailures; }
    int BurnsInFlight() const { return _burnsInFlight; }
    // Mint and burn answers that came for a project the board no longer shows, and were dropped.
    int StaleAnswers() const { return _staleAnswers; }

    // Operations.
    void Init();  // the first fill, once per run of the scene
    void Show();
    void Hide();
    void OnClick_GetFreeItem();
    void Mint();
    void ClearSpawnCell() { _spawnCell = 0; }
    void PlayLoadingAnimation();
    void OnMint(const Asset& asset);
    void Merge(Item& item1, Item& item2);
    void OnBurn(const BurnResponse& answer);
    void SpawnPurchasedItems();
    void SpawnItemsAfterNewMinionDiscovered();
    void SwitchProject(const Project& project);
    void RemoveAllItems();
    void ResetAirdropCounter();
    void DevResetTimer();
    void UpdateTotalSupply(int n);
    void UpdateMintedCount(int m);
    void UpdateBurnedCount(int b);
    void UpdateProjectIcon(const Project& p);
    void ShowAirdropButton();
    void CheckNewItemDiscovered();
    void ShowNewItemDiscovered(const Asset& asset);
    const std::vector<Asset>& GetLoadedAssets() const { return loadedAssets; }
    std::string GetEstimatedBalance() const;
    void EstimatedBalance(const std::vector<Asset>& assets);
    void DestroyItem(Item& item);
    // Reads the service again and makes the board match it (items, their sale state); the
    // progress screen then closes. `then` gets the player's live tokens as listed.
    void Resync(std::function<void(const std::vector<Asset>&)> then = {});

    // The token id's last 12 characters (all of it when shorter), as burn answers list them.
    static std::string CutTokenId(const std::string& tokenId);

    // For the merge bot.
    void SpawnItem(const Asset& asset, bool showAirdropButton, bool justBought = false, bool freeCell = false);
    std::string PlayerToken() const;
    std::string ProjectId() const;

private:
    // The first listing: chooses the default project first while the account has none.
    void LoadBoard();
    bool HasProject() const;
    void LoadTokens(const std::string& collection);
    void MintToken(bool freeMint);
    bool IsLoaded(const Asset& asset) const;
    // The player's tokens of the collection that the board does not hold yet.
    void FetchUnknownTokens(std::function<void(const std::vector<Asset>&)> then);
    void Rebuild(const std::vector<Asset>& minted);
    void SpawnAll(const std::vector<Asset>& answer);
    void Place(const Asset& asset, const SpritePtr& sprite, bool showAirdropButton, bool justBought, bool freeCell);
    void RefreshAirdropLabel();
    void SaveRefillTime();
    void LoadRefillTime();
    void CheckMergeHint();
    engine::Routine MergeRoutine(engine::NodeId item1, engine::NodeId item2);
    std::string Collection() const;
    std::function<void()> Guarded(std::function<void()> fn) const;
    // Whether an answer asked for under `board` still belongs to the board shown now: a project
    // switch or a reset empties the board and starts a new one.
    bool SameBoard(int board) const { return board == _board; }
    void DropStaleAnswer(const char* what);
    int TotalSupply() const;

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    engine::NodeId _spawnCell = 0;
    std::vector<engine::NodeId> _spawnedItems;
    std::array<engine::NodeId, 2> _itemsToMerge{};
    engine::CallHandle _hint;
    bool _initialised = false;
    int _burnFailures = 0;
    int _burnsInFlight = 0;
    int _board = 0;
    int _staleAnswers = 0;
};

// The board's screen for a newly reached highest level.
class NewNFTUnlocked final : public engine::SingletonBehaviour<NewNFTUnlocked> {
public:
    std::string TypeName() const override { return "NewNFTUnlocked"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* levelLabel = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* title = nullptr;
    engine::Node* supplyLabel = nullptr;
    std::vector<engine::Node*> circles;

    void Show(const Asset& asset, int totalSupply, int mintedCount);
    void Close();
    bool IsOpen() const;
    int TimesShown() const { return _shown; }

private:
    int _shown = 0;
};

}  // namespace Vantor
