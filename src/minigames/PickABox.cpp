/*
 * Runs a pick-a-box round from the gift that opens it to the payout. A gift placed in a free cell
 * opens the panel when tapped; the round then deals shuffled amounts to the boxes, and the first
 * pick fixes the amount and records it as owed. Closing pays what is owed, while a requested video
 * first raises it to triple. The spawner's timer stands still while a gift is due or on the board,
 * and tapping the gift restarts it. Saves keep both a gift on the board and one whose round is
 * open but unpicked.
 */
#include "minigames/PickABox.hpp"

#include "ads/AdsManager.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/OwedReward.hpp"
#include "engine/Scene.hpp"
#include "persistence/KeptBoxes.hpp"
#include "ui/Utilities.hpp"

namespace PickABoxMinigame {

namespace {

// Panel nodes may be left unset, so both helpers skip null.
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

}  // namespace

// The cast matches only an exact double: an int or an empty value gives a null pointer, and the
// box then holds 0 coins.
void Box::SetReward(std::any reward) {
    const double* coins = std::any_cast<double>(&reward);
    coinsReward = coins ? *coins : 0;
    if (rewardGameObject) SetText(rewardGameObject->Child("Amount"), Utilities::NiceCurrencyFormat(coinsReward, 2));
}

// Undoes what the last round left behind: the pick shrank the closed box to 0, grew the reward and
// switched off the button and animator.
void Box::OnGameStart() {
    if (rewardGameObject) rewardGameObject->localScale = {0, 0};
    engine::Node* node = GetBoxGO();
    node->localScale = {1, 1};
    if (node->button) node->button->interactable = true;
    Invoke(kStartDelay, [this] {
        if (engine::Node* n = GetBoxGO(); n && n->animator) {
            n->animator->enabled = true;
            n->SetTrigger("Start");
        }
    });
}

void Box::OnPick() {
    if (game) game->Pick(*this);
}

void CoinsReward::Start() {
    if (auto* ads = Get<Ads::AdsManager>())
        ads->RegisterRewardHandler(Ads::VideoType::PickABoxMinigame, [this] { OnVideoWatched(); });
}

// Amounts rise by 10 seconds of production from 40, dealt in random order. With four boxes and 10
// coins a second, they hold 400, 500, 600 and 700. Only the copy is shuffled, so the caller's list
// keeps its order.
void CoinsReward::SetRewardsToBoxes(std::vector<IBox*>& boxes) {
    boxesLst = boxes;
    std::vector<IBox*> shuffled = boxes;
    GetScene().GetRandom().Shuffle(shuffled);
    auto* gm = Get<GameManager>();
    const double coinsSec = gm ? gm->CoinsSec : 0;
    int seconds = kFirstSeconds;
    for (IBox* box : shuffled) {
        box->SetReward(std::any(coinsSec * seconds));
        seconds += kStepSeconds;
    }
}

// Must run after SetRewardsToBoxes, which fills the box list whose sprites are reset here.
void CoinsReward::NullifySettings() {
    _picked = _offered = _tripled = _watchRequested = false;
    currReward = 0;
    if (_owed) _owed->Pay();  // a game left open unpaid: what was picked is still the player's
    Show(_watchAdText, false);
    for (IBox* box : boxesLst)
        if (engine::Node* reward = box->GetRewardGO(); reward && reward->image) reward->image->sprite = defaultCoinsSpr;
    Show(rewardAmountText, false);
    Show(_watchBtnGo, false);
    Show(_closeBtnGo, false);
    Show(rewardCoinGO, false);
}

void CoinsReward::GiveRewardToUser(IBox& picked) {
    if (_picked) return;
    _picked = true;
    engine::Scene& scene = GetScene();
    const double* amount = nullptr;
    std::any value = picked.GetRewardValue();
    // The pointer looks into the local value, so that copy has to outlive the read below.
    amount = std::any_cast<double>(&value);
    currReward = amount ? *amount : 0;
    // The picked box's coins are the player's from the pick on.
    if (currReward > 0) OwedReward::Of(*this, _owed).Owe(currReward);
    if (engine::Node* reward = picked.GetRewardGO(); reward && reward->image) reward->image->sprite = glowCoinsSpr;
    for (IBox* box : boxesLst) {
        engine::Node* node = box->GetBoxGO();
        if (node->animator) node->animator->enabled = false;
        if (node->button) node->button->interactable = false;
        // The closed box shrinks away in 0.5 s while the reward grows for 1 s, to 0.6 if picked
        // and 0.45 otherwise.
        scene.Tweens().Scale(*node, 0.f, kShrinkSeconds).SetOwner(*this);
        if (engine::Node* reward = box->GetRewardGO()) {
            scene.Tweens().Scale(*reward, box == &picked ? kPickedScale : kOtherScale, kOpenSeconds).SetOwner(*this);
        }
    }
    hooks::PlaySound(scene, Sounds::AchievementGetReward);
    Invoke(kOfferDelay, [this] {
        // Until this delayed step runs, both the watch and close buttons are ignored.
        _offered = true;
        Show(_watchAdText, true);
        SetText(_watchAdText, kTripleQuestion);
        Show(rewardAmountText, true);
        SetText(rewardAmountText, Utilities::NiceCurrencyFormat(currReward, 2));
        Show(_watchBtnGo, true);
        Show(_closeBtnGo, true);
        Show(rewardCoinGO, true);
    });
}

void CoinsReward::OnClick_Watch() {
    if (!_offered || _tripled) return;
    // Set before the video is shown, since the reward handler ignores a video that was not
    // requested here.
    _watchRequested = true;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::PickABoxMinigame);
}

