/*
 * Turns incoming points into player levels with a coin reward. AddPoints fills a bar against the
 * current level's entry in a geometric threshold table; a full bar sets allowLevelUp, and further
 * points are dropped until the level is raised. A tap then opens the panel and fixes rewardCoins,
 * which is paid out by collecting, or multiplied first by a rewarded video. Both ways end in
 * IncreaseLevel, which empties the bar and clears the flag. The table must be built before points
 * count, and a restored game enters through the setters followed by ShowRestoredPoints.
 */
#include "progression/LevelsManager.hpp"

#include <cmath>
#include <string>

#include "ads/AdsManager.hpp"
#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "ads/interstitials/InterstitialsManager.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Levels {

namespace {

std::string Term(engine::Scene& scene, const std::string& term) {
    platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

}  // namespace

void LevelsManager::Awake() {
    // Looked up when the video ends: the handlers outlive nothing they point at.
    engine::Scene& scene = GetScene();
    Ads::AdsManager::OfferReward(scene, Ads::VideoType::LevelUp, [&scene] {
        if (auto* levels = scene.Get<LevelsManager>()) levels->OnVideoWatched();
    });
    Ads::AdsManager::OnCanceled(scene, Ads::VideoType::LevelUp, [&scene] {
        if (auto* levels = scene.Get<LevelsManager>()) levels->OnVideoCanceled();
    });
    ConfigHandler::BindIn(*this, "level_up", [this](const ConfigValue& value) {
        // A value that does not read as a switch leaves the present state alone; the factor below
        // is treated the same way.
        if (auto on = value.Switch()) {
            if (*on)
                EnableLevels();
            else
                DisableLevels();
        }
    });
    ConfigHandler::BindIn(*this, "xp_to_level_up_factor", [this](const ConfigValue& value) {
        if (auto factor = value.Float()) {
            InitExpPoints(*factor);
            ShowRestoredPoints();  // the bar against the new threshold
        }
    });
}

void LevelsManager::Start() {
    EnableLevels();
    InitExpPoints(kDefaultFactor);
    RefreshLabel();
    // The delayed rule acts on level 0 alone, so a level restored before it fires is left as it
    // is.
    Invoke(kOldPlayerDelay, [this] { OldPlayerRule(); });
}

void LevelsManager::EnableLevels() {
    levelsEnabled = true;
    if (levelsOnMainScreen) levelsOnMainScreen->SetActive(true);
}

// Level and points are kept while disabled; AddPoints just ignores what arrives, and the tap does
// nothing.
void LevelsManager::DisableLevels() {
    levelsEnabled = false;
    if (levelsOnMainScreen) levelsOnMainScreen->SetActive(false);
}

// With the default factor 4.5 the table overflows to infinity beyond about level 466: those
// bars can no longer fill.
void LevelsManager::InitExpPoints(double factor) {
    // Each threshold is the previous one times the factor: with 4.5 the bars need 1, 4.5, 20.25
    // times basePoints and so on. A second call replaces the whole table but leaves the points
    // already collected.
    multiplier = factor;
    points.assign(kLevelCount, 0);
    points[0] = basePoints;
    for (int l = 0; l + 1 < kLevelCount; ++l) points[l + 1] = points[l] * multiplier;
    isInitialized = true;
}

double LevelsManager::CurrentThreshold() const {
    // 0 stands for "no threshold"; ShowRestoredPoints tests for it before dividing.
    if (!isInitialized || currentLevel < 0 || currentLevel >= static_cast<int>(points.size())) return 0;
    return points[static_cast<std::size_t>(currentLevel)];
}

void LevelsManager::SetCurrentPoints(double value) {
    // NaN, infinity and negative values from a store become 0, so they can neither fill the bar
    // nor block it.
    currentPoints = std::isfinite(value) && value >= 0 ? value : 0;
}

void LevelsManager::SetCurrentLevel(int level) {
    // The clamp keeps the level a valid index into the threshold table.
    currentLevel = level < 0 ? 0 : (level > kLastLevel ? kLastLevel : level);
    RefreshLabel();
}

void LevelsManager::RefreshLabel() {
    // Levels count from 0 inside and from 1 on screen: level 0 reads as 1.
    SetText(levelText, Term(GetScene(), "level") + " " + std::to_string(currentLevel + 1));
}

void LevelsManager::SetFill(float amount) {
    if (progressbar && progressbar->image) progressbar->image->fillAmount = amount;
}

// The two badges are exchanged, never shown together. IsLevelUpAvailable reads the animated one,
// so this call also changes its answer.
void LevelsManager::ShowWaitingBadge(bool waiting) {
    if (badgeAnimObj) badgeAnimObj->SetActive(waiting);
    if (badge) badge->SetActive(!waiting);
}

void LevelsManager::AddPoints(double pointsValue) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negative amounts. Points
    // that arrive while a level-up waits are lost, not saved for the next bar.
    if (!(pointsValue > 0) || allowLevelUp || !levelsEnabled || !isInitialized) return;
    currentPoints += pointsValue;
    const double threshold = CurrentThreshold();
    if (currentPoints < threshold) {
        // The ratio stays below 1 here, since reaching the threshold goes to BarFull. Any surplus
        // is dropped there: 90 points plus 30 against a threshold of 100 fill the bar, and the
        // next level starts from 0.
        if (progressbar) GetScene().Tweens().Fill(*progressbar, static_cast<float>(currentPoints / threshold), kBarSeconds);
        RefreshLabel();
        return;
    }
    BarFull();
}

