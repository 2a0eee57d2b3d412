/*
 * Keeps the merge board in step with the tokens the service holds for the player: it reads the
 * token list, places an item for a minted token, and sends mints and burns when the player asks.
 * `loadedAssets` holds the token records the board knows, `_spawnedItems` the node ids of placed
 * items; they differ while a picture loads or the grid is full. Service answers arrive later, so
 * their callbacks carry a weak `_life` and the board number, which RemoveAllItems raises to make
 * earlier answers stale. Init restores the free mints and starts the first load. A second, smaller
 * panel at the end presents a newly reached level.
 */
#include "nft/GamePanel.hpp"

#include <algorithm>

#include "analytics/GameAnalytics.hpp"
#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/Cell.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/Grid.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/Item.hpp"
#include "nft/NetTime.hpp"
#include "nft/NftUi.hpp"
#include "nft/NiceTime.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/UserManager.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "ui/LerpNumbers.hpp"

namespace Vantor {

namespace {

// These strings are keys in the stored preferences. Renaming one orphans the saved value: the
// count would start again from kFreeItems, the refill time would count as absent, and the merge
// hint would come back.
constexpr const char* kAirdropCountLeft = "AirdropCountLeft";
constexpr const char* kNextAirdropTime = "NextAirdropTime";
constexpr const char* kMergeTutorialFinished = "MergeTutorialFinished";
// MergeRoutine waits these one after the other: the loading screen opens 0.5 s after the pair is
// hidden, and the pair is destroyed at 0.5 + 0.25 = 0.75 s.
constexpr double kMergeEffectSeconds = 0.5;
constexpr double kMergeDestroySeconds = 0.25;

// The top-level picture wins over the one in the metadata. When both are empty the result is
// empty, and SpawnItem then places the item at once without asking the cache.
std::string PictureUrl(const Asset& asset) {
    return asset.image_url.empty() ? asset.metadata.image_url : asset.image_url;
}

}  // namespace

// The last 12 characters serve as a token's identity, so a full id and a shortened one compare
// equal. An id of 15 characters loses its first three; one of 12 or fewer is returned whole. Both
// sides of a comparison must be in the cut form.
std::string GamePanel::CutTokenId(const std::string& tokenId) {
    return tokenId.size() > 12 ? tokenId.substr(tokenId.size() - 12) : tokenId;
}

// The wrapper holds `_life` weakly, so it does not keep the token alive, and a call after the
// panel is gone does nothing. It does not look at the board number; work that belongs to one
// project needs SameBoard as well.
std::function<void()> GamePanel::Guarded(std::function<void()> fn) const {
    std::weak_ptr<int> life = _life;
    return [life, fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

// `grid` and `progress` must be set before this runs, because their callbacks are wired here and
// skipped when the pointer is null. The label drawn at the end uses the count as it stands; Init
// draws it again after reading the stored one.
void GamePanel::Awake() {
    OnClick(airdropButton, [this] { OnClick_GetFreeItem(); });
    if (grid) {
        grid->onMerge = [this](Item& a, Item& b) { Merge(a, b); };
        // Counts through SpawnedItems, so an item already being destroyed is left out, while one
        // hidden by a running merge still counts until its node goes.
        grid->itemsThatExist = [this] { return static_cast<int>(SpawnedItems().size()); };
    }
    // The level check hangs on the progress screen's onOk rather than on the mint or burn answer,
    // which just records `last_minted_level`.
    if (progress) progress->onOk = [this] { CheckNewItemDiscovered(); };
    if (auto* users = Get<UserManager>()) {
        UserManagerHooks& hooks = users->Hooks();
        hooks.UpdateTotalSupply = [this](int n) { UpdateTotalSupply(n); };
        hooks.UpdateMintedCount = [this](int n) { UpdateMintedCount(n); };
        hooks.UpdateBurnedCount = [this](int n) { UpdateBurnedCount(n); };
        hooks.UpdateProjectIcon = [this](const Project& p) { UpdateProjectIcon(p); };
        hooks.RemoveAllItems = [this] { RemoveAllItems(); };
        hooks.ResetAirdropCounter = [this] { ResetAirdropCounter(); };
    }
    SetShown(hintFinger, false);
    RefreshAirdropLabel();
}

// Ids are resolved again on each call, so a node destroyed elsewhere drops out by itself. Take the
// number of items from this result, not from `_spawnedItems`, which may still hold ids of dead
// nodes. The pointers are for immediate use; code that waits should keep node ids, as MergeRoutine
// does.
std::vector<Item*> GamePanel::SpawnedItems() const {
    std::vector<Item*> items;
    for (engine::NodeId id : _spawnedItems) {
        engine::Node* node = GetScene().FindNode(id);
        if (!node || node->IsBeingDestroyed()) continue;
        if (auto* item = node->GetComponent<Item>()) items.push_back(item);
    }
    return items;
}

// Gives null when no merge has set a cell (id 0) or when that cell's node is gone; Place then
// falls back to a free cell.
Cell* GamePanel::SpawnCell() const {
    engine::Node* node = _spawnCell ? GetScene().FindNode(_spawnCell) : nullptr;
    return node && !node->IsBeingDestroyed() ? node->GetComponent<Cell>() : nullptr;
}

std::string GamePanel::PlayerToken() const {
    auto* users = Get<UserManager>();
    return users && users->userData ? users->userData->user_token : std::string();
}

// The current project comes first, then the client's default, then an empty string. Collection has
// a different last resort, the fallback address, so without a project the two need not point to
// the same collection; LoadBoard deals with that case.
std::string GamePanel::ProjectId() const {
    auto* users = Get<UserManager>();
    if (users && users->project && !users->project->project_id.empty()) return users->project->project_id;
    auto* client = Get<BLOCKCHAIN>();
    return client ? client->Settings().defaultProjectId : std::string();
}

std::string GamePanel::Collection() const {
    auto* users = Get<UserManager>();
    if (users && users->project && !users->project->collection_address.empty())
        return users->project->collection_address;
    return fallbackCollectionAddress;
}

int GamePanel::TotalSupply() const {
    auto* users = Get<UserManager>();
    return users && users->project ? users->project->total_supply : 0;
}

// Later calls return at once, so the stored count is not read over a running one and the board is
// not loaded twice.
void GamePanel::Init() {
    if (_initialised) return;
    _initialised = true;
    platform::Prefs* prefs = GetScene().Services().prefs;
    freeItemsLeft = prefs ? prefs->GetInt(kAirdropCountLeft, kFreeItems) : kFreeItems;
    RefreshAirdropLabel();
    // Must come after the stored count is read: its answer may replace that count with a full set,
    // and reading afterwards could undo the refill.
    LoadRefillTime();
    Invoke(kLoadDelay, [this] { LoadBoard(); });
    if (auto* users = Get<UserManager>(); users && users->project) {
        // A copy, because the update calls below go back into UserManager while these numbers are
        // still being read.
        const Project p = *users->project;
        UpdateTotalSupply(p.total_supply);
        UpdateMintedCount(p.minted_count);
        UpdateBurnedCount(p.burned_count);
    }
}

bool GamePanel::HasProject() const {
    auto* users = Get<UserManager>();
    return users && users->project && !users->project->project_id.empty();
}

// Goes straight to the token list when a project is chosen, and also when no account is signed in,
// where LoadTokens returns without a request. An account without a project takes the longer way
// through the project list.
void GamePanel::LoadBoard() {
    auto* users = Get<UserManager>();
    if (HasProject() || !users || !users->userData || users->userData->address.empty()) {
        LoadTokens(Collection());
        return;
    }
    // An account without a current project (the project list failed at sign-in, or the game
    // went away before it came) mints into the default project: choose that project first, so
    // the board lists the collection the mints went to.
    auto* client = Get<BLOCKCHAIN>();
    if (!client) return;
    const std::string wanted = client->Settings().defaultProjectId;
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfProjects([this, life, board, wanted](const std::vector<Project>& projects) {
        if (life.expired() || !SameBoard(board)) return;
        auto* users = Get<UserManager>();
        // Asked again because a project may have been chosen while the list was on its way; that
        // choice is kept.
        if (users && !HasProject()) {
            auto it = std::find_if(projects.begin(), projects.end(),
                                   [&wanted](const Project& p) { return p.project_id == wanted; });
            if (it != projects.end()) {
                users->UpdateProject(*it);
                users->Save();
            } else {
                GetScene().GetLog().Warning("GamePanel: the service lists no default project; the board lists the "
                                            "fallback collection");
            }
        }
        // Collection is evaluated here, after UpdateProject, so it can give the address of the
        // project just chosen.
        LoadTokens(Collection());
    }, [this, life](const ServiceFailure&) {
        // The error panel said it; the board still mints (into the default project), and the
        // next start chooses again.
        if (!life.expired()) ShowAirdropButton();
    });
}

// Without an account, an address or a client it returns quietly and leaves the loading sign and
// the button as they are. The board number is taken before the request, so a switch during the
// wait makes the answer stale.
void GamePanel::LoadTokens(const std::string& collection) {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!users || !users->userData || users->userData->address.empty() || !client) return;
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfAssets(collection, users->userData->address, [this, life, board](const std::vector<Asset>& answer) {
        if (life.expired()) return;
        if (!SameBoard(board)) {
            GetScene().GetLog().Info("GamePanel: a token list of an earlier project came after the switch; dropped");
            return;
        }
        SpawnAll(answer);
    });
}

// Replaces the known records with the minted ones of a full reading. It is meant for a board just
// started or cleared: it removes no items, unlike Rebuild, which compares with what is already
// placed.
void GamePanel::SpawnAll(const std::vector<Asset>& answer) {
    if (answer.empty()) {
        SetShown(loading, false);
        SetShown(airdropButton, true);
        return;
    }
    loadedAssets.clear();
    for (const Asset& a : answer)
        if (a.status == "MINTED") loadedAssets.push_back(a);
    SetShown(airdropButton, false);
    SetShown(loading, true);
    // The loop walks a copy, so a change to `loadedAssets` during a spawn cannot invalidate it.
    const std::vector<Asset> toSpawn = loadedAssets;
    // The last token carries the order to bring the airdrop button back: with three tokens, i = 2
    // gives 2 + 1 == 3. Pictures may arrive in another order, so that token need not be the last
    // one placed.
    for (std::size_t i = 0; i < toSpawn.size(); ++i) SpawnItem(toSpawn[i], i + 1 == toSpawn.size());
    // Covers an answer that had records but none with status "MINTED": the loop spawned nothing,
    // so nothing else would hide the loading sign.
    if (toSpawn.empty()) {
        SetShown(loading, false);
        SetShown(airdropButton, true);
    }
}

// Fetches the picture first and hands over to Place. A grid that cannot take another item ends it
// here; the callers still keep the token's record in `loadedAssets`. `justBought` adds the badge,
// and `freeCell` ignores the cell of the last merge.
void GamePanel::SpawnItem(const Asset& asset, bool showAirdropButton, bool justBought, bool freeCell) {
    if (!grid || !grid->CanSpawn()) return;
    auto* cache = Get<ImagesCache>();
    const std::string url = PictureUrl(asset);
    if (!cache || url.empty()) {
        Place(asset, nullptr, showAirdropButton, justBought, freeCell);
        return;
    }
    std::weak_ptr<int> life = _life;
    const int board = _board;
    // The asset is captured by value, since the picture may arrive after the caller's list is
    // gone.
    cache->GetSprite(url, [this, life, board, asset, showAirdropButton, justBought, freeCell](SpritePtr sprite) {
        if (life.expired() || !SameBoard(board)) return;  // its project's items were removed meanwhile
        Place(asset, sprite, showAirdropButton, justBought, freeCell);
    });
}

// Picks a cell, refuses a token that is already placed, builds the item, then does the closing
// steps. Those steps run even when nothing was placed, so a duplicate or a missing cell still
// hides the loading sign and closes the progress screen.
void GamePanel::Place(const Asset& asset, const SpritePtr& sprite, bool showAirdropButton, bool justBought,
                      bool freeCell) {
    // A merge leaves its cell in `_spawnCell`, so the merged token appears where the first item
    // stood. MintToken clears that id, which sends a minted token to a free cell instead.
    Cell* target = freeCell ? grid->GetFreeCell() : (SpawnCell() ? SpawnCell() : grid->GetFreeCell());
    // A token is on the board once, also when a reread of the service placed it while its own
    // picture was on the way.
    const std::string cut = CutTokenId(asset.token_id);
    const std::vector<Item*> items = SpawnedItems();
    if (std::any_of(items.begin(), items.end(), [&cut](Item* i) { return CutTokenId(i->asset.token_id) == cut; }))
        target = nullptr;
    if (target && itemTemplate) {
        Item& item = itemTemplate(*target);
        engine::Node& node = *item.GetNode();
        PlayNftSound(*this, static_cast<int>(Sounds::AchievementUnlocked));
        item.grid = grid;
        item.SetAsset(asset);
        item.SetPicture(sprite);
        item.SetCell(target);
        // The item starts kSpawnDrop away from its rest height and the tween brings it to
        // kRestPosition.y, so the two lines must agree on the end point.
        node.anchoredPosition = {Item::kRestPosition.x, Item::kRestPosition.y + kSpawnDrop};
        GetScene().Tweens().AnchoredMoveY(node, Item::kRestPosition.y, kSpawnFallSeconds)
            .SetEase(engine::Ease::OutBounce)
            .SetTarget(node.Id());
        node.SetAsFirstSibling();
        target->ShowLevel(asset.metadata.level);
        // Marks the cell as taken. Rebuild turns the flag back and hides the level once no item
        // holds the cell.
        target->IsEmpty = false;
        _spawnedItems.push_back(node.Id());
        // Show reads and clears this flag, and then recounts the cells.
        newItemBought = justBought;
        if (justBought) item.ShowNewBadge();
        if (asset.market_status == "active") item.ListToMarket();
    }
    SetShown(loading, false);
    if (showAirdropButton) Invoke(mintingDelay, [this] { ShowAirdropButton(); });
    // Openness is tested now and again after the delay, because the screen may have been closed in
    // between.
    if (progress && progress->IsOpen())
        Invoke(mintingDelay, [this] {
            if (progress->IsOpen()) progress->ShowCompleteStep();
        });
    // Passes one more than the items on the board, so the next one is counted in: with four items
    // the grid is told 5.
    grid->CheckCellsCount(static_cast<int>(SpawnedItems().size()) + 1);
    CheckMergeHint();
    // The lambda reads `loadedAssets` when it runs, not now, so records a caller adds after
    // SpawnItem are still part of the sum.
    Invoke(kLoadDelay, [this] { EstimatedBalance(loadedAssets); });
}

// Must be called after each change of `freeItemsLeft`, as nothing else redraws it. The 5 is
// written into the text, so a change to kFreeItems does not reach the label.
void GamePanel::RefreshAirdropLabel() {
    SetText(airdropLabel, "Airdrop " + std::to_string(freeItemsLeft) + "/5");
    SetSprite(airdropButton, freeItemsLeft > 0 ? "button_green" : "button_gray");
}

// The free mint is spent before the service answers, so a second press already sees the lower
// count. The checks for connection, count and account come first, so a refused press costs
// nothing; a mint that is given up later returns it in MintToken.
void GamePanel::OnClick_GetFreeItem() {
    if (!IsOnline(*this) || freeItemsLeft <= 0) return;
    if (PlayerToken().empty()) {
        // The account is still being made: keep the free mint for when it exists.
        GetScene().GetLog().Warning("GamePanel: no player account yet; the free mint waits for the sign-in");
        return;
    }
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    --freeItemsLeft;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kAirdropCountLeft, freeItemsLeft);
    RefreshAirdropLabel();
    _spawnCell = 0;
    MintToken(true);
    // MintToken has already started SaveRefillTime; this flag lets Update show the countdown once
    // the last free mint is used.
    if (freeItemsLeft == 0) isTimerActivated = true;
}

// The same path as a free mint, but a failure gives no free mint back, since none was spent.
void GamePanel::Mint() { MintToken(false); }

// Sends one mint with three possible ends: the answer goes to OnMint, a lost answer is looked up
// through `checkDone`, and a final failure goes to `giveUp`. Clearing `_spawnCell` keeps the new
// token out of the cell of an earlier merge.
void GamePanel::MintToken(bool freeMint) {
    _spawnCell = 0;
    PlayLoadingAnimation();
    if (auto* client = Get<BLOCKCHAIN>()) {
        std::weak_ptr<int> life = _life;
        const int board = _board;
        BLOCKCHAIN::WriteChecks checks;
        // The answer was lost: a token of ours the board does not know yet is the one minted.
        checks.checkDone = [this, life, board](std::function<void(bool)> answer) {
            if (life.expired() || !SameBoard(board)) return answer(false);
            // OnMint runs before `answer`, so the token is already in `loadedAssets` when the
            // client goes on. Should the first answer still arrive, IsLoaded finds the token and
            // it is not placed twice.
            FetchUnknownTokens([this, answer](const std::vector<Asset>& fresh) {
                for (const Asset& a : fresh) OnMint(a);
                answer(!fresh.empty());
            });
        };
        checks.giveUp = [this, life, board, freeMint](const ServiceFailure& failure) {
            if (life.expired()) return;
            if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
            // Done before the board check, because the count belongs to the player and not to a
            // project. The cap matters when the count was refilled during the wait: kFreeItems + 1
            // is cut back to kFreeItems.
            if (freeMint) {
                // No token came of it: the free mint is the player's again.
                freeItemsLeft = std::min(kFreeItems, freeItemsLeft + 1);
                if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kAirdropCountLeft, freeItemsLeft);
                RefreshAirdropLabel();
            }
            // Rereads the tokens, in case the mint went through after all, and closes the progress
            // screen this mint opened.
            if (SameBoard(board)) Resync();
        };
        client->MintNFT(
            PlayerToken(), ProjectId(),
            [this, life, board](const Asset& asset) {
                if (life.expired()) return;
                if (SameBoard(board))
                    OnMint(asset);
                else
                    DropStaleAnswer("mint");
            },
            std::move(checks));
    }
    SaveRefillTime();
}

