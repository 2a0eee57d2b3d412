/*
 * Runs a knife-throwing fight against a numbered series of enemies and the board box that opens
 * it. A discovery at certain levels makes the spawner put a box in a free cell, or retry later;
 * tapping the box frees its cell and starts a fight. Each tap there throws one knife from both
 * sides, and after a short flight the damage is settled until one side falls. A win pays coins and
 * moves the stored enemy number on, while a loss keeps the number and offers the same coins,
 * multiplied, for a video. The save learns of undecided fights and owed boxes through KeptBoxes
 * callbacks.
 */
#include "minigames/ThrowingKnifes.hpp"

#include <algorithm>

#include "ads/AdsManager.hpp"
#include "ads/ArrowCollect.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/KeptBoxes.hpp"
#include "persistence/SavedBoard.hpp"
#include "platform/Localisation.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace {

// Screen nodes are optional: this helper and the two below skip a null node or a missing
// component, so a fight still runs when part of the panel is not set up.
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

void SetSprite(engine::Node* node, const std::string& sprite) {
    if (node && node->image) node->image->sprite = sprite;
}

std::string MinionSprite(int level) { return "minion_" + std::to_string(level); }
std::string DeadMinionSprite(int level) { return "minion_dead_" + std::to_string(level); }

// Health may drop below zero inside the fight, but the label stops at 0: -5 of 15 reads "0/15".
std::string HealthText(int current, int full) {
    return std::to_string(std::max(0, current)) + "/" + std::to_string(full);
}

}  // namespace

// Damage grows by 10 for each full hundred of health. Below 1000 one step is added, so weak
// fighters still hit: 45 gives 10 and 250 gives 30. From 1000 on the extra step is dropped, so 999
// and 1000 both give 100, and 1100 gives 110.
int ThrowingKnifesManager::CalcDmg(int health) {
    const int hundreds = std::max(0, health) / 100;
    return hundreds < 10 ? 10 * (hundreds + 1) : 10 * hundreds;
}

// Enemies run through the minion levels from the highest down and then start over. With 40 levels,
// enemy 0 would get index 39, enemy 39 index 0 and enemy 40 index 39 again.
int ThrowingKnifesManager::EnemyIndex(int enemy) {
    const int count = MinionsManager::kLevelCount;
    return count - 1 - std::max(0, enemy) % count;
}

// The reward follows the price of the upgrade at kBetterBoxesPosition, times the enemy's number
// counted from 1. It reads currentEnemy, so it must be asked before that moves on. Without the
// upgrade entry the price, and so the reward, is 0.
double ThrowingKnifesManager::Reward() const {
    double price = 0;
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    if (Upgrades::UpgradeBase* weapons = upgrades ? upgrades->At(Upgrades::kBetterBoxesPosition) : nullptr) {
        if (weapons->UIItem && weapons->UIItem->upgrade) {
            price = weapons->UIItem->GetCurrentUpgradeCost();
        } else {
            // With no upgrade item in the UI to ask, the price is built from the base: a base of
            // 100, a multiplier of 2 and level 3 give 800.
            price = weapons->BasePrice;
            for (int i = 0; i < weapons->CurrentLevel; ++i) price *= weapons->PriceMultiplier;
        }
    }
    return price / kRewardDivisor * (currentEnemy + 1);
}

bool ThrowingKnifesManager::IsOpen() const { return panel && panel->ActiveInHierarchy(); }

// The fight of a knives box is the first of the open boxes a save keeps.
void ThrowingKnifesManager::Awake() {
    engine::Scene& scene = GetScene();
    // The callback looks the manager up when it is called instead of holding on to this one, and
    // reports no fight if there is none.
    KeptBoxes::Of(scene).KeepOpened(100, "knives_box", [&scene]() -> std::optional<int> {
        if (auto* fight = scene.Get<ThrowingKnifesManager>()) return fight->UndecidedBoxFight();
        return std::nullopt;
    });
}