// Points brought back by the saved game: the bar shows them at once, and a bar that was full
// when the game went away calls for the level-up again instead of reading its level.
void LevelsManager::ShowRestoredPoints() {
    const double threshold = CurrentThreshold();
    if (!levelsEnabled || !isInitialized || allowLevelUp || !(threshold > 0)) {
        RefreshLabel();
        return;
    }
    if (currentPoints >= threshold) {
        BarFull();
        return;
    }
    // A fill tween still running would overwrite the restored amount on its next step.
    if (progressbar) GetScene().Tweens().KillTarget(progressbar->Id());
    SetFill(static_cast<float>(currentPoints / threshold));
    RefreshLabel();
}

// Puts the level-up into its waiting state; reached from earned points and from restored ones
// alike.
void LevelsManager::BarFull() {
    if (progressbar) GetScene().Tweens().KillTarget(progressbar->Id());
    SetFill(1);
    SetText(levelText, Term(GetScene(), "LEVEL UP!"));
    ShowWaitingBadge(true);
    allowLevelUp = true;
    if (!fingerHelperTimerStarted && currentLevel <= kFingerLastLevel) {
        fingerHelperTimerStarted = true;
        // The conditions are tested again when the delay ends, as the player may have opened the
        // panel by then. Clearing the flag lets a later full bar start a new timer.
        _finger = Invoke(kFingerDelay, [this] {
            fingerHelperTimerStarted = false;
            if (levelsEnabled && allowLevelUp && !IsPanelOpen() && fingerHelper) fingerHelper->SetActive(true);
        });
    }
    // A fill tween still running from the last coins would draw the bar short of full.
    for (double at : {0.5, 1.0, 1.5})
        Invoke(at, [this] {
            // The level may have been raised before this fires; without the test an emptied bar
            // would jump back to full.
            if (allowLevelUp) SetFill(1);
        });
}

// Turns false once the panel has been opened, although allowLevelUp stays true until the level is
// raised.
bool LevelsManager::IsLevelUpAvailable() const { return badgeAnimObj ? badgeAnimObj->ActiveSelf() : allowLevelUp; }

bool LevelsManager::IsPanelOpen() const { return levelUpPanel && levelUpPanel->ActiveInHierarchy(); }

