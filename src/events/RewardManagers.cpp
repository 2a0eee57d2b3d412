/*
 * Gives the player a reward for a watched video: a magnet merge, a coin payout or a doubled game
 * clock. Each manager registers a handler for its video type in Start, and that handler only shows
 * a message and sends an analytics event. The reward itself is given in OnVideoEffectClosed,
 * reached through the stored onVideoEffectClose callback once the message is done. The coin amount
 * and the end time of the speed boost are kept in fields between those steps.
 */
#include "events/RewardManagers.hpp"

#include <algorithm>

#include "ads/VideoWatchedEffect.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/SpeedUps.hpp"
#include "events/EventsUi.hpp"
#include "events/MagnetMerge.hpp"
#include "ui/Utilities.hpp"

namespace GameEvents {

namespace {

void ShowReward(engine::Scene& scene, const std::string& text, const std::string& sprite,
                std::function<void()> onClose) {
    // The scene's effect takes the callback over; without an effect the callback runs at once, so
    // the reward does not depend on the message being shown.
    if (auto* effect = scene.Get<VideoWatchedEffect>())
        effect->Show(sprite, text, std::move(onClose));
    else if (onClose)
        onClose();
}

}  // namespace

void MagnetBoxManager::Start() {
    // Set before the handler is registered, because OnVideoWatched passes this callback on and
    // ShowReward skips an empty one.
    onVideoEffectClose = [this] { OnVideoEffectClosed(); };
    events::RegisterReward(GetScene(), Ads::VideoType::MagnetBox, [this] { OnVideoWatched(); });
}

void MagnetBoxManager::OnVideoWatched() {
    ShowReward(GetScene(), "MAGNET IS WORKING FOR 3 MIN NOW! Hurray!", rewardSprite, onVideoEffectClose);
    hooks::SendAnalyticsEvent(GetScene(), "magnetbox_shown", {});
}

void MagnetBoxManager::OnVideoEffectClosed() {
    // The magnet assigned to the field wins over the one looked up in the scene.
    auto* magnet = magnetMerge ? magnetMerge : Get<Tickets::MagnetMerge>();
    if (magnet) magnet->ActivateFromVideoWatching();
}

void CoinsBoxManager::Start() {
    onVideoEffectClose = [this] { OnVideoEffectClosed(); };
    events::RegisterReward(GetScene(), Ads::VideoType::CoinsBox, [this] { OnVideoWatched(); });
}

// Adds up the coin value of each minion on the map and multiplies the sum by kProductionSteps:
// minions worth 10 and 15 give 25 * kProductionSteps. No map or an empty one gives 0.
double CoinsBoxManager::Reward() const {
    double sum = 0;
    if (auto* map = Get<Map>())
        for (const Minion* minion : map->MinionsOnMap()) sum += minion->GetProduceCoinsValue();
    return kProductionSteps * sum;
}

void CoinsBoxManager::OnVideoWatched() {
    // Fixed here rather than on closing, so the amount in the message is the one paid even if the
    // board changes meanwhile.
    rewardValue = Reward();
    ShowReward(GetScene(), "YOU GOT " + Utilities::NiceCurrencyFormat(rewardValue, 2) + " COINS BOOST! Nice!",
               rewardSprite, onVideoEffectClose);
    hooks::SendAnalyticsEvent(GetScene(), "coinsbox_shown", {});
}

void CoinsBoxManager::OnVideoEffectClosed() {
    events::SetText(coinsRewardEffectText, Utilities::NiceCurrencyFormat(rewardValue, 2));
    hooks::PlayCoinRewardEffect(GetScene(), rewardValue);
}

void SpeedBoostManager::Start() {
    onVideoEffectClose = [this] { OnVideoEffectClosed(); };
    // Its doubled clock holds while it runs: another speed-up ending leaves it alone, and its own
    // end leaves the clock to one that still runs.
    SpeedUps::Of(GetScene()).Register(*this, "speed_box", {true, false}, [this] { return _running; });
    events::RegisterReward(GetScene(), Ads::VideoType::SpeedBoostBox, [this] { OnVideoWatched(); });
}

void SpeedBoostManager::OnVideoWatched() {
    ShowReward(GetScene(), "YOU GOT " + std::to_string(speedBoostDuration) + " SECONDS X2 BOOST! Nice!",
               rewardSprite, onVideoEffectClose);
    hooks::SendAnalyticsEvent(GetScene(), "speedboostbox_shown", {});
}

// The delay runs on the doubled game clock: 120 s of boost last 60 s of real time. A second
// boost that comes while one runs adds its seconds rather than ending with the first.
void SpeedBoostManager::OnVideoEffectClosed() {
    GetScene().GetTime().timeScale = 2;
    const double now = GetTime().time;
    // With 30 s left at time 70 (_endsAt 100) and a duration of 120, the new end is 220 and the
    // call below waits 150. The max keeps an end already passed from shortening the new boost.
    _endsAt = (_running ? std::max(_endsAt, now) : now) + speedBoostDuration;
    _running = true;
    // The earlier end call would otherwise stop the extended boost at its old time.
    CancelInvoke(_end);
    _end = Invoke(_endsAt - now, [this] {
        // Cleared before the clock is asked for, since the check registered in Start reports this
        // flag to SpeedUps.
        _running = false;
        GetScene().GetTime().timeScale = SpeedUps::Of(GetScene()).ClockScaleWithout(GetScene(), "speed_box");
    });
}

// Counted in game time; the max covers the moment when the end has passed but its call has not run
// yet.
double SpeedBoostManager::SecondsLeft() const { return _running ? std::max(0.0, _endsAt - GetTime().time) : 0; }

}  // namespace GameEvents