void ThrowingKnifesManager::Start() {
    if (auto* ads = Get<Ads::AdsManager>())
        ads->RegisterRewardHandler(Ads::VideoType::KnifesMinigame, [this] { OnVideoWatched(); });
    currentEnemy = StoredEnemy();  // shown before the first fight of this run opens
}

// The stored number is clamped to 0..kMaxEnemy, so a value outside that range cannot reach the
// health and picture formulas. Without prefs the series starts at enemy 0.
int ThrowingKnifesManager::StoredEnemy() const {
    platform::Prefs* prefs = GetScene().Services().prefs;
    return std::clamp(prefs ? prefs->GetInt(kCurrentEnemyKey, 0) : 0, 0, kMaxEnemy);
}

// Stops what a fight has left running, both before a new one opens and when the panel closes. The
// pending throw must go, or it would deal its damage to the next fight. Dropping the video request
// means that a video finishing later pays nothing.
void ThrowingKnifesManager::CancelFight() {
    CancelInvoke(_throw);
    CancelInvoke(_videoCall);
    _videoRequested = false;
    engine::Scene& scene = GetScene();
    for (engine::Node* node : {playerTransform, enemyTransform, looseCoolBtn, tapsCounterText})
        if (node) scene.Tweens().KillTarget(node->Id());
    if (arrowCollect) arrowCollect->Stop();
}

void ThrowingKnifesManager::OpenPanelFromBox(int cell) {
    OpenPanel();
    // Set after OpenPanel, which resets the cell to -1 for fights that did not come from a box.
    _boxCell = cell;
}

// Names the box's cell only while its fight is open, undecided and has knives left. Once a win or
// loss is set the box counts as used up, so a save does not bring it back.
std::optional<int> ThrowingKnifesManager::UndecidedBoxFight() const {
    if (_boxCell < 0 || !IsOpen() || _won || _lost || tapsCounter <= 0) return std::nullopt;
    return _boxCell;
}

// Starts a fresh fight. Leftovers of the last one are cancelled first, then the fighters, health
// and knife count are set before the screen is drawn from them. The enemy number is read again
// from prefs, where Win stores it.
void ThrowingKnifesManager::OpenPanel() {
    engine::Scene& scene = GetScene();
    CancelFight();
    _boxCell = -1;
    _won = _lost = false;
    Show(panel, true);
    if (panel) panel->SetAsLastSibling();
    Show(fightImg, true);
    currentEnemy = StoredEnemy();
    const int E = currentEnemy;
    auto* minions = Get<MinionsManager>();
    playerLevel = minions ? minions->LastUnlockedMinion : 0;
    const int L = playerLevel;
    const int enemyIndex = EnemyIndex(E);

    SetSprite(enemyImage, MinionSprite(enemyIndex));
    SetSprite(playerImage, MinionSprite(L));

    // Level 4 gives 10 * 4 + 5 = 45 health, and the stronger minion adds a fifth in whole numbers:
    // 45 + 9 = 54. Enemy 4 has 50.
    playerHealth = 10 * L + 5;
    if (hooks::StrongerMinionActive(scene)) playerHealth += playerHealth / 5;
    enemyHealth = 10 * E + 10;
    currentPlayerHealth = playerHealth;
    currentEnemyHealth = enemyHealth;
    // Damage comes from full health, not from what is left, so it stays the same through the whole
    // fight.
    playerDmg = CalcDmg(playerHealth);
    enemyDmg = CalcDmg(enemyHealth);

    if (playerTransform) {
        playerTransform->anchoredPosition = {-400, 45};
        // The slide moves x while the looping wiggle below moves y, so both can run on the same
        // node at once.
        scene.Tweens().AnchoredMoveX(*playerTransform, -130, kSlideSeconds).SetOwner(*this);
        auto wiggle = scene.Tweens().Sequence();
        wiggle.Append(scene.Tweens().AnchoredMoveY(*playerTransform, 50, 1));
        wiggle.AppendInterval(1);
        wiggle.Append(scene.Tweens().AnchoredMoveY(*playerTransform, 40, 1));
        wiggle.AppendInterval(1);
        // This sequence loops without end. It carries the node's id as its target so that
        // CancelFight can kill it; otherwise each new fight would add another wiggle to the same
        // node.
        wiggle.SetLoops(-1).SetOwner(*this).SetTarget(playerTransform->Id());
    }
    if (enemyTransform) {
        enemyTransform->anchoredPosition = {400, 195};
        scene.Tweens().AnchoredMoveX(*enemyTransform, 130, kSlideSeconds).SetOwner(*this);
        auto wiggle = scene.Tweens().Sequence();
        wiggle.Append(scene.Tweens().AnchoredMoveY(*enemyTransform, 190, 1));
        wiggle.AppendInterval(1);
        wiggle.Append(scene.Tweens().AnchoredMoveY(*enemyTransform, 200, 1));
        wiggle.AppendInterval(1);
        wiggle.SetLoops(-1).SetOwner(*this).SetTarget(enemyTransform->Id());
    }

    // Must come before ResetScreen, which writes this number on the counter.
    tapsCounter = kKnives;
    ResetScreen();
    platform::Localisation* texts = scene.Services().localisation;
    auto term = [texts](const std::string& t) { return texts ? texts->Get(t) : t; };
    const std::string enemyName = minions ? minions->GetNameByIndex(enemyIndex) : "";
    SetText(playerNameTxt, term(minions ? minions->GetNameByIndex(L) : ""));
    SetText(enemyNameTxt, term(enemyName));
    SetText(playerLvlText, term("LVL") + " " + std::to_string(L + 1));
    SetText(enemyLvlText, term("LVL") + " " + std::to_string(E + 1));
    RefreshHealth(false);
    hooks::PlaySound(scene, Sounds::OpenGiftPanel);
    GameAnalytics::TrackEvent(scene, "Fightround_played");
    // A throw cancelled in flight never reaches the line in ResolveThrow that allows taps again,
    // so a new fight allows them itself.
    canTap = true;
}

