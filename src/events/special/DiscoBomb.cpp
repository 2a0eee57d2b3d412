/*
 * Counts down to a disco bomb, drops it as a box on the board and runs the timed effect that its
 * video pays for. The spawner turns a finished countdown into repeated attempts, which stop once a
 * bomb is placed. The manager grants the time when the video is watched, starts the effect when
 * the reward panel closes, and restarts the spawner's countdown when the effect ends. The income
 * factor and the speed-up are callbacks that read `EffectEnabled`, while the clock, the music and
 * the rays are switched directly. The seconds left are kept in the preferences, so the next start
 * can go on with them.
 */
#include "events/special/DiscoBomb.hpp"

#include <algorithm>

#include "core/Cell.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/ProductionFactors.hpp"
#include "core/SpeedUps.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/EventsUi.hpp"
#include "events/GameEvents.hpp"
#include "events/special/DiscoRaysEffect.hpp"
#include "events/special/SpecialBoxDrop.hpp"
#include "events/special/SpecialText.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Audio.hpp"

namespace GameEvents {

void DiscoBombSpawner::Awake() {
    ConfigHandler::BindIn(*this, "instant_bonus_boogiebomb", &Enabled);
    ConfigHandler::BindIn(*this, "boogiebomb_frequency", &Frequency);
    // The fourth minion of a first run starts the countdown, switched on or not.
    Discoveries::Of(GetScene()).Join(*this, 310, [this](int level) {
        // No gold and no stars mark a first run; players with either are handled in `Start`.
        auto* gm = Get<GameManager>();
        if (level == 3 && gm && gm->TotalGold == 0 && gm->TotalStars == 0) StartTimer();
    });
}

void DiscoBombSpawner::Start() {
    Invoke(kInitDelay, [this] {
        auto* minions = Get<MinionsManager>();
        auto* gm = Get<GameManager>();
        const bool reached = minions && minions->LastUnlockedMinion >= 3;
        // A first run that has not reached the fourth minion starts no countdown here: the
        // discovery callback in `Awake` does it later.
        if (Enabled && (reached || (gm && (gm->TotalGold > 0 || gm->TotalStars > 0)))) StartTimer();
    });
}

void DiscoBombSpawner::StopAttempts() {
    if (_attempts) CancelInvoke(_attempts);
    _attempts = {};
}

// Begins a full countdown even when one is already running, and cancels the attempts of a bomb
// that had come due.
void DiscoBombSpawner::StartTimer() {
    StopAttempts();
    timer = Frequency;
    timerStarted = true;
}

void DiscoBombSpawner::Update() {
    if (!timerStarted) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    if (timer > 0) return;
    // Cleared before the attempts begin, so one countdown starts them only once.
    timerStarted = false;
    attempts = 0;
    StopAttempts();
    _attempts = InvokeRepeating(0, kAttemptPeriod, [this] { TryDrop(); });
}

// Asked afresh on each attempt, so a cell or a video that becomes available later lets the bomb
// drop at the next 2 s step.
bool DiscoBombSpawner::CanDrop() const {
    auto* map = Get<Map>();
    return map && map->IsFreeCellAvailable() && !BoxOnBoard(GetScene(), EventType::BoogieBomb) &&
           hooks::IsVideoAvailable(GetScene());
}

// Counts the attempt even when the conditions fail; a null result leaves the repetition running.
GameEventObject* DiscoBombSpawner::TryDrop() {
    ++attempts;
    return CanDrop() ? Drop() : nullptr;
}

// A cell that turns out taken keeps the attempts going: the next one, 2 s later, tries another.
GameEventObject* DiscoBombSpawner::Drop() {
    Cell* cell = TakeCellForBox(GetScene());
    if (!cell) return nullptr;
    StopAttempts();
    GameEventObject& bomb = PutBoxInCell(GetScene(), *cell, boxPrefab);
    BoxesSpawner::SetBoxPosition(GetScene(), *bomb.GetNode());
    if (auto* slider = bomb.GetNode()->GetComponent<DestroyBoxSlider>()) slider->StartTimer();
    return &bomb;
}

void DiscoBombManager::Awake() {
    ConfigHandler::BindIn(*this, "boogiebomb_multiplyspeed_factor", &MultiplySpeedFactor);
    ConfigHandler::BindIn(*this, "boogiebomb_multiplyprofit_factor", &MulpliplyProfitFactor);
    ConfigHandler::BindIn(*this, "boogiebomb_duration", &Duration);
    // After the tanks, before the upgrade prestige's income factor.
    ProductionFactors::Of(GetScene()).Register(*this, 200, "disco bomb", [this] {
        // A factor of 1 changes nothing, so the callback can stay registered while no bomb runs.
        return EffectEnabled ? static_cast<double>(MulpliplyProfitFactor) : 1.0;
    });
    SpeedUps::Of(GetScene()).Register(
        *this, kSpeedUpName, {true, true}, [this] { return EffectEnabled; }, [this] { return MultiplySpeedFactor; });
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::DiscoBomb, [this] { OnVideoWatched(); });
}

