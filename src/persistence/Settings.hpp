#pragma once

#include <string>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"
#include "platform/Audio.hpp"

namespace engine {
class Node;
}

// The switches of the settings panel: music, sound effects, notifications and analytics. Each
// key stores the opposite of its name: 0 or absent is on, 1 is off ("MusicOn" = 1 means muted).
// Notifications off cancels the reminders already scheduled; analytics off stops the events
// and empties the outbox.
class Settings : public engine::SingletonBehaviour<Settings> {
public:
    static constexpr std::string_view kMusicKey = "MusicOn";
    static constexpr std::string_view kSoundKey = "SoundOn";
    static constexpr std::string_view kNotificationsKey = "NotificationsOn";
    static constexpr std::string_view kAnalyticsKey = "AnalyticsOn";
    static constexpr float kMusicOnVolume = 0.6f;
    static constexpr float kSoundOnVolume = 1.0f;

    // A switch's image node and the sprites it shows when on and when off.
    struct Switch {
        engine::Node* image = nullptr;
        std::string onSprite;
        std::string offSprite;
    };
    Switch musicSwitch;
    Switch soundSwitch;
    Switch notificationsSwitch;
    Switch analyticsSwitch;

    // The sources the volume switches control; left unset, the sound manager's two are used.
    platform::AudioSourceId effectsSource;
    platform::AudioSourceId musicSource;

    bool _musicOn = true;
    bool _soundOn = true;
    bool _notificationsOn = true;
    bool _analyticsOn = true;

    // Reads the keys once, shows the switches and mutes what is off (what is on keeps the volume
    // the scene gave it).
    void Start() override;

    void OnClick_Music();
    void OnClick_Sound();
    void OnClick_Notification();
    void OnClick_Analytics();
    bool IsNotificationsEnable() const { return _notificationsOn; }
    bool IsAnalyticsEnabled() const { return _analyticsOn; }

private:
    bool ReadOn(std::string_view key) const;
    void Store(std::string_view key, bool wasOn);
    void SetVolume(platform::AudioSourceId source, float volume);
    void ApplyAnalytics();
    static void Show(const Switch& item, bool on);
    void PlayClick();
};