// Looks at the records, not the placed items, so a token whose picture is still loading already
// counts as known.
bool GamePanel::IsLoaded(const Asset& asset) const {
    const std::string cut = CutTokenId(asset.token_id);
    return std::any_of(loadedAssets.begin(), loadedAssets.end(),
                       [&cut](const Asset& l) { return CutTokenId(l.token_id) == cut; });
}

// Looks without changing the board. `then` gets an empty list when there is no account or client,
// or when the project was switched meanwhile; it is not called once the panel is gone.
void GamePanel::FetchUnknownTokens(std::function<void(const std::vector<Asset>&)> then) {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!users || !users->userData || !client) return then({});
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfAssets(Collection(), users->userData->address,
                            [this, life, board, then](const std::vector<Asset>& answer) {
                                if (life.expired()) return;
                                std::vector<Asset> fresh;
                                if (SameBoard(board))
                                    for (const Asset& a : answer)
                                        if (a.status == "MINTED" && !IsLoaded(a)) fresh.push_back(a);
                                then(fresh);
                            });
}

// Makes the board match the service after a write with an unclear outcome. `then` runs after
// Rebuild and just for an unchanged board, while the screens close on a switched board too.
void GamePanel::Resync(std::function<void(const std::vector<Asset>&)> then) {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    auto closeScreens = [this] {
        // Whatever the service said, the progress screen closes and the free-mint button returns.
        Invoke(mintingDelay, [this] {
            if (progress && progress->IsOpen()) progress->ShowCompleteStep();
        });
        Invoke(mintingDelay, [this] { ShowAirdropButton(); });
    };
    // With nobody to ask for, the screens still close, but `then` is not called.
    if (!users || !users->userData || !client) return closeScreens();
    _spawnCell = 0;
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfAssets(Collection(), users->userData->address,
                            [this, life, board, then, closeScreens](const std::vector<Asset>& answer) {
                                if (life.expired()) return;
                                if (SameBoard(board)) {
                                    std::vector<Asset> minted;
                                    for (const Asset& a : answer)
                                        if (a.status == "MINTED") minted.push_back(a);
                                    Rebuild(minted);
                                    if (then) then(minted);
                                }
                                closeScreens();
                            });
}