void ThrowingKnifesManager::ResetScreen() {
    Show(tapToSlice, true);
    Show(tapsCounterText, true);
    // The knives a fight holds, counted down by each throw.
    SetText(tapsCounterText, std::to_string(tapsCounter));
    for (int side = 0; side < 2; ++side) {
        auto& knives = side == 0 ? playerKnifes : enemyKnifes;
        engine::Node* parent = side == 0 ? playerKnifesParent : enemyKnifesParent;
        const KnifePos& start = side == 0 ? initialPlayerKnifesPos : initialEnemyKnifesPos;
        for (engine::Node* knife : knives) {
            if (!knife) continue;
            // A tween still moving the knife would overwrite the start position set below.
            GetScene().Tweens().KillTarget(knife->Id());
            // A knife that hit was moved under the picture it stuck in. It goes back to its own
            // parent before it is placed, because the anchored position is relative to the parent.
            if (parent && knife->Parent() != parent) knife->SetParent(*parent, false);
            knife->anchoredPosition = start.position;
            knife->rotation = static_cast<float>(start.rotation);
            knife->SetActive(false);
            SetSprite(knife, normalKnifeSprite);
        }
    }
    Show(winPanel, false);
    Show(loosePanel, false);
    Show(closeButton, true);
    Show(playerSliceAnimator, false);
    Show(enemySliceAnimator, false);
    for (engine::Node* bar : {playerHealthImg, enemyHealthImg})
        if (bar && bar->image) bar->image->fillAmount = 1;
}