// Opens the panel and prepares the reward without raising the level. allowLevelUp stays set, which
// is what the video path later checks.
void LevelsManager::OnClick_TapToLevelUp() {
    if (!allowLevelUp || !levelsEnabled) return;
    engine::TweenRunner& tweens = GetScene().Tweens();
    if (videoBtn && videoBtn->button) videoBtn->button->interactable = true;
    if (collectBtnGO) {
        collectBtnGO->SetActive(true);
        // The collect button starts at zero size and, after 0.1 s, grows to full size within half
        // a second.
        collectBtnGO->localScale = {0, 0};
        engine::Node* collect = collectBtnGO;
        Invoke(0.1, [collect, &tweens] { tweens.Scale(*collect, {1, 1}, 0.5); });
    }
    if (levelUpPanel) {
        levelUpPanel->SetActive(true);
        levelUpPanel->SetAsLastSibling();
    }
    SetText(levelText2, std::to_string(currentLevel + 1));
    if (levelText2) levelText2->SetTrigger("Start");
    // Captured by value, so collecting before the delay ends does not shift the number: at inner
    // level 4 the panel shows 5, then 6.
    const int next = currentLevel + 2;
    Invoke(kNumberChangeDelay, [this, next] { SetText(levelText2, std::to_string(next)); });

    // The reward is kRewardPercent percent of the current cost of the upgrade at
    // kBetterBoxesPosition; a cost of 2000 gives 20 coins per percent. If that upgrade or its row
    // is absent the reward is 0.
    double price = 0;
    if (auto* upgrades = Get<Upgrades::UpgradesManager>())
        if (Upgrades::UpgradeBase* weapons = upgrades->At(Upgrades::kBetterBoxesPosition); weapons && weapons->UIItem)
            price = weapons->UIItem->GetCurrentUpgradeCost();
    rewardCoins = price / 100 * kRewardPercent;
    SetText(coinsRewardText, "+" + Utilities::NiceCurrencyFormat(rewardCoins, 2));

    if (fingerHelper) fingerHelper->SetActive(false);
    CancelInvoke(_finger);
    // The cancelled call would have cleared this flag itself; left set, it would keep later full
    // bars from starting the finger timer.
    fingerHelperTimerStarted = false;
    ShowWaitingBadge(false);
    hooks::PlaySound(GetScene(), Sounds::NewMinionDiscovered);
    if (buttonTextRectTransform) {
        engine::Node& label = *buttonTextRectTransform;
        const float y = label.anchoredPosition.y;
        tweens.Sequence()
            .Append(tweens.AnchoredMoveY(label, y - 3, 0.25))
            .Append(tweens.AnchoredMoveY(label, y, 0.25))
            .SetTarget(label.Id());
    }
    if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
    if (arrowMultiplierEnabled && arrowCollect) arrowCollect->StartRotate();
    GameAnalytics::TrackEvent(GetScene(), "level_up", {{"level", static_cast<std::int64_t>(next)}});
}

void LevelsManager::OnClick_Collect() {
    // IncreaseLevel closes the panel, so a second tap stops here and the reward is paid once.
    // rewardCoins survives the raise and is paid below.
    if (!IsPanelOpen()) return;
    IncreaseLevel();
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    SetText(coinsRewardEffectText, Utilities::NiceCurrencyFormat(rewardCoins, 2));
    hooks::PlayCoinRewardEffect(GetScene(), rewardCoins);
    if (auto* interstitials = Get<Ads::InterstitialsManager>()) interstitials->OnClick_CloseLevelUpPanel();
}

// The arrow's delayed request finds the panel gone when the level was raised meanwhile.
void LevelsManager::RequestVideo() {
    if (!allowLevelUp || !IsPanelOpen()) return;
    if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::LevelUp);
}

void LevelsManager::OnClick_Watch() {
    auto* ads = Get<Ads::AdsManager>();
    if (!ads || !ads->IsVideoAvailable() || !IsPanelOpen()) return;
    if (!arrowMultiplierEnabled || !arrowCollect) {
        RequestVideo();
        return;
    }
    // With the arrow, the stopped position is shown for a second before the video is requested.
    // Collect is hidden meanwhile and returns after two seconds if the panel is still open, so the
    // player keeps a way out when no video starts.
    arrowCollect->Stop();
    if (collectBtnGO) collectBtnGO->SetActive(false);
    if (videoBtn && videoBtn->button) videoBtn->button->interactable = false;
    Invoke(1.0, [this] { RequestVideo(); });
    Invoke(2.0, [this] {
        if (collectBtnGO && IsPanelOpen()) collectBtnGO->SetActive(true);
    });
}