// Works in a fixed order: remove items, free their cells, spawn what is missing. Spawning first
// could find no free cell. Example: D and A are visible, B is hidden by a merge, and the service
// lists D, B and C. D stays, A and the hidden B are destroyed, then B and C are spawned.
void GamePanel::Rebuild(const std::vector<Asset>& minted) {
    auto listed = [&minted](const std::string& tokenId) {
        const std::string cut = CutTokenId(tokenId);
        return std::any_of(minted.begin(), minted.end(),
                           [&cut](const Asset& a) { return CutTokenId(a.token_id) == cut; });
    };
    // Items the service no longer lists, and those a merge hid, go; their cells are free again.
    std::vector<std::string> kept;
    // SpawnedItems returns its own vector, so DestroyItem can erase from `_spawnedItems` during
    // the loop.
    for (Item* item : SpawnedItems()) {
        if (item->GetNode()->ActiveSelf() && listed(item->asset.token_id)) {
            kept.push_back(CutTokenId(item->asset.token_id));
            // Its sale state as the service holds it (a listing or cancel whose answer was lost).
            const std::string cut = CutTokenId(item->asset.token_id);
            // The search cannot come up empty: `listed` has just matched the same cut id in the
            // same list, so `record` is used without a test.
            auto record = std::find_if(minted.begin(), minted.end(),
                                       [&cut](const Asset& a) { return CutTokenId(a.token_id) == cut; });
            if (record->market_status != item->asset.market_status) {
                item->asset.orders = record->orders;
                if (record->market_status == "active")
                    item->ListToMarket();
                else
                    item->CancelOrder();
            }
            continue;
        }
        DestroyItem(*item);
    }
    if (grid) {
        // Read again after the removals, so a cell whose item was just destroyed counts as not
        // held.
        const std::vector<Item*> items = SpawnedItems();
        for (Cell* cell : grid->cells) {
            if (!cell) continue;
            const bool held = std::any_of(items.begin(), items.end(), [cell](Item* i) { return i->GetCell() == cell; });
            if (!held && !cell->IsEmpty) {
                cell->IsEmpty = true;
                cell->HideLevel();
            }
        }
    }
    std::vector<Asset> fresh;
    for (const Asset& a : minted)
        if (std::find(kept.begin(), kept.end(), CutTokenId(a.token_id)) == kept.end()) fresh.push_back(a);
    // Must be worked out before `loadedAssets` is replaced, or the fresh tokens would count as
    // known. With known levels 1 and 2 the result is 2; a fresh level 3 then sets
    // `last_minted_level`, a fresh level 2 does not.
    const int highestKnown = [this] {
        int level = 0;
        for (const Asset& a : loadedAssets) level = std::max(level, a.metadata.level);
        return level;
    }();
    loadedAssets = minted;
    // The last argument asks for a free cell, so a token that comes back does not depend on the
    // merge cell.
    for (std::size_t i = 0; i < fresh.size(); ++i) SpawnItem(fresh[i], i + 1 == fresh.size(), false, true);
    if (auto* users = Get<UserManager>(); users && users->userData)
        for (const Asset& a : fresh)
            if (a.metadata.level > highestKnown) users->userData->last_minted_level = a.metadata.level;
    if (grid) grid->CheckCellsCount(static_cast<int>(SpawnedItems().size()) + 1);
}