// Only the video this offer asked for triples it, and only once.
void CoinsReward::OnVideoWatched() {
    if (!_watchRequested || _tripled || !_offered) return;
    _watchRequested = false;
    _tripled = true;
    Show(_watchBtnGo, false);
    SetText(_watchAdText, kTripled);
    // The extra is owed on its own: a trip to the background before the video credited the
    // picked amount already, and the close pays only what the triple adds.
    if (currReward > 0) OwedReward::Of(*this, _owed).Owe(2 * currReward);
    // Raised only after the extra is owed, as that is worked out from the single amount: a pick of
    // 400 owes 800 more and then shows 1200.
    currReward *= 3;
    SetText(rewardAmountText, Utilities::NiceCurrencyFormat(currReward, 2));
    for (IBox* box : boxesLst)
        if (engine::Node* reward = box->GetRewardGO())
            GetScene().Tweens().Scale(*reward, 0.f, kTripleShrinkSeconds).SetOwner(*this);
}

// Clearing the offer makes a second tap do nothing and a late video pay nothing. When the owed
// amount was already credited, the panel closes without the coin effect.
void CoinsReward::OnClick_Close() {
    if (!_offered) return;
    _offered = false;
    _watchRequested = false;
    const double owed = _owed ? _owed->Take().coins : 0;
    if (owed > 0) hooks::PlayCoinRewardEffect(GetScene(), owed);
    Show(panel, false);
}

double CoinsReward::Owed() const { return _owed ? _owed->Total().coins : 0; }

// An unpicked gift is the second of the open boxes a save keeps.
void Game::Awake() {
    engine::Scene& scene = GetScene();
    // Looks the game up on each call, so the callback does not depend on this component still
    // existing.
    KeptBoxes::Of(scene).KeepOpened(200, "pick_a_box", [&scene]() -> std::optional<int> {
        if (auto* game = scene.Get<Game>()) return game->UnpickedGift();
        return std::nullopt;
    });
}

void Game::Open() {
    if (!panel || IsOpen()) return;
    hooks::PlaySound(GetScene(), Sounds::OpenGiftPanel);  // a reward panel opens
    panel->SetActive(true);
    panel->SetAsLastSibling();
    StartGame();
}

void Game::OpenFromGift(int cell) {
    if (IsOpen()) return;
    Open();
    // Set after Open, because starting a round resets the cell to -1.
    _giftCell = cell;
}

// Cell 0 counts as a real cell; a negative one means no gift opened this round.
std::optional<int> Game::UnpickedGift() const {
    if (_giftCell < 0 || _picked || !IsOpen()) return std::nullopt;
    return _giftCell;
}

bool Game::IsOpen() const { return panel && panel->ActiveInHierarchy(); }

void Game::StartGame() {
    _picked = false;
    _giftCell = -1;
    if (reward) {
        reward->SetRewardsToBoxes(boxesLst);
        reward->NullifySettings();
    }
    for (IBox* box : boxesLst) box->OnGameStart();
    _canPick = true;
}