void DiscoBombManager::Start() {
    onVideoEffectClose = [this] {
        // Cleared before the effect starts, because `StartEffect` stores running plus owed time:
        // with a `Duration` of 15 the same 30 s would otherwise be stored as 60.
        _owed = false;
        StartEffect(2.0 * Duration);
    };
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    const float left = prefs ? prefs->GetFloat(kSecondsLeftKey, 0) : 0;
    // At most one bomb's time is resumed: with a `Duration` of 15, a stored 12 gives 12 s and a
    // stored 50 gives 30 s.
    if (left > 0) Invoke(kResumeDelay, [this, left] { StartEffect(std::min<double>(left, 2.0 * Duration)); });
}

// The text names `Duration`, not the doubled game time: 30 game seconds at twice the speed pass in
// 15 real ones.
std::string DiscoBombManager::RewardText() {
    engine::Scene& scene = GetScene();
    auto t = [&](const char* term) { return special::Localised(scene, term); };
    return "x" + special::ShortNumber(MultiplySpeedFactor) + " " + t("TIME BOOST") + " \nx" +
           special::ShortNumber(MulpliplyProfitFactor) + " " + t("PROFIT BOOST") + " \n" + t("for") + " " +
           std::to_string(static_cast<int>(Duration)) + " " + t("seconds") + "!";
}

void DiscoBombManager::OnVideoWatched() {
    _owed = true;
    StoreSecondsLeft(2.0 * Duration);  // owed from now: a quit while the panel shows keeps it
    special::ShowReward(GetScene(), RewardText(), rewardSprite, onVideoEffectClose);
    hooks::SendAnalyticsEvent(GetScene(), "boogiebomb_shown", {});
}

// A second bomb while one runs adds its time to what is left.
void DiscoBombManager::StartEffect(double gameSeconds) {
    const double now = GetTime().time;
    // A bomb with 10 s left plus 30 new ones ends 40 s from now. The `max` covers an end time that
    // has passed before `EndEffect` has run.
    _endsAt = (EffectEnabled ? std::max(_endsAt, now) : now) + gameSeconds;
    EffectEnabled = true;
    // The earlier end call would otherwise cut the extended effect short.
    CancelInvoke(_end);
    _end = Invoke(_endsAt - now, [this] { EndEffect(); });
    // The faster of the bomb's speed and another running speed-up's.
    GetScene().GetTime().timeScale =
        std::max(MultiplySpeedFactor, SpeedUps::Of(GetScene()).ClockScaleWithout(GetScene(), kSpeedUpName));
    // The rays restart their own stop timer, so they get the whole time left and not just the part
    // added.
    if (discoRaysEffect) discoRaysEffect->StartEffect(_endsAt - now);
    SetMusicPitch(kMusicPitch);
    StoreSecondsLeft(OwedSeconds());
}

// Goes back to whatever the other speed-ups ask for, not to fixed values: the clock takes their
// scale, and the pitch drops to 1 only if none of them holds it.
void DiscoBombManager::EndEffect() {
    if (!EffectEnabled) return;
    CancelInvoke(_end);
    EffectEnabled = false;
    engine::Scene& scene = GetScene();
    SpeedUps& speedUps = SpeedUps::Of(scene);
    scene.GetTime().timeScale = speedUps.ClockScaleWithout(scene, kSpeedUpName);
    if (!speedUps.PitchHeld(scene, kSpeedUpName)) SetMusicPitch(1);
    if (auto* spawner = Get<DiscoBombSpawner>()) spawner->StartTimer();
    if (discoRaysEffect) discoRaysEffect->StopEffect();
    // Stores 0 unless another bomb is paid for and its panel still shows; then its 2 × `Duration`
    // stays stored.
    StoreSecondsLeft(OwedSeconds());
}

double DiscoBombManager::SecondsLeft() const { return EffectEnabled ? std::max(0.0, _endsAt - GetTime().time) : 0; }

void DiscoBombManager::SetMusicPitch(float pitch) {
    auto* sound = Get<SoundManager>();
    platform::Audio* audio = GetScene().Services().audio;
    if (sound && audio) audio->SetPitch(sound->MusicSource(), pitch);
}

void DiscoBombManager::StoreSecondsLeft(double seconds) {
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetFloat(kSecondsLeftKey, static_cast<float>(seconds));
}

double DiscoBombManager::OwedSeconds() const { return SecondsLeft() + (_owed ? 2.0 * Duration : 0); }

// The stored time is not updated while the effect runs down, so a pause is where the seconds
// already used get written.
void DiscoBombManager::OnApplicationPause(bool paused) {
    if (paused && EffectEnabled) StoreSecondsLeft(OwedSeconds());
}

void DiscoBombManager::OnApplicationQuit() { OnApplicationPause(true); }

// Another scene comes: the time left goes with it, and the clock and the music go back.
void DiscoBombManager::OnDestroy() {
    // Without a running effect there is nothing to undo, and an owed bomb was stored when its
    // video paid.
    if (!EffectEnabled) return;
    // Must come before the flag is cleared, since `SecondsLeft` gives 0 afterwards. `EndEffect`
    // would not do here: it stores the running time as used up.
    OnApplicationPause(true);
    EffectEnabled = false;
    GetScene().GetTime().timeScale = 1;
    SetMusicPitch(1);
}

}  // namespace GameEvents