// Hides the airdrop button so no further free mint starts from it while a request runs. Whoever
// calls this relies on a later step, such as Place, Resync or DropStaleAnswer, to undo it.
void GamePanel::PlayLoadingAnimation() {
    SetShown(airdropButton, false);
    SetShown(loading, true);
    if (progress) progress->ShowApproveAnimation();
}

void GamePanel::SaveRefillTime() {
    auto* net = Get<NetTime>();
    if (!net) return;
    std::weak_ptr<int> life = _life;
    net->GetNetTime([this, life](platform::DateTime now) {
        if (life.expired()) return;
        // A refill time still ahead is kept, so further mints do not push it back. The first mint
        // at 10:00 sets 10:00 plus kRefillHours; another one before that moment leaves it
        // unchanged.
        if (now > timeToNextAirdrop) timeToNextAirdrop = now.AddHours(kRefillHours);
        const platform::Clock* clock = GetScene().Services().clock;
        platform::Prefs* prefs = GetScene().Services().prefs;
        if (clock && prefs) {
            prefs->SetString(kNextAirdropTime, timeToNextAirdrop.ToStoredText(*clock));
            prefs->Save();
        }
    });
}

// Settles at the start whether the wait is over. Without a stored time nothing changes. The time
// is put in the member before the network time is asked for, so the countdown has its target as
// soon as the flag is set.
void GamePanel::LoadRefillTime() {
    const platform::Clock* clock = GetScene().Services().clock;
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!clock || !prefs || !prefs->HasKey(kNextAirdropTime)) return;
    auto stored = platform::DateTime::FromStoredText(prefs->GetString(kNextAirdropTime), *clock);
    if (!stored) {
        GetScene().GetLog().Warning("GamePanel: the stored \"NextAirdropTime\" is not a date; it is ignored");
        return;
    }
    timeToNextAirdrop = *stored;
    auto* net = Get<NetTime>();
    if (!net) return;
    std::weak_ptr<int> life = _life;
    net->GetNetTime([this, life](platform::DateTime now) {
        if (life.expired()) return;
        // One second past the stored time refills the count. A difference of exactly zero still
        // counts as waiting and goes to the timer branch.
        if ((now - timeToNextAirdrop).TotalSeconds() > 0) {
            freeItemsLeft = kFreeItems;
            if (platform::Prefs* p = GetScene().Services().prefs) p->SetInt(kAirdropCountLeft, kFreeItems);
            RefreshAirdropLabel();
        } else {
            isTimerActivated = true;
        }
    });
}