// The flag drops before the reward is given, so one round accepts one pick.
void Game::Pick(IBox& box) {
    if (!_canPick || !IsOpen()) return;
    _canPick = false;
    _picked = true;
    if (reward) reward->GiveRewardToUser(box);
    hooks::PlaySound(GetScene(), Sounds::BoxOpen);
}

void GiftBox::OnClick_Open() {
    engine::Scene& scene = GetScene();
    Cell* cell = GetNode()->GetComponentInParent<Cell>();
    if (auto* game = Get<Game>()) game->OpenFromGift(cell ? cell->CellIndex : -1);
    // The cell is freed before the clicker is asked to look for a free one.
    if (cell) cell->IsEmpty = true;
    if (auto* clicker = Get<Clicker>()) clicker->StartTimerIfFreeCellAvailable();
    if (auto* spawner = Get<GiftBoxSpawner>()) spawner->OnBoxOpened();
    hooks::PlaySound(scene, Sounds::BoxOpen);
    scene.Destroy(*GetNode());
}

void GiftBoxSpawner::Awake() {
    engine::Scene& scene = GetScene();
    KeptBoxes::Of(scene).Keep("pick_a_box", [&scene](Cell& cell) {
        auto* spawner = scene.Get<GiftBoxSpawner>();
        // False reports that nothing handled the saved gift; the duplicate case below returns true
        // although it places nothing.
        if (!spawner) return false;
        if (spawner->BoxOnBoard()) {
            // One gift at a time: a second (one dropped while the first one's game was open)
            // is the next one the timer brings.
            scene.GetLog().Info("Saved game: one pick-a-box gift is on the board already");
            return true;
        }
        spawner->RestoreBox(cell);
        return true;
    });
}

void GiftBoxSpawner::Update() {
    if (waiting) return;
    currTimer += static_cast<float>(GetTime().deltaTime);
    if (currTimer < interval) return;
    waiting = true;
    SpawnBox();
}

GiftBox* GiftBoxSpawner::BoxOnBoard() const {
    auto* map = Get<Map>();
    if (!map) return nullptr;
    for (Cell* cell : map->Cells)
        for (const auto& child : cell->GetNode()->Children())
            if (!child->IsBeingDestroyed())
                if (auto* box = child->GetComponent<GiftBox>()) return box;
    return nullptr;
}

void GiftBoxSpawner::SpawnBox() {
    // Drops a pending retry so that calls never leave two running.
    CancelInvoke(_retry);
    if (BoxOnBoard()) return;
    engine::Scene& scene = GetScene();
    auto* map = Get<Map>();
    auto* gm = Get<GameManager>();
    // Without production every box would hold 0 coins, so this case waits and retries just like a
    // full board.
    Cell* cell = map && gm && gm->CoinsSec > 0 ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) {
        _retry = Invoke(kRetrySeconds, [this] { SpawnBox(); });
        return;
    }
    PlaceBox(*cell);
    hooks::PlaySound(scene, Sounds::DropEventBox);
}

GiftBox& GiftBoxSpawner::RestoreBox(Cell& cell) {
    CancelInvoke(_retry);
    return PlaceBox(cell);
}

GiftBox& GiftBoxSpawner::PlaceBox(Cell& cell) {
    // A restored gift arrives without the timer having run out, so the timer is stopped here for
    // both paths.
    waiting = true;
    cell.IsEmpty = false;
    engine::Node& node = cell.GetNode()->AddChild("PickABoxGift");
    node.sizeDelta = {400, 400};
    node.AddImage(boxSprite);
    auto& box = GetScene().Add<GiftBox>(&node);
    // The reference stays valid because button and gift component share one node.
    node.AddButton().AddListener([&box] { box.OnClick_Open(); });
    cell.TakeItem(node);
    const float scale = MapSettings::GetCrateScale(0);
    node.localScale = {scale, scale};
    return box;
}

void GiftBoxSpawner::OnBoxOpened() {
    CancelInvoke(_retry);
    waiting = false;
    // The next gift takes a full interval from this tap, 300 game seconds by default.
    currTimer = 0;
}

}  // namespace PickABoxMinigame
