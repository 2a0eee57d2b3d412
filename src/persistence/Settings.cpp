/*
 * Keeps four on/off flags in step with the preferences, the switch images, the audio sources and
 * the analytics pipeline. Start reads the stored flags and applies them. After that the click
 * handlers work from the flags in memory: they store, flip, redraw and apply the effect without
 * reading the preferences again. A service the scene lacks is skipped, so a switch still flips for
 * the session.
 */
#include "persistence/Settings.hpp"

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/Notifications.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

void Settings::Start() {
    // Has to precede the SetVolume calls below, which need the source ids filled in.
    if (auto* soundManager = Get<SoundManager>()) {
        if (!effectsSource) effectsSource = soundManager->EffectsSource();
        if (!musicSource) musicSource = soundManager->MusicSource();
    }
    _musicOn = ReadOn(kMusicKey);
    _soundOn = ReadOn(kSoundKey);
    _notificationsOn = ReadOn(kNotificationsKey);
    _analyticsOn = ReadOn(kAnalyticsKey);
    Show(musicSwitch, _musicOn);
    Show(soundSwitch, _soundOn);
    Show(notificationsSwitch, _notificationsOn);
    Show(analyticsSwitch, _analyticsOn);
    ApplyAnalytics();
    // Only muted sources are touched: applying kMusicOnVolume here would replace the volume the
    // scene chose, such as the sound manager's default 0.5, with 0.6.
    if (!_musicOn) SetVolume(musicSource, 0.f);
    if (!_soundOn) SetVolume(effectsSource, 0.f);
}

void Settings::OnClick_Music() {
    // Must run before the flip, because Store expects the old state; the other way round,
    // switching off would write 0 and the music would be on again at the next start.
    Store(kMusicKey, _musicOn);
    _musicOn = !_musicOn;
    Show(musicSwitch, _musicOn);
    SetVolume(musicSource, _musicOn ? kMusicOnVolume : 0.f);
    PlayClick();
}

void Settings::OnClick_Sound() {
    Store(kSoundKey, _soundOn);
    _soundOn = !_soundOn;
    Show(soundSwitch, _soundOn);
    SetVolume(effectsSource, _soundOn ? kSoundOnVolume : 0.f);
    PlayClick();  // silent right after muting: it plays on the muted source
}

void Settings::OnClick_Notification() {
    Store(kNotificationsKey, _notificationsOn);
    _notificationsOn = !_notificationsOn;
    Show(notificationsSwitch, _notificationsOn);
    if (!_notificationsOn)
        if (platform::Notifications* device = GetScene().Services().notifications) device->CancelAll();
    PlayClick();
}

void Settings::OnClick_Analytics() {
    Store(kAnalyticsKey, _analyticsOn);
    _analyticsOn = !_analyticsOn;
    Show(analyticsSwitch, _analyticsOn);
    ApplyAnalytics();
    PlayClick();
}

// Start calls this too, so a stored "off" reaches the pipeline without a click.
void Settings::ApplyAnalytics() {
    if (platform::AnalyticsPipeline* pipeline = GetScene().Services().analyticsPipeline)
        pipeline->SetEnabled(_analyticsOn);
}

bool Settings::ReadOn(std::string_view key) const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    // Without preferences the switch counts as on; any stored number other than 0, not just 1,
    // counts as off.
    return !prefs || prefs->GetInt(key, 0) == 0;
}

// The key keeps the state before the press, so it reads 1 once the switch is off.
void Settings::Store(std::string_view key, bool wasOn) {
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(key, wasOn ? 1 : 0);
}

void Settings::SetVolume(platform::AudioSourceId source, float volume) {
    if (platform::Audio* audio = GetScene().Services().audio) audio->SetVolume(source, volume);
}

void Settings::Show(const Switch& item, bool on) {
    if (item.image && item.image->image) item.image->image->sprite = on ? item.onSprite : item.offSprite;
}

void Settings::PlayClick() {
    if (auto* soundManager = Get<SoundManager>()) soundManager->PlaySound(Sounds::ButtonClick);
}