// A reward that finds no level-up waiting in an open panel (it was collected, or raised by a
// super upgrade, while the video played) pays nothing: the level-up was already paid or dropped.
void LevelsManager::OnVideoWatched() {
    // In a scene without a panel node, allowLevelUp alone decides.
    if (!allowLevelUp || (levelUpPanel && !IsPanelOpen())) {
        GetScene().GetLog().Warning("level-up video reward without a waiting level-up; nothing granted");
        return;
    }
    // The condition covers both arrow tests, and its result multiplies the reward: 200 coins with
    // an arrow multiplier of 3 become 600.
    rewardCoins *= arrowMultiplierEnabled && arrowCollect ? arrowCollect->multiplier : kVideoMultiplier;
    IncreaseLevel();
    // Sent after the raise with the inner level: going from 4 to 5 reports 5, while the tap's
    // "level_up" event reported the displayed 6.
    GameAnalytics::TrackEvent(GetScene(), "rewardedVideo_shown_player_level_up",
                              {{"level", static_cast<std::int64_t>(currentLevel)}});
    // A copy, so the payout keeps this amount even if a later tap sets rewardCoins anew before pay
    // runs.
    const double reward = rewardCoins;
    const std::string message = Term(GetScene(), "YOU GOT") + " <color=#facc2e>" +
                                Utilities::NiceCurrencyFormat(reward, 2) + "</color> " +
                                Term(GetScene(), "COINS BOOST! NICE!");
    auto pay = [this, reward] {
        SetText(coinsRewardEffectText, Utilities::NiceCurrencyFormat(reward, 2));
        hooks::PlayCoinRewardEffect(GetScene(), reward);
    };
    if (auto* effect = Get<VideoWatchedEffect>())
        effect->Show(rewardIconSpr, message, pay);
    else
        pay();
}

// The level-up stays waiting with its reward unchanged; the player can collect it or try the video
// again.
void LevelsManager::OnVideoCanceled() {
    if (collectBtnGO && IsPanelOpen()) collectBtnGO->SetActive(true);
    if (videoBtn && videoBtn->button) videoBtn->button->interactable = true;
}

void LevelsManager::IncreaseLevel() {
    // Clearing the flag lets AddPoints count again and makes the pending refills from BarFull do
    // nothing.
    allowLevelUp = false;
    if (levelUpPanel) levelUpPanel->SetActive(false);
    if (arrowCollect) arrowCollect->Stop();
    currentPoints = 0;
    // The last level of the table keeps its place: beyond it there is no threshold.
    if (currentLevel < kLastLevel) ++currentLevel;
    // The tween goes first, otherwise it could refill the bar just emptied.
    if (progressbar) GetScene().Tweens().KillTarget(progressbar->Id());
    SetFill(0);
    ShowWaitingBadge(false);
    RefreshLabel();
    GameAnalytics::TrackEvent(GetScene(), "player_level_up", {{"level", static_cast<std::int64_t>(currentLevel)}});
}

// A waiting level-up and its reward are dropped; a count below 0 lowers nothing.
void LevelsManager::IncreaseCurrentLevelBy(int count) {
    if (count < 0) count = 0;
    allowLevelUp = false;
    if (levelUpPanel) levelUpPanel->SetActive(false);
    if (arrowCollect) arrowCollect->Stop();
    currentPoints = 0;
    // Compared by subtraction because currentLevel + count could overflow for a huge count; such a
    // count simply ends at kLastLevel.
    currentLevel = count >= kLastLevel - currentLevel ? kLastLevel : currentLevel + count;
    if (progressbar) GetScene().Tweens().KillTarget(progressbar->Id());
    SetFill(0);
    ShowWaitingBadge(false);
    RefreshLabel();
}

void LevelsManager::OldPlayerRule() {
    auto* minions = Get<MinionsManager>();
    // Applies to a player still at level 0 whose unlocked minions show longer play; any level
    // already earned or restored wins.
    if (!minions || currentLevel != 0 || minions->LastUnlockedMinion <= kOldPlayerMinionLevel || !levelsEnabled) return;
    // The cast drops the fraction: a quotient of 7.5 places the player at inner level 7.
    const int placed = static_cast<int>(static_cast<float>(minions->LastUnlockedMinion) / kOldPlayerDivisor);
    currentLevel = placed > kLastLevel ? kLastLevel : placed;
    currentPoints = 0;
    RefreshLabel();
}

}  // namespace Levels