// Draws the countdown and leaves the count alone. It needs the flag and a count of zero, so a set
// flag shows nothing while free mints remain.
void GamePanel::Update() {
    if (!timerLabel) return;
    const platform::Clock* clock = GetScene().Services().clock;
    if (isTimerActivated && freeItemsLeft == 0 && clock)
        SetText(timerLabel, NiceTime::HoursMinutes(timeToNextAirdrop - clock->LocalNow()));
    else if (!TextOf(timerLabel).empty())
        SetText(timerLabel, "");
}

// Refills the count on screen and in the preferences, but leaves the refill time and the timer
// flag. The countdown disappears anyway, because Update shows it at a count of zero.
void GamePanel::ResetAirdropCounter() {
    freeItemsLeft = kFreeItems;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kAirdropCountLeft, kFreeItems);
    RefreshAirdropLabel();
}

void GamePanel::DevResetTimer() {
    ResetAirdropCounter();
    SaveRefillTime();
    isTimerActivated = false;
}

// Reached from the mint answer and from the look-up after a lost answer, so it must bear a second
// call for the same token: that one just closes the screens and does not raise the airdrop count
// again.
void GamePanel::OnMint(const Asset& asset) {
    if (IsLoaded(asset)) {
        // Placed already (found by a look at the service after a lost answer): only close up.
        Invoke(mintingDelay, [this] {
            if (progress && progress->IsOpen()) progress->ShowCompleteStep();
        });
        Invoke(mintingDelay, [this] { ShowAirdropButton(); });
        return;
    }
    // Recorded before the picture is fetched, so a repeated answer is recognised meanwhile. Being
    // last in the list also matters: CheckNewItemDiscovered presents `loadedAssets.back()`.
    loadedAssets.push_back(asset);
    if (auto* users = Get<UserManager>(); users && users->userData) {
        users->userData->last_minted_level = asset.metadata.level;
        ++users->userData->total_airdrop_count;
    }
    if (progress) progress->ShowMintStep();
    UpdateMintedCount(asset.minted_count);
    UpdateBurnedCount(asset.burned_count);
    SpawnItem(asset, true);
    GameAnalytics::SendWalletEvent(GetScene(), "game_action", "airdrop");
}

// Passes node ids instead of references, because the items may be destroyed while the routine
// waits.
void GamePanel::Merge(Item& item1, Item& item2) {
    StartRoutine(MergeRoutine(item1.GetNode()->Id(), item2.GetNode()->Id()));
}