// Writes both health labels and bars. The bars jump at the start of a fight and slide after a hit.
// The fill is kept at 0 or above, and a full health of 0 gives an empty bar instead of a division
// by zero.
void ThrowingKnifesManager::RefreshHealth(bool animate) {
    SetText(playerHpText, HealthText(currentPlayerHealth, playerHealth));
    SetText(enemyHpText, HealthText(currentEnemyHealth, enemyHealth));
    auto fill = [this, animate](engine::Node* bar, int current, int full) {
        if (!bar || !bar->image) return;
        const float amount = full > 0 ? std::max(0.f, static_cast<float>(current) / static_cast<float>(full)) : 0.f;
        if (animate)
            GetScene().Tweens().Fill(*bar, amount, kBarSeconds).SetOwner(*this);
        else
            bar->image->fillAmount = amount;
    };
    fill(playerHealthImg, currentPlayerHealth, playerHealth);
    fill(enemyHealthImg, currentEnemyHealth, enemyHealth);
}

// One tap throws for both sides. Taps are blocked until ResolveThrow has settled the damage, so
// two throws never overlap. The close button goes with the first throw and comes back when the
// fight is won or lost.
void ThrowingKnifesManager::OnClick_Tap() {
    if (tapsCounter <= 0 || !canTap || FightOver() || !IsOpen()) return;
    engine::Scene& scene = GetScene();
    canTap = false;
    Show(closeButton, false);
    --tapsCounter;
    SetText(tapsCounterText, std::to_string(tapsCounter));
    if (tapsCounterText) {
        scene.Tweens().KillTarget(tapsCounterText->Id());
        tapsCounterText->localScale = {1, 1};
        auto pop = scene.Tweens().Sequence();
        pop.Append(scene.Tweens().Scale(*tapsCounterText, 1.25f, 0.2));
        pop.Append(scene.Tweens().Scale(*tapsCounterText, 1.f, 0.2));
        pop.SetOwner(*this);
    }
    // The count after the decrement is also the slot of the knife: the first throw uses kKnives -
    // 1 and the last uses 0.
    const int k = tapsCounter;
    if (engine::Node* knife = playerKnifes[static_cast<std::size_t>(k)]) {
        knife->SetActive(true);
        const KnifePos& to = playerKnifesPos[static_cast<std::size_t>(k)];
        scene.Tweens().AnchoredMove(*knife, to.position, kThrowSeconds).SetOwner(*this);
        scene.Tweens().Rotate(*knife, static_cast<float>(to.rotation), kThrowSeconds).SetOwner(*this);
    }
    if (engine::Node* knife = enemyKnifes[static_cast<std::size_t>(k)]) {
        knife->SetActive(true);
        const KnifePos& to = enemiesKnifesPos[static_cast<std::size_t>(k)];
        scene.Tweens().AnchoredMove(*knife, {to.position.x, to.position.y + kEnemyKnifeRaise}, kThrowSeconds).SetOwner(*this);
        scene.Tweens().Rotate(*knife, static_cast<float>(to.rotation), kThrowSeconds).SetOwner(*this);
    }
    hooks::PlaySound(scene, Sounds::KnifeHit);
    // The delay equals the flight time, so the damage lands as the knives arrive. The handle is
    // kept for CancelFight.
    _throw = Invoke(kThrowSeconds, [this, k] { ResolveThrow(k); });
}

