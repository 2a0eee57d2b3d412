/*
 * Counts down to a flight, sends a node along a chain of curves and pays coins when a tap on it
 * leads to a watched video. The countdown launches the flight, and the end of the last curve
 * restarts the countdown. A tap in flight asks for a video; its callback holds the countdown,
 * records the coins as owed and shows the reward panel, whose closing pays them and restarts the
 * cycle. Countdown and flight point at each other, so both links must be set before an item can
 * move.
 */
#include "events/FlyingItem.hpp"

#include <cmath>

#include "ads/VideoWatchedEffect.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/MinionsManager.hpp"
#include "core/OwedReward.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "engine/Time.hpp"
#include "events/EventsUi.hpp"
#include "persistence/FeatureConfig.hpp"
#include "platform/Localisation.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Features::FlyingItem {

namespace {

// The simple version's configuration: its switch, interval and speed, once an interval is set.
void ApplyConfig(Timer& timer) {
    auto* config = timer.Get<FeatureConfig>();
    // Without an interval the whole configuration is skipped, so an enabled flag or a speed set
    // alone has no effect.
    if (!config || !hooks::SimpleVersionEnabled(timer.GetScene()) || !config->flyingItemFrequency) return;
    if (config->flyingItemEnabled) timer.flying_item_enabled = *config->flyingItemEnabled;
    timer.SetTimer(*config->flyingItemFrequency);
    if (config->flyingItemSpeed && timer.move) timer.move->SetSpeed(*config->flyingItemSpeed);
}

}  // namespace

void Timer::Awake() {
    // The simple version's flying item starts with the third minion.
    Discoveries::Of(GetScene()).Join(*this, 400, [this](int level) {
        if (level == 2 && hooks::SimpleVersionEnabled(GetScene())) StartTimer();
    });
}

void Timer::Start() {
    if (!move) move = Get<Move>();
    // The flight reaches the node and Restart through this back pointer; while it is null,
    // Move::Update returns at once.
    if (move) move->timer = this;
    events::Show(flyingItem, false);
    Invoke(kStartDelay, [this] {
        // The configuration comes first because it may overwrite flying_item_enabled, which the
        // condition below reads.
        ApplyConfig(*this);
        auto* minions = Get<MinionsManager>();
        if (minions && minions->LastUnlockedMinion >= kMinimumDiscoveredLevel && flying_item_enabled) {
            timerStarted = true;
            currTimer = 0;
        }
    });
}

void Timer::StartTimer() {
    ApplyConfig(*this);
    // A call during a running countdown must not put currTimer back to 0, though the configuration
    // above is still applied.
    if (!flying_item_enabled || timerStarted) return;
    timerStarted = true;
    currTimer = 0;
}

void Timer::Update() {
    // The countdown stands still while a reward panel is open, a launch is being retried or the
    // item is in flight.
    if (!timerStarted || _held || _waitingToLaunch || (move && move->flying)) return;
    currTimer += static_cast<float>(GetTime().unscaledDeltaTime);
    if (currTimer >= timer) Launch();
}

void Timer::Launch() {
    auto* ui = Get<UIManager>();
    const bool panelOpen = ui && !ui->AllPanelsClosed();
    // With no UIManager no panel counts as open, so only the video check can delay the launch.
    if (panelOpen || !hooks::IsVideoAvailable(GetScene())) {
        _waitingToLaunch = true;
        // Launch calls itself again every second until no panel is open and a video is available.
        // The flag keeps Update from launching too, as currTimer is still past the interval.
        _retry = InvokeRealtime(kRetryDelay, [this] {
            _retry = {};
            _waitingToLaunch = false;
            Launch();
        });
        return;
    }
    if (flyingItem) {
        flyingItem->anchoredPosition = startPos;
        flyingItem->SetActive(true);
        flyingItem->SetAsLastSibling();
    }
    if (move) move->Begin();
}

void Timer::Restart() {
    if (move) move->Stop();
    events::Show(flyingItem, false);
    CancelRetry();  // a launch waiting from before would cut the new countdown short
    _held = false;
    currTimer = 0;
    // Switching flying_item_enabled off takes effect here: the next countdown does not begin.
    timerStarted = flying_item_enabled;
}

// Unlike Restart, this leaves timerStarted alone and sets _held, which stays set until Restart
// clears it.
void Timer::Hold() {
    if (move) move->Stop();
    events::Show(flyingItem, false);
    CancelRetry();
    _held = true;
    currTimer = 0;
}

void Timer::CancelRetry() {
    CancelInvoke(_retry);
    _retry = {};
    _waitingToLaunch = false;
}

engine::Vec2 Move::ControlPoint(engine::Vec2 from, engine::Vec2 to, int k) {
    engine::Vec2 middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // From (0, 0) to (200, 400) the midpoint is (100, 200), so segment 0 gets (-500, 200) and
    // segment 1 gets (700, 200). The curve bends only half as far as its control point: segment 0
    // passes x = -200 halfway, 300 left of the midpoint.
    middle.x += k % 2 == 0 ? -kBulge : kBulge;
    return middle;
}

