#include "events/WelcomeBack.hpp"

#include <algorithm>
#include <climits>

#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/OwedReward.hpp"
#include "engine/Node.hpp"
#include "engine/Time.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/EventsUi.hpp"
#include "events/RewardEffect.hpp"
#include "platform/Clock.hpp"
#include "progression/OfflineProduction.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/GameAnims.hpp"
#include "ui/Utilities.hpp"

namespace {

constexpr float kBasePeriodSeconds = 7200;  // the offline period of the gems upgrade at level 0

void PlayCoins(engine::Scene& scene, GameEvents::RewardEffect* effect, double coins) {
    if (effect)
        effect->PlayRewardEffect(coins);
    else
        hooks::PlayCoinRewardEffect(scene, coins);
}

int WholeSeconds(double seconds) {
    if (!(seconds > 0)) return 0;  // negative, and NaN
    return seconds >= INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

}  // namespace

void WelcomeBack::Start() {
    events::RegisterReward(GetScene(), Ads::VideoType::WelcomeBack, [this] { OnVideoWatched(); });
    LoadWithDelay();
}

// Going to the background credits the open panel's amount and saves (its OwedReward does, after
// this), so that a game killed in the background keeps it; the panel stays open, and a video can
// still multiply it.
void WelcomeBack::OnApplicationPause(bool paused) {
    if (paused) {
        CancelInvoke(_keepAlive);
        _keepAlive = {};
        RecordQuitTime();
    } else {
        LoadWithDelay();
    }
}

// A quit with the panel still open pays what it offered, as closing it does (its OwedReward
// credits it, after this): the time away was measured already (and after a video, the player
// watched it for the multiplied amount).
void WelcomeBack::OnApplicationQuit() {
    RecordQuitTime();
    if (IsDoubledShown()) _tripledPaid = true;
    else if (IsShown()) _paid = true;
}

double WelcomeBack::Owed() const { return _owed ? _owed->Total().coins : 0; }

double WelcomeBack::TakeOwed() { return _owed ? _owed->Take().coins : 0; }

void WelcomeBack::RecordQuitTime() {
    if (auto now = events::LocalNow(GetScene())) events::WriteDate(GetScene(), kQuitTimeKey, *now);
}

void WelcomeBack::LoadWithDelay() { CheckAbsenceAfter(kCheckDelay); }

void WelcomeBack::CheckAbsenceAfter(double seconds) {
    CancelInvoke(_check);
    _check = Invoke(seconds, [this] {
        _check = {};
        CheckAbsence();
    });
}

void WelcomeBack::CheckAbsence() {
    engine::Scene& scene = GetScene();
    const platform::Clock* clock = scene.Services().clock;
    if (!clock || !events::PrefsOf(scene)) return;
    // A panel still open from the last absence (the app went away and came back meanwhile): the
    // new absence waits for it to close instead of being consumed unpaid.
    if (IsShown() || IsDoubledShown()) {
        CheckAbsenceAfter(kRecheckSeconds);
        return;
    }
    const auto quit = events::ReadDate(scene, kQuitTimeKey);
    // The absence is paid once: a scene started again (the simple version's scene, a second
    // check after a return) counts from here, not from the same quit.
    RecordQuitTime();
    // From here on "QuitTime" follows the game while it runs, so that a game killed without a
    // quit (what the autosave last wrote) is not paid the time it was played as time away.
    CancelInvoke(_keepAlive);
    _keepAlive = InvokeRepeating(kKeepAliveSeconds, kKeepAliveSeconds, [this] { RecordQuitTime(); });
    if (!quit) return;
    const platform::DateTime now = clock->UtcNow();
    const platform::DateTime quitUtc = clock->ToUniversal(*quit);
    // Differences in UTC, so that a change of summer time is no hour away; a clock that went
    // back before the quit pays nothing.
    const double away = (now - quitUtc).TotalSeconds();
    double doubled = 0;
    if (const auto end = events::ReadDate(scene, DoubleCoinsProduction::kKey))
        doubled = std::clamp((clock->ToUniversal(*end) - quitUtc).TotalSeconds(), 0.0, std::max(0.0, away));
    const int W = WholeSeconds(away);
    const int D = WholeSeconds(doubled);
    lastAbsence = W;
    lastDoubleSeconds = D;
    if (W < minimumAbsenceSeconds) return;
    if (!(OfflineEarnings(ProductionPerPass(), W, D, Percent(), CapSeconds()) > 0)) return;
    DisplayPanel(W, D);
}

double WelcomeBack::OfflineEarnings(double S, int W, int D, int percent, int capSeconds) {
    const int T = std::min(std::max(W, 0), std::max(capSeconds, 0));
    double earned = S * 0.5 * T / 100 * 10 * 2;
    if (percent != kBasePercent) earned = earned * percent / kBasePercent;
    if (D > 0 && earned > 0) {
        const float ratio = static_cast<float>(D) / static_cast<float>(T);
        const double bonus = earned * ratio * kBonusShare;
        if (bonus > 0) earned += bonus;
    }
    return earned;
}

int WelcomeBack::Percent() const {
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    auto* offline = upgrades ? dynamic_cast<Upgrades::OfflineProduction*>(upgrades->At(Upgrades::kOfflineProductionPosition))
                             : nullptr;
    return offline ? offline->GetCurrentOfflineProductionMultiplier() : kBasePercent;
}

// Each level of the gems group's longer offline period adds as much to the 20 minutes paid.
int WelcomeBack::CapSeconds() const {
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    if (!upgrades) return kCapSeconds;
    for (Upgrades::UpgradeBase* upgrade : upgrades->Upgrades) {
        auto* offline = dynamic_cast<Upgrades::OfflineProduction*>(upgrade);
        if (!offline || offline->Currency != Upgrades::Currency::Gems) continue;
        const float extra = offline->GetCurrentOfflinePeriod() - kBasePeriodSeconds;
        return kCapSeconds + WholeSeconds(extra);
    }
    return kCapSeconds;
}

// Without the double production's x2: a boost still running (restored at launch, or watched
// before the game went away) is paid by the bonus for its seconds within the absence, once.
double WelcomeBack::ProductionPerPass() const {
    double sum = 0;
    if (auto* map = Get<Map>())
        for (const Minion* minion : map->MinionsOnMap()) sum += minion->GetProduceCoinsWithoutDoubleProduction();
    return sum;
}

bool WelcomeBack::IsShown() const { return Panel && Panel->ActiveInHierarchy(); }
bool WelcomeBack::IsDoubledShown() const { return DoubledPanel && DoubledPanel->ActiveInHierarchy(); }

void WelcomeBack::DisplayPanel(int welcomeBackTimeSec, int doubleProdTimeSec) {
    if (IsShown()) return;
    engine::Scene& scene = GetScene();
    const int W = std::max(welcomeBackTimeSec, 0);
    const int D = std::max(doubleProdTimeSec, 0);
    _paid = false;
    _tripledPaid = false;
    events::SetTaps(watchVideoBtn, true);
    events::SetTaps(collectBtn, true);
    if (collectBtn) collectBtn->localScale = {0, 0};
    if (Panel) {
        Panel->SetActive(true);
        Panel->SetAsLastSibling();
    }
    events::SetText(TimePeriodText, Utilities::NiceReadableDaysHoursMinutesSeconds(platform::TimeSpan::FromSeconds(W)));
    events::SetText(AdBoostTimeText, Utilities::NiceReadableDaysHoursMinutesSeconds(platform::TimeSpan::FromSeconds(D)));
    events::Trigger(Panel, "Open");

    earnedCoins = OfflineEarnings(ProductionPerPass(), W, D, Percent(), CapSeconds());
    if (earnedCoins > 0) OwedReward::Of(*this, _owed).Owe(earnedCoins);
    events::SetText(RewardEffectEarnedAmountText, Utilities::NiceCurrencyFormat(earnedCoins, 2));
    if (!arrowMultiplierEnabled)
        events::SetText(RewardEffectTripleAmountText, Utilities::NiceCurrencyFormat(earnedCoins * coinsMultiplier, 2));
    if (CoinsAmountText) GameAnims::lerpTextLabel(*CoinsAmountText, 0, earnedCoins, 2, {}, 1.f);
    if (TripleCoinsAmountText) GameAnims::lerpTextLabel(*TripleCoinsAmountText, 0, 3 * earnedCoins, 2, {}, 1.f);

    hooks::PlaySound(scene, Sounds::OpenGiftPanel);
    events::Show(CloseButton, false);
    Invoke(kButtonsDelay, [this] {
        events::Show(CloseButton, true);
        events::Trigger(CloseButton, "Open");
        if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
        if (collectBtn) {
            GetScene().Tweens().Scale(*collectBtn, 1.f, kCollectGrowSeconds).SetOwner(*this);
            events::SetSprite(collectBtn, collectGreenSprite);
        }
        events::SetTaps(collectBtn, true);
    });

    _tapMultiplier = coinsMultiplier;
    events::Show(arrowNode, false);
    if (arrowMultiplierEnabled && arrowCollect) {
        coinsMultiplier = arrowCollect->multiplier;
        Invoke(kArrowDelay, [this] {
            events::Show(arrowNode, true);
            if (arrowCollect->rotator) arrowCollect->rotator->speed = kArrowSpeed;
            arrowCollect->StartRotate();
        });
    }
}

void WelcomeBack::OnClick_Double() {
    if (!IsShown() || _paid) return;
    engine::Scene& scene = GetScene();
    auto* ads = Get<Ads::AdsManager>();
    if (!ads || !ads->IsVideoAvailable()) return;
    // The video pays the multiplier shown at the tap, whatever the arrow does meanwhile.
    _tapMultiplier = arrowMultiplierEnabled && arrowCollect ? arrowCollect->multiplier : coinsMultiplier;
    if (arrowMultiplierEnabled && arrowCollect) arrowCollect->Stop();
    events::SetText(RewardEffectTripleAmountText, Utilities::NiceCurrencyFormat(earnedCoins * _tapMultiplier, 2));
    ads->ShowRewardedVideo(Ads::VideoType::WelcomeBack);
    (void)scene;
}

void WelcomeBack::OnVideoWatched() {
    if (!IsShown() || _paid) return;
    _paid = true;  // the base amount is replaced by the multiplied one
    events::Show(Panel, false);
    if (DoubledPanel) {
        DoubledPanel->SetActive(true);
        DoubledPanel->SetAsLastSibling();
    }
    // What the video adds is owed on its own: the base may have been credited already, when the
    // game went to the background.
    const double added = earnedCoins * (_tapMultiplier - 1);
    if (added > 0) OwedReward::Of(*this, _owed).Owe(added);
    earnedCoins *= _tapMultiplier;
    events::SetText(RewardEffectTripleAmountText, Utilities::NiceCurrencyFormat(earnedCoins, 2));
    if (tripleRewardEffect) tripleRewardEffect->SetStartPositionAndDisplayCoinWithDelay(static_cast<float>(kCoinShowDelay));
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    hooks::SendAnalyticsEvent(GetScene(), "rewarded_shown_offline", {});
}

void WelcomeBack::OnClick_PlayCoinEffect() {
    if (!IsShown() || _paid) return;
    _paid = true;
    events::SetTaps(collectBtn, false);
    events::SetTaps(watchVideoBtn, false);
    if (arrowCollect) arrowCollect->Stop();
    const double owed = TakeOwed();
    if (owed > 0) PlayCoins(GetScene(), rewardEffect, owed);
    events::Show(Panel, false);
    FillEmptyCells();
}

void WelcomeBack::OnClick_PlayTripleCoinEffect() {
    if (!IsDoubledShown() || _tripledPaid) return;
    _tripledPaid = true;
    // Less the base amount a trip to the background credited already.
    const double owed = TakeOwed();
    if (owed > 0) PlayCoins(GetScene(), tripleRewardEffect, owed);
    events::Show(DoubledPanel, false);
    FillEmptyCells();
}

// Closing the panel collects the base amount: the coins of the time away are never thrown away.
void WelcomeBack::OnClick_Close() {
    if (IsShown() && !_paid) {
        OnClick_PlayCoinEffect();
        return;
    }
    if (IsDoubledShown()) OnClick_PlayTripleCoinEffect();
}

void WelcomeBack::FillEmptyCells() {
    if (emptyCellsFilled) return;
    emptyCellsFilled = true;
    Invoke(kFillDebounce, [this] { emptyCellsFilled = false; });
    if (auto* crates = Get<CratesManager>()) crates->FillEmptyCells();
}
