/*
 * Runs a one-time offer and the timed trial behind it. Update arms the offer and drops a box, the
 * box's tap opens the start panel, and its button starts the trial, which Update then counts down
 * while it taps the clicker. The running flag and the seconds left are the shared state: the end
 * time is stored from them on start, pause and quit, and Start rebuilds them from it.
 */
#include "events/board/GoldenFinger.hpp"

#include <cmath>

#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "events/TimedCrate.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Clock.hpp"
#include "platform/DateTime.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace {

void Play(engine::Scene& scene, Sounds sound) {
    if (auto* manager = scene.Get<SoundManager>()) manager->PlaySound(sound);
}

}  // namespace

void GoldenFinger::Start() {
    Show(false);
    engine::Scene& scene = GetScene();
    const platform::Prefs* prefs = scene.Services().prefs;
    const platform::Clock* clock = scene.Services().clock;
    if (!prefs || !clock || !prefs->HasKey(kTimeToEndKey)) return;
    // A trial that was running when the game went away: resumed if time is left.
    auto end = platform::DateTime::FromStoredText(prefs->GetString(kTimeToEndKey), *clock);
    if (!end) return;
    const double left = (clock->ToUniversal(*end) - clock->UtcNow()).TotalSeconds();
    // A trial that ran out while the game was away is not resumed, and no end panel shows for it.
    if (left <= 0) return;
    // The cap matters when the device clock was set back: 4000 seconds left would become the 300
    // of a full trial.
    timer = std::min<double>(left, freeSeconds);
    forFreeActivated = true;
    Show(true);
}

void GoldenFinger::Update() {
    engine::Scene& scene = GetScene();
    const double dt = GetTime().deltaTime;
    _playSeconds += GetTime().unscaledDeltaTime;
    // Play time is unscaled and counts from this start only. The armed flag and the box check keep
    // a second box from being offered while one is waiting or on the board.
    if (!Offered() && !_spawnArmed && !BoxOnBoard() && !forFreeActivated && _playSeconds >= kOfferAfterSeconds &&
        hooks::TutorialCurrentStep(scene) == TutorialStep::Finished && !AnyUpgradeBought())
        AllowToSpawn();
    // The flag stays set until a drop succeeds, so a failed drop is tried again on the next frame.
    if (_spawnArmed) {
        if (TimedCrate::Drop(scene, std::string(kBoxKind), "crate_gift",
                             [this](TimedCrate&) { GiveGoldenFingerForFree(); })) {
            _spawnArmed = false;
            Play(scene, Sounds::DropBox);
        }
    }
    if (!forFreeActivated) return;
    timer -= dt;
    if (timer <= 0) {
        // The return keeps a finished trial from tapping or writing its time once more in this
        // frame.
        End(true);
        return;
    }
    // The finger taps the drop slider: ten taps fill it.
    _tapTimer += dt;
    // A long frame makes up its taps: 1.2 s gives two and carries 0.2 s over.
    while (_tapTimer >= kTapSeconds) {
        _tapTimer -= kTapSeconds;
        // A tap that finds the clicker inactive or its countdown at zero is spent, not saved up.
        // Otherwise it takes a tenth of the whole interval, so 1 s of a 10 s one.
        if (auto* clicker = scene.Get<Clicker>(); clicker && clicker->_isActivated && clicker->_currTimer > 0) {
            clicker->_currTimer -= clicker->_destinationSeconds * kTapShare;
            Play(scene, Sounds::Clicker);
        }
    }
    ShowTime();
}

void GoldenFinger::AllowToSpawn() { _spawnArmed = true; }

bool GoldenFinger::BoxOnBoard() const {
    return !CratesOfKind(const_cast<engine::Scene&>(GetScene()), kBoxKind).empty();
}

bool GoldenFinger::Offered() const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    return prefs && prefs->GetInt(kOfferedKey, 0) == 1;
}

bool GoldenFinger::AnyUpgradeBought() const {
    const auto* upgrades = GetScene().Get<Upgrades::UpgradesManager>();
    if (!upgrades) return false;
    for (const auto* upgrade : upgrades->Upgrades)
        if (upgrade && upgrade->CurrentLevel > 0) return true;
    return false;
}

void GoldenFinger::GiveGoldenFingerForFree() {
    // The offer counts as used from the box's tap, not from its drop, so a box that was never
    // tapped leaves it open for a later start.
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kOfferedKey, 1);
    GiveGoldenFingerForFreeWithDelay();
}

void GoldenFinger::GiveGoldenFingerForFreeWithDelay() {
    if (!StartPanel) return;
    StartPanel->SetActive(true);
    StartPanel->SetAsLastSibling();
    Play(GetScene(), Sounds::GotGift);
}

void GoldenFinger::OnClick_TryForFree() {
    Play(GetScene(), Sounds::ClosePanel);
    if (StartPanel) StartPanel->SetActive(false);
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kOfferedKey, 1);
    timer = freeSeconds;
    forFreeActivated = true;
    _tapTimer = 0;
    Show(true);
    StoreTimeToEnd();  // a kill before the next pause still finds the trial
}

void GoldenFinger::OnClick_EndGoldenFinger() { End(false); }

void GoldenFinger::OnClick_CloseEnd() {
    if (EndPanel) EndPanel->SetActive(false);
    Play(GetScene(), Sounds::ClosePanel);
}

void GoldenFinger::End(bool withPanel) {
    forFreeActivated = false;
    timer = 0;
    Show(false);
    // Without the key, the next start cannot resume a trial that has ended.
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->DeleteKey(kTimeToEndKey);
    if (!withPanel || !EndPanel) return;
    EndPanel->SetActive(true);
    EndPanel->SetAsLastSibling();
    Play(GetScene(), Sounds::OpenPanel);
}

void GoldenFinger::OnApplicationPause(bool paused) {
    if (paused) StoreTimeToEnd();
}

void GoldenFinger::OnApplicationQuit() { StoreTimeToEnd(); }

void GoldenFinger::StoreTimeToEnd() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    const platform::Clock* clock = GetScene().Services().clock;
    // With no trial running nothing is written, so a later pause or quit does not bring back the
    // key that End deleted.
    if (!prefs || !clock || !forFreeActivated) return;
    // Whole seconds left, as the trial's clock shows them.
    const auto end = clock->UtcNow() + platform::TimeSpan::FromSeconds(std::floor(timer));
    prefs->SetString(kTimeToEndKey, end.ToStoredText(*clock));
}

void GoldenFinger::Show(bool on) {
    if (GoldenFingerOnClicker) GoldenFingerOnClicker->SetActive(on);
    if (TimerText) TimerText->SetActive(on);
    // No countdown value equals -1, so the next ShowTime is sure to write the label.
    _shownSeconds = -1;
    if (on) ShowTime();
}

void GoldenFinger::ShowTime() {
    if (!TimerText || !TimerText->text) return;
    // Whole seconds up, as a countdown shows them.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, timer) - 1e-6));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    TimerText->text->text = Utilities::FloatToTime(static_cast<float>(seconds), "#00:00");
}
