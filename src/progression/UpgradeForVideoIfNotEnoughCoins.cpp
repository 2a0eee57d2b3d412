/*
 * Holds a cooldown and a pending amount for a coin offer paid by rewarded video. NotEnoughCoins
 * stores the amount, opens the panel and starts the cooldown, Update counts that down, and
 * OnVideoWatched later pays the stored amount. Readiness starts true, so the first shortage needs
 * no waiting.
 */
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "ui/Utilities.hpp"

namespace Upgrades {

void UpgradeForVideoIfNotEnoughCoins::Awake() {
    engine::Scene& scene = GetScene();
    // The callback looks the offer up when the reward arrives instead of keeping a pointer to it,
    // so a reward that finds no offer in the scene does nothing.
    Ads::AdsManager::OfferReward(scene, Ads::VideoType::NotEnoughCoinsUpgrade, [&scene] {
        if (auto* offer = scene.Get<UpgradeForVideoIfNotEnoughCoins>()) offer->OnVideoWatched();
    });
    ConfigHandler::BindIn(*this, "not_enough_money_upgrade_for_rv", &FeatureEnabled);
    ConfigHandler::BindIn(*this, "not_enough_money_upgrade_for_rv_frequency", &FrequencySec);
}

void UpgradeForVideoIfNotEnoughCoins::Update() {
    if (!FeatureEnabled || readyToShow) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    if (timer <= 0) readyToShow = true;
}

void UpgradeForVideoIfNotEnoughCoins::NotEnoughCoins(double notEnoughCoinsToUpgrade) {
    // When no video is available the method leaves before readyToShow is cleared, so the cooldown
    // is not spent and the next shortage can try again.
    if (!readyToShow || !hooks::IsVideoAvailable(GetScene())) return;
    readyToShow = false;
    // The amount has to outlive this call: the text below shows it, and OnVideoWatched pays it
    // once the video has ended.
    reward = notEnoughCoinsToUpgrade;
    timer = FrequencySec;
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
        panel->SetTrigger("Appear");
    }
    if (description && description->text)
        description->text->text = "<color=#FFCE44>OUT OF MONEY?</color> GET INSTANT <color=#FFCE44>" +
                                  Utilities::NiceCurrencyFormat(reward, 2) + "</color> FOR A VIDEO";
    hooks::PlaySound(GetScene(), Sounds::DoubleProductionWatched);
}

void UpgradeForVideoIfNotEnoughCoins::OnClick_WatchVideo() {
    if (hooks::IsVideoAvailable(GetScene())) hooks::ShowRewardedVideo(GetScene(), kVideoType);
}

void UpgradeForVideoIfNotEnoughCoins::OnVideoWatched() {
    if (rewardEffectText && rewardEffectText->text)
        rewardEffectText->text->text = Utilities::NiceCurrencyFormat(reward, 2);
    hooks::PlayCoinRewardEffect(GetScene(), reward);
    if (panel) panel->SetActive(false);
    hooks::SendAnalyticsEvent(GetScene(), "not_enough_coins_upgrade_for_rv", {});
}

void UpgradeForVideoIfNotEnoughCoins::OnCloseUpgradesPanel() {
    if (panel) panel->SetActive(false);
}

bool UpgradeForVideoIfNotEnoughCoins::IsPanelActive() const {
    return panel && panel->ActiveInHierarchy();
}

}  // namespace Upgrades