// Sends the burn at once and plays the merge alongside it: hide the pair, wait, open the loading
// screen, wait, destroy the pair. The answer can come at any point of this, so the callbacks and
// the routine share just the `answered` flag and the panel's members.
engine::Routine GamePanel::MergeRoutine(engine::NodeId id1, engine::NodeId id2) {
    engine::Scene& scene = GetScene();
    platform::Prefs* prefs = scene.Services().prefs;
    // The first merge ends the hint for good: once this key exists, CheckMergeHint returns early.
    if (prefs && !prefs->HasKey(kMergeTutorialFinished)) {
        prefs->SetInt(kMergeTutorialFinished, 1);
        SetShown(hintFinger, false);
        CancelInvoke(_hint);
        _hint = {};
    }
    auto itemOf = [&scene](engine::NodeId id) -> Item* {
        engine::Node* node = scene.FindNode(id);
        return node && !node->IsBeingDestroyed() ? node->GetComponent<Item>() : nullptr;
    };
    Item* item1 = itemOf(id1);
    Item* item2 = itemOf(id2);
    // Nothing has been sent or hidden yet, so a missing item simply ends the merge here.
    if (!item1 || !item2) co_return;
    // These members describe the latest merge. The callback for a refused burn takes its own
    // copies, since another merge may overwrite them before it runs.
    firstBurnedTokenId = item1->asset.token_id;
    secondBurnedTokenId = item2->asset.token_id;
    // Shared ownership, because the answer may come after the routine has finished and its locals
    // are gone.
    auto answered = std::make_shared<bool>(false);
    if (auto* client = Get<BLOCKCHAIN>()) {
        std::weak_ptr<int> life = _life;
        const int board = _board;
        // Raised before the request so that an immediate answer finds it counted. It goes down on
        // the answer or on giving up, not on a failure that is followed by another try.
        ++_burnsInFlight;
        client->BurnNFTs(
            PlayerToken(), ProjectId(), firstBurnedTokenId, secondBurnedTokenId,
            [this, life, answered, board](const BurnResponse& answer) {
                if (life.expired()) return;
                --_burnsInFlight;
                *answered = true;
                if (SameBoard(board))
                    OnBurn(answer);
                else
                    DropStaleAnswer("burn");
            },
            [this, life] {
                // The client issues the burn again itself; it stays one request.
                if (life.expired()) return;
                ++_burnFailures;
                GetScene().GetLog().Warning("GamePanel: the burn failed; the service client issues it again");
            },
            BLOCKCHAIN::WriteChecks{
                {},  // a burn issued again is refused when the first one was done
                [this, life, answered, board, first = firstBurnedTokenId,
                 second = secondBurnedTokenId](const ServiceFailure& failure) {
                    if (life.expired()) return;
                    --_burnsInFlight;
                    *answered = true;
                    if (!SameBoard(board)) return DropStaleAnswer("burn");
                    // Refused (or never answered): the service knows whether the pair is gone.
                    // Burned, the merge counts as done; else the two tokens come back.
                    Resync([this, failure, first, second](const std::vector<Asset>& minted) {
                        // One of the two ids in the list is enough to show the error. With neither
                        // listed the burn did happen, and Rebuild has already placed the merged
                        // token if the service lists it.
                        const bool pairLeft = std::any_of(minted.begin(), minted.end(), [&](const Asset& a) {
                            return a.token_id == first || a.token_id == second;
                        });
                        if (!pairLeft) return;
                        if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
                    });
                }});
    }
    Cell* cell = item1->GetCell();
    engine::NodeId effect = 0;
    if (cell) {
        cell->HideLevel();
        // Place reads this when the merged token arrives. A mint, a reread or a project switch
        // clears it, and the token then takes a free cell.
        _spawnCell = cell->GetNode()->Id();
        if (mergeEffectTemplate) effect = mergeEffectTemplate(*cell).Id();
    }
    // Hidden, not destroyed, while the animation plays. Rebuild tells such items by ActiveSelf and
    // spawns their tokens afresh if the service still lists them.
    item1->GetNode()->SetActive(false);
    item2->GetNode()->SetActive(false);
    PlayNftSound(*this, static_cast<int>(Sounds::MinionMerge));

    co_await engine::WaitForSeconds(kMergeEffectSeconds);
    // An id of 0 means no effect was made, and the look-up covers one that has gone during the
    // wait.
    if (engine::Node* e = effect ? scene.FindNode(effect) : nullptr) scene.Destroy(*e);
    PlayLoadingAnimation();
    if (*answered) {
        // The merged token came before the progress screen opened: nothing else will close it.
        Invoke(mintingDelay, [this] {
            if (progress && progress->IsOpen()) progress->ShowCompleteStep();
        });
        Invoke(mintingDelay, [this] { ShowAirdropButton(); });
    }

    co_await engine::WaitForSeconds(kMergeDestroySeconds);
    // Looked up again, because Rebuild or RemoveAllItems may have destroyed the pair during the
    // waits.
    if (Item* a = itemOf(id1)) DestroyItem(*a);
    if (Item* b = itemOf(id2)) DestroyItem(*b);
}

// Swaps the records: the burned pair goes and the merged token is added last, where
// CheckNewItemDiscovered looks for it. The two old items are not touched here; MergeRoutine
// removes them on its own schedule.
void GamePanel::OnBurn(const BurnResponse& answer) {
    // The record's id is cut but the answer's ids are compared as they come, so they must already
    // be in the 12-character form. A longer id in the answer would match nothing and leave the
    // burned record in the list.
    std::erase_if(loadedAssets, [&answer](const Asset& a) {
        const std::string cut = CutTokenId(a.token_id);
        return std::find(answer.burned_token_ids.begin(), answer.burned_token_ids.end(), cut) !=
               answer.burned_token_ids.end();
    });
    loadedAssets.push_back(answer.new_token_data);
    if (auto* users = Get<UserManager>(); users && users->userData)
        users->userData->last_minted_level = answer.new_token_data.metadata.level;
    if (progress) progress->ShowMintStep();
    SpawnItem(answer.new_token_data, true);
    UpdateBurnedCount(answer.new_token_data.burned_count);
    GameAnalytics::SendWalletEvent(GetScene(), "game_action", "merge");
}

// The id leaves the list before the node is destroyed, so later counts do not meet it. Callers
// must not use `item` afterwards.
void GamePanel::DestroyItem(Item& item) {
    const engine::NodeId id = item.GetNode()->Id();
    std::erase(_spawnedItems, id);
    GetScene().Destroy(*item.GetNode());
}

void GamePanel::UpdateTotalSupply(int n) { SetText(totalSupplyLabel, "Total Supply: " + std::to_string(n)); }

