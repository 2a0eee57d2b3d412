#include "events/boosters/RoundBoosterHandler.hpp"

#include <algorithm>

#include "core/FeatureHooks.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/EventsUi.hpp"
#include "events/MagnetMerge.hpp"
#include "ui/Utilities.hpp"

namespace RoundBooster {

namespace {

constexpr const char* kTimerFormat = "#00:00";

}  // namespace

void RoundBoosterHandler::Awake() {
    ProductionFactors& factors = ProductionFactors::Of(GetScene());
    factors.Register(*this, kCoinsX2Place, "coins booster x2", [this] { return CoinsBoosterActivated ? 2.0 : 1.0; });
    factors.Register(*this, kCoinsX10Place, "coins booster x10", [this] { return CoinsBoosterX10Activated ? 10.0 : 1.0; });
    // The simple version's prestige stops the three round boosters, after the offer is withdrawn.
    PrestigeListeners::Of(GetScene()).Join(*this, 295, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (kind != PrestigeKind::Upgrades || moment != PrestigeMoment::RunReset) return;
        StopCoins();
        StopMagnet();
        StopSpeedUp();
    });
}

bool RoundBoosterHandler::Simple() const { return hooks::SimpleVersionEnabled(GetScene()); }

Tickets::MagnetMerge* RoundBoosterHandler::Magnet() const {
    return magnetMerge ? magnetMerge : Get<Tickets::MagnetMerge>();
}

float RoundBoosterHandler::Duration() const {
    auto* spawner = boxesSpawner ? boxesSpawner : Get<GameEvents::BoxesSpawner>();
    return static_cast<float>(spawner ? spawner->SimpleVersionRoundBoostersDuration : kDefaultDuration);
}

void RoundBoosterHandler::StartMagnet() {
    Tickets::MagnetMerge* magnet = Magnet();
    if (!Simple()) {
        if (magnet) magnet->StartEffect(kClassicMagnetSeconds);
        return;
    }
    const float d = Duration();
    if (magnet) magnet->StartEffect(d);
    magnetActivated = true;
    magnetTimer = d;
}

void RoundBoosterHandler::StopMagnet() {
    if (Simple()) magnetActivated = false;  // the magnet itself ends on its own timer
}

void RoundBoosterHandler::StartSpeedUp() {
    GetScene().GetTime().timeScale = kSpeedUpScale;
    if (!Simple()) return;
    events::Show(speedUpTimerIndicator, true);
    speedUpActivated = true;
    speedUpTimer = Duration();
    events::SetText(speedUpTimerText, Utilities::FloatToTime(speedUpTimer, kTimerFormat));
}

void RoundBoosterHandler::StopSpeedUp() {
    // Only the speed this booster set goes back to normal: a pinata or another speed-up that took
    // over the clock keeps it.
    float& scale = GetScene().GetTime().timeScale;
    if (scale == kSpeedUpScale) scale = 1;
    if (!Simple()) return;
    events::Show(speedUpTimerIndicator, false);
    speedUpActivated = false;
}

void RoundBoosterHandler::StartCoins() {
    const bool running = CoinsBoosterActivated || CoinsBoosterX10Activated;
    CoinsBoosterActivated = true;
    if (!Simple()) return;
    events::Show(coinsTimerIndicator, true);
    // A round booster never shortens a longer coins booster of the cards event.
    coinsTimer = running ? std::max(coinsTimer, Duration()) : Duration();
    ShowCoinsTimer();
}

void RoundBoosterHandler::StopCoins() {
    CoinsBoosterActivated = false;
    if (Simple()) events::Show(coinsTimerIndicator, false);
}

void RoundBoosterHandler::StopCoinsIfDue() {
    if (coinsTimer <= 0) StopCoins();
}

void RoundBoosterHandler::StartMagnetFromCardEvent() {
    if (Tickets::MagnetMerge* magnet = Magnet()) magnet->StartEffect(kCardMagnetSeconds);
    magnetActivated = true;
    magnetTimer = kCardMagnetSeconds;
}

void RoundBoosterHandler::StartCoinsX2FromCardEvent() {
    CoinsBoosterActivated = true;
    coinsTimer = kCardCoinsX2Seconds;  // the later start sets the shared countdown
    if (Simple()) events::Show(coinsTimerIndicator, true);
    ShowCoinsTimer();
}

void RoundBoosterHandler::StartCoinsX10FromCardEvent() {
    CoinsBoosterX10Activated = true;
    coinsTimer = kCardCoinsX10Seconds;
    if (Simple()) events::Show(coinsTimerIndicator, true);
    ShowCoinsTimer();
}

void RoundBoosterHandler::ShowCoinsTimer() {
    events::SetText(coinsTimerText, Utilities::FloatToTime(std::max(0.f, coinsTimer), kTimerFormat));
}

// In this order every frame, on real time. The two coins boosters share one countdown: while both
// run it falls twice a frame, and the end of either ends both.
void RoundBoosterHandler::Update() {
    const auto dt = static_cast<float>(GetTime().unscaledDeltaTime);
    if (magnetActivated) {
        magnetTimer -= dt;
        if (magnetTimer < 0) {
            magnetTimer = 0;
            magnetActivated = false;  // the magnet itself ends on its own timer
        }
    }
    if (speedUpActivated) {
        speedUpTimer -= dt;
        if (speedUpTimer < 0) {
            speedUpTimer = 0;
            StopSpeedUp();
        }
        events::SetText(speedUpTimerText, Utilities::FloatToTime(speedUpTimer, kTimerFormat));
    }
    if (CoinsBoosterActivated) {
        coinsTimer -= dt;
        if (coinsTimer < 0) {
            coinsTimer = 0;
            StopCoins();
        }
        ShowCoinsTimer();
    }
    if (CoinsBoosterX10Activated) {
        coinsTimer -= dt;
        if (coinsTimer < 0) {
            coinsTimer = 0;
            StopCoins();
            CoinsBoosterX10Activated = false;
        }
        ShowCoinsTimer();
    }
}

}  // namespace RoundBooster