// Settles throw k: the knives stick, both sides lose health, and then the outcome is checked.
void ThrowingKnifesManager::ResolveThrow(int k) {
    engine::Scene& scene = GetScene();
    const auto index = static_cast<std::size_t>(k);
    // Each knife sticks in the picture it hit and moves with it from now on.
    auto pin = [this, &scene](engine::Node* knife, engine::Node* into, const KnifePos& at, float raise) {
        if (!knife) return;
        // The flight tween is ended and the knife set exactly on its target, so the result does
        // not depend on whether the tween or this call came first in the frame.
        scene.Tweens().KillTarget(knife->Id());
        knife->anchoredPosition = {at.position.x, at.position.y + raise};
        knife->rotation = static_cast<float>(at.rotation);
        // The position is set under the old parent first; the change of parent then keeps the
        // knife where it is on screen.
        if (into) knife->SetParent(*into, true);
        SetSprite(knife, scene.GetRandom().Range(0, 2) == 0 ? halfKnifeSprite1 : halfKnifeSprite2);
    };
    pin(playerKnifes[index], enemyImage, playerKnifesPos[index], 0);
    pin(enemyKnifes[index], playerImage, enemiesKnifesPos[index], kEnemyKnifeRaise);
    for (engine::Node* picture : {playerImage, enemyImage})
        if (picture) scene.Tweens().ShakePosition(*picture, kShakeSeconds, 5.f, 10, 90).SetOwner(*this);

    // Both hits count before either side is checked. A level 1 player (15 health) against enemy 0
    // (10 health) is left with 5 against 0 and wins in one throw.
    currentPlayerHealth -= enemyDmg;
    currentEnemyHealth -= playerDmg;
    RefreshHealth(true);
    for (engine::Node* slice : {playerSliceAnimator, enemySliceAnimator}) {
        if (!slice) continue;
        slice->SetActive(true);
        slice->SetTrigger("Start");
        // The node is found again by id after the delay, since a pointer could outlive it.
        engine::NodeId id = slice->Id();
        Invoke(kSliceSeconds, [this, id] {
            if (engine::Node* n = GetScene().FindNode(id)) n->SetActive(false);
        });
    }
    // The player's fall is checked first, so when both fall in the same throw the fight is lost. A
    // level 0 player with 5 health against enemy 0 ends at -5 against 0, which is a loss.
    if (currentPlayerHealth <= 0)
        Lose();
    else if (currentEnemyHealth <= 0)
        Win();
    canTap = true;
}

// Pays at once, without waiting for the panel to close. The player's knives are hidden because
// they stick in the enemy picture, which now shows the dead sprite.
void ThrowingKnifesManager::Win() {
    engine::Scene& scene = GetScene();
    _won = true;
    Show(closeButton, true);
    Show(fightImg, false);
    Show(tapToSlice, false);
    Show(tapsCounterText, false);
    for (engine::Node* knife : playerKnifes) Show(knife, false);
    SetSprite(enemyImage, DeadMinionSprite(EnemyIndex(currentEnemy)));
    Show(winPanel, true);
    // Taken before currentEnemy moves on, so the pay is for the enemy just beaten: enemy 2 pays
    // three times the base share.
    const double reward = Reward();
    SetText(rewardAmountText, Utilities::NiceCurrencyFormat(reward, 2));
    if (auto* gm = Get<GameManager>()) gm->AddCoins(reward);
    // The last enemy stays in place once reached and can be fought again. The new number is stored
    // right away, as OpenPanel reads it from prefs.
    currentEnemy = std::min(currentEnemy + 1, kMaxEnemy);
    if (platform::Prefs* prefs = scene.Services().prefs) prefs->SetInt(kCurrentEnemyKey, currentEnemy);
    hooks::PlaySound(scene, Sounds::MinigameWin);
    GameAnalytics::TrackEvent(scene, "Fightround_won");
}

// Gives no coins itself and leaves currentEnemy alone, so the same enemy comes next. If the enemy
// fell in the same throw, it is shown dead too.
void ThrowingKnifesManager::Lose() {
    engine::Scene& scene = GetScene();
    _lost = true;
    Show(closeButton, true);
    SetSprite(playerImage, DeadMinionSprite(playerLevel));
    if (currentEnemyHealth <= 0) {
        SetSprite(enemyImage, DeadMinionSprite(EnemyIndex(currentEnemy)));
        for (engine::Node* knife : playerKnifes) Show(knife, false);
    }
    for (engine::Node* knife : enemyKnifes) Show(knife, false);
    Show(fightImg, false);
    Show(tapToSlice, false);
    Show(tapsCounterText, false);
    Show(loosePanel, true);
    if (looseCoolBtn) {
        // The button starts at no size and grows after a delay, so the video offer is seen first.
        looseCoolBtn->localScale = {0, 0};
        scene.Tweens().Scale(*looseCoolBtn, 1.f, kConsolationGrow).SetDelay(kConsolationDelay).SetOwner(*this);
    }
    // Taps only with a video to watch: without one it stays grey, its note saying why.
    if (watchBtn && watchBtn->button) watchBtn->button->interactable = hooks::IsVideoAvailable(scene);
    SetText(rewardTxt, Utilities::NiceCurrencyFormat(Reward(), 2));
    hooks::PlaySound(scene, Sounds::MinigameLoose);
    GameAnalytics::TrackEvent(scene, "Fightround_loose");
    if (arrowCollect) arrowCollect->StartRotate();
}