// The label shows what is left, not what was minted, and `oldMintedCount` holds that remainder as
// the start of the next number animation. With a supply of 1000, 40 minted shows 960; at 41 the
// label runs from 960 to 959.
void GamePanel::UpdateMintedCount(int m) {
    const int left = TotalSupply() - m;
    if (supplyLeftLabel) LerpNumbers::lerpTextLabel("Supply Left: ", *supplyLeftLabel, oldMintedCount, left);
    if (auto* users = Get<UserManager>()) users->UpdateMintedCount(m);
    oldMintedCount = left;
}

// Here the value kept for the next animation is the count itself, not a remainder as in
// UpdateMintedCount.
void GamePanel::UpdateBurnedCount(int b) {
    if (burnedLabel) LerpNumbers::lerpTextLabel("Total Burned: ", *burnedLabel, oldBurnedCount, b);
    if (auto* users = Get<UserManager>()) users->UpdateBurnedCount(b);
    oldBurnedCount = b;
}

void GamePanel::UpdateProjectIcon(const Project& p) {
    // The project's own fallback first, so an icon of the previous project still on its way is
    // not shown, and a project without a picture never keeps the previous one's.
    SetSprite(projectIcon, "project_icon_" + std::to_string(p.project_no));
    ShowPictureOf(*this, projectIcon, p.project_icon_url);
}

void GamePanel::ShowAirdropButton() {
    SetShown(loading, false);
    SetShown(airdropButton, true);
}

// Compares the latest level with the highest so far and raises the latter, so the same level is
// presented once. Last 3 against highest 2 stores 3 and opens the panel; last 1 against highest 0
// stores 1 and opens nothing, as level 1 is no discovery.
void GamePanel::CheckNewItemDiscovered() {
    auto* users = Get<UserManager>();
    if (!users || !users->userData) return;
    UserData& data = *users->userData;
    if (data.last_minted_level > data.highest_minted_level) {
        data.highest_minted_level = data.last_minted_level;
        if (data.highest_minted_level > 1 && !loadedAssets.empty()) ShowNewItemDiscovered(loadedAssets.back());
    }
}

void GamePanel::ShowNewItemDiscovered(const Asset& asset) {
    auto* users = Get<UserManager>();
    const int minted = users && users->project ? users->project->minted_count : 0;
    if (newLevel) newLevel->Show(asset, TotalSupply(), minted);
    PlayNftSound(*this, static_cast<int>(Sounds::NewMinionDiscovered));
}

// Adds up in hundredths of a dollar: level 1 counts 2, a higher level 2.1 times its number. Levels
// 1 and 3 give 2 + 6.3 = 8.3, so `usd` is 0.083. The text is rewritten after each counted token,
// and the last one holds the full sum.
void GamePanel::EstimatedBalance(const std::vector<Asset>& assets) {
    float sum = 0;
    auto* prices = Get<ETHtoUSD>();
    for (const Asset& a : assets) {
        if (a.status != "MINTED" && a.status != "active") continue;
        const int level = a.metadata.level;
        sum += level == 1 ? 2.0f : static_cast<float>(level) * 2.1f;
        const float usd = sum / 100.f;
        const std::string eth = prices ? prices->NiceShortFormatETH(usd) : std::string();
        SetText(estimatedBalance, "<color=#3CCC2F>" + eth + "</color>($" + FormatOptionalDecimals(usd, 2) + ")");
    }
}

std::string GamePanel::GetEstimatedBalance() const { return TextOf(estimatedBalance); }

// Rereads the collection and spawns the unknown tokens as bought, which gives them the badge and
// sets `newItemBought`.
void GamePanel::SpawnPurchasedItems() {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!users || !users->userData || !client) return;
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfAssets(Collection(), users->userData->address, [this, life, board](const std::vector<Asset>& answer) {
        if (life.expired() || !SameBoard(board)) return;
        std::vector<Asset> fresh;
        std::vector<Asset> minted;
        for (const Asset& a : answer) {
            if (a.status != "MINTED") continue;
            minted.push_back(a);
            const bool known = std::any_of(loadedAssets.begin(), loadedAssets.end(),
                                           [&a](const Asset& l) { return l.token_id == a.token_id; });
            if (!known) fresh.push_back(a);
        }
        for (std::size_t i = 0; i < fresh.size(); ++i) SpawnItem(fresh[i], i + 1 == fresh.size(), true, true);
        // Replaced after the loop, since `fresh` was worked out against the earlier records.
        loadedAssets = minted;
    });
}

// Differs from SpawnPurchasedItems in three ways: ids are compared in cut form, fresh records are
// appended instead of replacing the list, and the items get no badge.
void GamePanel::SpawnItemsAfterNewMinionDiscovered() {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!users || !users->userData || !client) return;
    SetShown(loading, true);
    std::weak_ptr<int> life = _life;
    const int board = _board;
    client->GetListOfAssets(Collection(), users->userData->address, [this, life, board](const std::vector<Asset>& answer) {
        if (life.expired()) return;
        if (!SameBoard(board)) {
            // The loading sign was shown before the request, so it has to go even when the answer
            // is dropped.
            SetShown(loading, false);
            return;
        }
        std::vector<Asset> fresh;
        for (const Asset& a : answer) {
            if (a.status != "MINTED") continue;
            const std::string cut = CutTokenId(a.token_id);
            const bool known = std::any_of(loadedAssets.begin(), loadedAssets.end(),
                                           [&cut](const Asset& l) { return CutTokenId(l.token_id) == cut; });
            if (!known) fresh.push_back(a);
        }
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            SpawnItem(fresh[i], i + 1 == fresh.size(), false, true);
            loadedAssets.push_back(fresh[i]);
        }
        SetShown(loading, false);
    });
}

// RemoveAllItems must come first: it raises the board number that LoadTokens then captures. The
// other way round, the new project's own token list would be dropped as stale. The address comes
// from the argument, so this does not depend on UserManager already holding the project.
void GamePanel::SwitchProject(const Project& project) {
    RemoveAllItems();
    UpdateProjectIcon(project);
    LoadTokens(project.collection_address.empty() ? fallbackCollectionAddress : project.collection_address);
    justSwitchedProject = true;
}