engine::Vec2 Move::Bezier(engine::Vec2 a, engine::Vec2 control, engine::Vec2 b, float t) {
    const float u = 1 - t;
    // A quadratic curve: t = 0 gives a, t = 1 gives b, and the control point only pulls the path
    // towards itself.
    return {u * u * a.x + 2 * u * t * control.x + t * t * b.x, u * u * a.y + 2 * u * t * control.y + t * t * b.y};
}

void Move::Begin() {
    // A segment needs both its ends, and SetSegment reads waypoint k + 1 without a check.
    if (waypoints.size() < 2) return;
    flying = true;
    SetSegment(0);
    if (timer && timer->flyingItem) {
        timer->flyingItem->anchoredPosition = waypoints[0];
        timer->flyingItem->SetTrigger("Start");
    }
}

void Move::SetSegment(int k) {
    currentWaypoint = k;
    count = 0;
    startPoint = waypoints[k];
    endPoint = waypoints[k + 1];
    middlePoint = ControlPoint(startPoint, endPoint, k);
}

void Move::Stop() { flying = false; }

void Move::Update() {
    if (!flying || !timer || !timer->flyingItem) return;
    // At 0.42 segments a second one arc takes about 2.4 s. The cap at 1 lands the last step on
    // endPoint, so the distance test below is sure to pass.
    count = std::min(1.f, count + speed * static_cast<float>(GetTime().unscaledDeltaTime));
    const engine::Vec2 at = Bezier(startPoint, middlePoint, endPoint, count);
    timer->flyingItem->anchoredPosition = at;
    const float dx = at.x - endPoint.x;
    const float dy = at.y - endPoint.y;
    if (std::sqrt(dx * dx + dy * dy) >= kArrivedDistance) return;
    // With four waypoints the segments are 0, 1 and 2: at 1 the test 3 < 4 moves on to segment 2,
    // at 2 the test 4 < 4 fails and the flight ends.
    if (currentWaypoint + 2 < static_cast<int>(waypoints.size())) {
        SetSegment(currentWaypoint + 1);
        return;
    }
    timer->Restart();
}

void Reward::Start() {
    if (!timer) timer = Get<Timer>();
    events::RegisterReward(GetScene(), Ads::VideoType::FlyingItem, [this] { OnVideoWatched(); });
}

// A missing manager, upgrade or UI item makes the price 0, and OnVideoWatched then owes nothing. A
// next price of 1000 gives 250.
double Reward::NextReward() const {
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    Upgrades::UpgradeBase* weapons = upgrades ? upgrades->At(Upgrades::kBetterBoxesPosition) : nullptr;
    const double price = weapons && weapons->UIItem ? weapons->UIItem->GetNextUpgradeCost() : 0;
    return price * kPriceShare;
}

void Reward::OnVideoWatched() {
    engine::Scene& scene = GetScene();
    // The countdown waits for the reward panel: it restarts from 0 when the panel closes.
    if (timer) timer->Hold();
    rewardValue = NextReward();
    const std::string amount = Utilities::NiceCurrencyFormat(rewardValue, 2);
    auto term = [&scene](const std::string& t) {
        platform::Localisation* texts = scene.Services().localisation;
        return texts ? texts->Get(t) : t;
    };
    const std::string message = term("YOU GOT") + " " + amount + " " + term("COINS BOOST! NICE!");
    hooks::SendAnalyticsEvent(scene, "rewarded_shown_flying_item", {});
    // The player caught the item and watched the video: the coins are theirs even when the game
    // goes away before they close the panel.
    if (rewardValue > 0) OwedReward::Of(*this, _owed).Owe(rewardValue);
    // This runs after OnVideoWatched has returned when a panel is shown, so it keeps its own copy
    // of the amount text.
    auto closed = [this, amount] {
        events::SetText(coinsRewardEffectText, amount);
        // Nothing to fly when the app going away has credited it already.
        const double coins = _owed ? _owed->Take().coins : 0;
        if (coins > 0) hooks::PlayCoinRewardEffect(GetScene(), coins);
        if (timer) timer->Restart();
    };
    // With no panel to close, the closing step runs at once; otherwise the countdown would stay
    // held.
    if (auto* effect = Get<VideoWatchedEffect>())
        effect->Show(rewardSprite, message, closed);
    else
        closed();
}

double Reward::Owed() const { return _owed ? _owed->Total().coins : 0; }

void ButtonHandler::OnClick() {
    if (!timer || !timer->move || !timer->move->flying) return;
    if (hooks::IsVideoAvailable(GetScene())) {
        // The item flies on after the request; it is OnVideoWatched that stops and hides it
        // through Hold.
        if (auto* ads = Get<Ads::AdsManager>()) ads->ShowRewardedVideo(Ads::VideoType::FlyingItem);
        return;
    }
    timer->Restart();
}

}  // namespace Features::FlyingItem