// The multiplier is the one under the arrow when the player asks for the video.
void ThrowingKnifesManager::OnClick_Watch() {
    if (!_lost || _videoRequested || !hooks::IsVideoAvailable(GetScene())) return;
    if (watchBtn && watchBtn->button) watchBtn->button->interactable = false;
    if (arrowCollect) arrowCollect->Stop();
    _videoRequested = true;
    // The handle lets CancelFight stop the video if the panel closes during this delay.
    _videoCall = Invoke(kWatchDelay, [this] {
        hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::KnifesMinigame);
    });
}

// Pays only for a video asked for in the lost fight that is still open. Both flags are cleared on
// the way, so a second call pays nothing. The base is the amount Lose showed, since currentEnemy
// has not changed.
void ThrowingKnifesManager::OnVideoWatched() {
    if (!_videoRequested || !_lost || !IsOpen()) return;
    _videoRequested = false;
    const int multiplier = arrowCollect ? arrowCollect->multiplier : 1;
    if (auto* gm = Get<GameManager>()) gm->AddCoins(Reward() * multiplier);
    _lost = false;
    Show(loosePanel, false);
    OnClick_Close();
}

// The check for an open panel keeps a repeated call from asking for another interstitial.
void ThrowingKnifesManager::OnClick_Close() {
    if (!IsOpen()) return;
    CancelFight();
    canTap = true;
    Show(panel, false);
    hooks::ShowInterstitialAfterMinigame(GetScene());
}

// Level 3 is a case of its own; from 4 on every third level counts: 5, 8, 11, 14. Level 2 would
// fit the remainder but is kept out by the lower bound.
bool ThrowingKnifesBoxSpawner::TriggersAt(int level) { return level == 3 || (level >= 4 && (level + 1) % 3 == 0); }

void ThrowingKnifesBoxSpawner::Awake() {
    engine::Scene& scene = GetScene();
    KeptBoxes& kept = KeptBoxes::Of(scene);
    // The first callback gets a cell to restore the box into and returns false if there is no
    // spawner to do it. The second gets no cell, so it schedules a drop instead.
    kept.Keep(
        "knives_box",
        [&scene](Cell& cell) {
            auto* spawner = scene.Get<ThrowingKnifesBoxSpawner>();
            if (!spawner) return false;
            // Knives boxes do not stack: a second one drops once the first has been opened.
            if (spawner->BoxOnBoard())
                spawner->SpawnBoxLater();
            else
                spawner->RestoreBox(cell);
            return true;
        },
        [&scene] {
            if (auto* spawner = scene.Get<ThrowingKnifesBoxSpawner>()) spawner->SpawnBoxLater();
        });
    // A knives box that a discovery earned on a full board is still owed (after the open boxes).
    kept.KeepOwed(400, "knives_box", [&scene]() -> std::optional<int> {
        auto* spawner = scene.Get<ThrowingKnifesBoxSpawner>();
        if (!spawner || !spawner->RetryPending()) return std::nullopt;
        return SavedBoard::kWaitingForCell;  // it drops once a cell is free
    });
    // Last of the close-out, after the tickets and the interstitials.
    Discoveries::Of(GetScene()).Join(*this, 1100, [this](int level) { OnNewMinionDiscovered(level); });
}

void ThrowingKnifesBoxSpawner::OnNewMinionDiscovered(int lastUnlockedMinion) {
    if (TriggersAt(lastUnlockedMinion)) SpawnBox();
}