void GamePanel::RemoveAllItems() {
    // Answers still on their way for the old board (token lists, pictures, mints, burns) no
    // longer place anything.
    ++_board;
    for (Item* item : SpawnedItems()) GetScene().Destroy(*item->GetNode());
    // Cleared in one go, which is why the loop above destroys nodes directly instead of using
    // DestroyItem. `_burnsInFlight` is left alone, as burns still on their way lower it when they
    // end, whatever the board.
    _spawnedItems.clear();
    loadedAssets.clear();
    _spawnCell = 0;
    _itemsToMerge = {};
    CancelInvoke(_hint);
    _hint = {};
    SetShown(hintFinger, false);
    if (grid) {
        grid->ClearAllCells();
        grid->CheckCellsCount(0);
    }
}

void GamePanel::DropStaleAnswer(const char* what) {
    ++_staleAnswers;
    GetScene().GetLog().Info(std::string("GamePanel: a ") + what +
                             " answer of an earlier project came after the switch; its token stays in that project");
    // The progress screen it opened still closes, and the free-mint button comes back.
    Invoke(mintingDelay, [this] {
        if (progress && progress->IsOpen()) progress->ShowCompleteStep();
    });
    Invoke(mintingDelay, [this] { ShowAirdropButton(); });
}

// A flag set while the panel was away causes one recount and is then cleared. With both set, the
// grid is told the same number twice. Without a grid the flags stay set for a later call.
void GamePanel::Show() {
    SetShown(panel, true);
    if (justSwitchedProject && grid) {
        justSwitchedProject = false;
        grid->CheckCellsCount(static_cast<int>(SpawnedItems().size()) + 1);
    }
    if (newItemBought && grid) {
        newItemBought = false;
        grid->CheckCellsCount(static_cast<int>(SpawnedItems().size()) + 1);
    }
}

void GamePanel::Hide() { SetShown(panel, false); }

// Starts the hint when exactly two items are on the board and the player has not merged yet. Place
// calls this after each placement, so the second item is what triggers it.
void GamePanel::CheckMergeHint() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (prefs && prefs->HasKey(kMergeTutorialFinished)) return;
    const std::vector<Item*> items = SpawnedItems();
    if (items.size() != 2 || !hintFinger) return;
    _itemsToMerge = {items[0]->GetNode()->Id(), items[1]->GetNode()->Id()};
    SetShown(hintFinger, true);
    // Stops an earlier repetition first, so two hints never move the same finger.
    CancelInvoke(_hint);
    _hint = InvokeRepeating(0, kHintPeriod, [this] {
        engine::Node* first = GetScene().FindNode(_itemsToMerge[0]);
        engine::Node* second = GetScene().FindNode(_itemsToMerge[1]);
        // The repetition ends itself once either item is gone, as the ids may outlive the nodes.
        if (!first || !second || first->IsBeingDestroyed() || second->IsBeingDestroyed()) {
            SetShown(hintFinger, false);
            CancelInvoke(_hint);
            _hint = {};
            return;
        }
        // Each round puts the finger back on the second item and moves it to the first within one
        // second.
        hintFinger->SetWorldPosition(second->WorldPosition());
        GetScene().Tweens().Move(*hintFinger, first->WorldPosition(), 1).SetOwner(*this);
    });
}

void NewNFTUnlocked::Awake() {
    OnClick(closeButton, [this] { Close(); });
}

// Follows the panel's visibility; `_shown` counts openings and is not a state.
bool NewNFTUnlocked::IsOpen() const { return IsShown(panel); }

// Runs in two stages: the picture and the pulsing circles at once, then after one second the
// number and the controls. The supply text starts at the total and runs down to what is left: with
// 1000 in total and 40 minted, from 1000 to 960.
void NewNFTUnlocked::Show(const Asset& asset, int totalSupply, int mintedCount) {
    ++_shown;
    SetShown(panel, true);
    engine::TweenRunner& tweens = GetScene().Tweens();
    SetText(levelLabel, "Level " + std::to_string(asset.metadata.level));
    // Sprite names count from 0, so level 3 uses "minion_2", and a level of 0 or below uses
    // "minion_0". It is set before the picture from the address is requested, so there is
    // something to show meanwhile.
    SetSprite(picture, "minion_" + std::to_string(asset.metadata.level > 0 ? asset.metadata.level - 1 : 0));
    ShowPictureOf(*this, picture, PictureUrl(asset));
    if (picture) picture->SetTrigger("Start");
    // Scaled to nothing here and grown in the delayed part below, so the close button appears
    // after the first second.
    for (engine::Node* n : {closeButton, title, levelLabel})
        if (n) n->localScale = {0, 0};
    SetText(supplyLabel, "LEFT: " + std::to_string(totalSupply));
    // One pulse of 0.5 + 0.5 s, which ends about when the controls begin to grow.
    for (engine::Node* circle : circles) {
        if (!circle) continue;
        engine::TweenHandle seq = tweens.Sequence().SetOwner(*this);
        seq.Append(tweens.Scale(*circle, 1.1f, 0.5)).Append(tweens.Scale(*circle, 1.f, 0.5));
    }
    // The two numbers are captured by value. `asset` is a reference that may be gone after a
    // second, so it must not be used in here.
    Invoke(1, [this, totalSupply, mintedCount] {
        engine::TweenRunner& t = GetScene().Tweens();
        if (supplyLabel) LerpNumbers::lerpTextLabel("", *supplyLabel, totalSupply, totalSupply - mintedCount);
        for (engine::Node* n : {closeButton, title, levelLabel}) {
            if (!n) continue;
            engine::TweenHandle seq = t.Sequence().SetOwner(*this);
            seq.Append(t.Scale(*n, 1.25f, 0.5)).Append(t.Scale(*n, 1.f, 0.5));
        }
    });
}

void NewNFTUnlocked::Close() {
    PlayNftSound(*this, static_cast<int>(Sounds::GotNewMinion));
    SetShown(panel, false);
}

}  // namespace Vantor
