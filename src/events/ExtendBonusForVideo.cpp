/*
 * Shows a panel offering a video that extends a bonus about to end, and passes the reward to that
 * bonus. The bonus's owner calls ShowPanel and then DisplaySecondsLeft repeatedly; the first picks
 * the bonus, the second updates its countdown. Once the video is watched, OnVideoWatched calls
 * ExtendBonus on the object that bonusToExtend selects.
 */
#include "events/ExtendBonusForVideo.hpp"

#include "core/FeatureHooks.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/EventsUi.hpp"
#include "events/MagnetMerge.hpp"
#include "events/TicketBoosters.hpp"
#include "persistence/ConfigHandler.hpp"

namespace Tickets {

void ExtendBonusForVideo::Awake() {
    ConfigHandler::BindIn(*this, "extend_bonus_for_rv", &FeatureEnabled);
    ConfigHandler::BindIn(*this, "extend_bonus_frequency", &FrequencyTimerSec);
    ConfigHandler::BindIn(*this, "extend_bonus_seconds_left_to_display_offer", &SecondsLeftToDisplayOffer);
}

void ExtendBonusForVideo::Start() {
    events::RegisterReward(GetScene(), Ads::VideoType::ExtendBonus, [this] { OnVideoWatched(); });
}

// readyToShow starts true, so the first offer needs no wait. Afterwards the countdown runs whether
// the panel is open or not, and pauses while the feature is off.
void ExtendBonusForVideo::Update() {
    if (!FeatureEnabled || readyToShow) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    if (timer <= 0) readyToShow = true;
}

bool ExtendBonusForVideo::IsShown() const { return panel && panel->ActiveInHierarchy(); }

// All conditions are tested before any state changes, so a refused call does not use up the offer
// and may be repeated each frame. An open panel keeps its bonus even if another one asks.
void ExtendBonusForVideo::ShowPanel(BonusType bonus) {
    if (!panel || panel->ActiveSelf() || !readyToShow) return;
    if (hooks::SimpleVersionEnabled(GetScene())) return;
    if (GetTime().timeSinceLevelLoad <= kQuietStartSeconds) return;
    if (!hooks::IsVideoAvailable(GetScene())) return;
    readyToShow = false;
    bonusToExtend = bonus;
    timer = static_cast<float>(FrequencyTimerSec);
    panel->SetActive(true);
    panel->SetAsLastSibling();
    panel->SetTrigger("Appear");
}

void ExtendBonusForVideo::DisplaySecondsLeft(int seconds, BonusType bonus) {
    // When two bonuses are ending together, only the one the panel was opened for may write to it
    // or close it.
    if (bonus != bonusToExtend) return;
    const char* head = bonus == BonusType::Magnet        ? "MAGNET WILL END IN: <color=#FB2020>"
                       : bonus == BonusType::FasterBoxes ? "FASTER BOXES WILL END IN: <color=#FB2020>"
                                                         : "X2 BOOST WILL END IN: <color=#FB2020>";
    events::SetText(descriptionText, head + std::to_string(seconds) + " SECONDS</color>");
    events::SetSprite(iconImage, bonus == BonusType::Magnet        ? magnetSpr
                                 : bonus == BonusType::FasterBoxes ? fasterBoxesSpr
                                                                   : doubleProductionSpr);
    if (seconds <= 0) events::Show(panel, false);
}

void ExtendBonusForVideo::OnClick_Close() {
    if (!IsShown()) return;
    panel->SetActive(false);
    readyToShow = false;
    // Closing restarts the wait: with 60 seconds, an offer closed 10 seconds after it appeared
    // allows the next one 70 seconds after that appearance.
    timer = static_cast<float>(FrequencyTimerSec);
}

void ExtendBonusForVideo::OnClick_WatchVideo() {
    if (hooks::IsVideoAvailable(GetScene())) hooks::ShowRewardedVideo(GetScene(), kVideoType);
}

void ExtendBonusForVideo::OnVideoWatched() {
    // The panel closes first, whichever bonus is extended; if that bonus's object is not in the
    // scene, only the analytics event is sent.
    events::Show(panel, false);
    switch (bonusToExtend) {
        case BonusType::DoubleCoinsProduction:
            hooks::SendAnalyticsEvent(GetScene(), "video_extend_x2_boost_bonus", {});
            if (auto* boost = Get<::DoubleCoinsProduction>()) boost->ExtendBonus();
            break;
        case BonusType::FasterBoxes:
            hooks::SendAnalyticsEvent(GetScene(), "video_extend_faster_boxes_bonus", {});
            if (auto* drop = Get<FasterWeaponDrop>()) drop->ExtendBonus();
            break;
        case BonusType::Magnet:
            hooks::SendAnalyticsEvent(GetScene(), "video_extend_magnet_bonus", {});
            if (auto* magnet = Get<MagnetMerge>()) magnet->ExtendBonus();
            break;
    }
}

}  // namespace Tickets