// Looks at the direct children of each cell. An opened box can stay a child until its destruction
// is carried out, so nodes on their way out do not count.
ThrowingKnifesBox* ThrowingKnifesBoxSpawner::BoxOnBoard() const {
    auto* map = Get<Map>();
    if (!map) return nullptr;
    for (Cell* cell : map->Cells)
        for (const auto& child : cell->GetNode()->Children())
            if (!child->IsBeingDestroyed())
                if (auto* box = child->GetComponent<ThrowingKnifesBox>()) return box;
    return nullptr;
}

// The pending retry is itself the record of an owed box, which the save asks for through this.
bool ThrowingKnifesBoxSpawner::RetryPending() const { return GetScene().GetScheduler().IsPending(_retry); }

// Drops a box, or tries again after kRetrySeconds for as long as the board has no free cell or
// still holds a box.
void ThrowingKnifesBoxSpawner::SpawnBox() {
    engine::Scene& scene = GetScene();
    auto* map = Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell || BoxOnBoard()) {
        SpawnBoxLater();
        return;
    }
    PlaceBox(*cell);
    hooks::PlaySound(scene, Sounds::DropEventBox);
    GameAnalytics::TrackEvent(scene, "Fightround_icon_drop");
    // A box placed straight from a discovery also settles a retry that was still waiting.
    CancelInvoke(_retry);
}

// The old retry is cancelled first, so at most one box is waiting however often this is called.
void ThrowingKnifesBoxSpawner::SpawnBoxLater() {
    CancelInvoke(_retry);
    _retry = Invoke(kRetrySeconds, [this] { SpawnBox(); });
}

// Unlike SpawnBox, a restored box comes back without the drop sound or the analytics event.
ThrowingKnifesBox& ThrowingKnifesBoxSpawner::RestoreBox(Cell& cell) { return PlaceBox(cell); }

ThrowingKnifesBox& ThrowingKnifesBoxSpawner::PlaceBox(Cell& cell) {
    // Marks the cell as taken; OnClick_OpenPanel of the box sets it free again.
    cell.IsEmpty = false;
    engine::Node& node = cell.GetNode()->AddChild("KnivesBox");
    node.sizeDelta = {400, 400};
    node.AddImage(boxPrefab);
    node.AddAnimator();
    auto& box = GetScene().Add<ThrowingKnifesBox>(&node);
    node.AddButton().AddListener([&box] { box.OnClick_OpenPanel(); });
    cell.TakeItem(node);
    SetBoxPosition(node);
    return box;
}

// Sets the scale and the animation. Tablets get 0.8 in the simple version and 0.9 otherwise, other
// devices 1, each times the crate scale. The wiggle runs only outside the simple version and off
// tablets.
void ThrowingKnifesBoxSpawner::SetBoxPosition(engine::Node& box) {
    auto* settings = Get<MapSettings>();
    const bool tablet = settings && IsTabletLike(settings->deviceType);
    const bool simple = hooks::SimpleVersionEnabled(GetScene());
    float scale = 1;
    if (simple)
        scale = tablet ? 0.8f : 1.f;
    else
        scale = tablet ? 0.9f : 1.f;
    scale *= MapSettings::GetCrateScale(0);
    box.localScale = {scale, scale};
    if (box.animator) box.animator->enabled = !simple && !tablet;
    if (!simple && !tablet) box.SetTrigger("Wiggle");
}

// The cell is found through the parent while the box still hangs there, and its index goes to the
// fight so that a save can name it. The cell is freed before the clicker is asked about free
// cells, and the node is destroyed last because the steps above need it.
void ThrowingKnifesBox::OnClick_OpenPanel() {
    engine::Scene& scene = GetScene();
    Cell* cell = GetNode()->GetComponentInParent<Cell>();
    if (auto* manager = Get<ThrowingKnifesManager>()) manager->OpenPanelFromBox(cell ? cell->CellIndex : -1);
    if (cell) cell->IsEmpty = true;
    if (auto* clicker = Get<Clicker>()) clicker->StartTimerIfFreeCellAvailable();
    scene.Destroy(*GetNode());
}
