/*
 * Checks how stored integer keys become switch states, sprites and source volumes, and how a press
 * turns them back into keys. A test stores its keys first, then StartScene adds the sound manager
 * and the settings, wires three image nodes and runs a frame. From there a press is judged by what
 * it leaves behind: the key in prefs, the sprite on the node, and the volumes and events held by
 * the recording audio. The last test builds the game scene instead and presses its buttons by
 * path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "persistence/Settings.hpp"
#include "persistence/SoundManager.hpp"
#include "scenes/GameScene.hpp"

namespace {

using Kind = platform::AudioEvent::Kind;

// The settings over the sound manager's two sources, started from whatever keys a test stored.
struct SettingsTest : ::testing::Test, GameFixture {
    SoundManager* sounds = nullptr;
    Settings* settings = nullptr;
    engine::Node* musicImage = nullptr;
    engine::Node* soundImage = nullptr;
    engine::Node* notificationsImage = nullptr;

    // Store any keys before calling this, since the switches take their state during the start.
    // The image nodes and the 0.4 volume must be in place before the frame runs, because that
    // frame draws the sprites and applies the mutes.
    void StartScene() {
        sounds = &scene.Add<SoundManager>();
        sounds->musicVolume = 0.4f;  // the scene's own music volume
        settings = &scene.Add<Settings>();
        musicImage = &SwitchImage("Music", settings->musicSwitch);
        soundImage = &SwitchImage("Sound", settings->soundSwitch);
        notificationsImage = &SwitchImage("Notifications", settings->notificationsSwitch);
        Frames(1);
        // Taking the start events here empties the record, so a later ClickVolume sees only the
        // press. They are kept because one test checks how loud the music started.
        startEvents = audio.Take();
    }
    std::vector<platform::AudioEvent> startEvents;
    float MusicVolume() const { return audio.Volume(sounds->MusicSource()); }
    float EffectsVolume() const { return audio.Volume(sounds->EffectsSource()); }
    // An absent key comes back as nullopt and not as 0, because a stored 0 has a meaning of its
    // own here: on.
    std::optional<int> Key(std::string_view key) const {
        if (!prefs.HasKey(key)) return std::nullopt;
        return prefs.GetInt(key);
    }
    // The one sound a press plays: its volume (0 when the effects are muted).
    float ClickVolume() {
        // Take empties the record, so call this once after each press. Two presses in a row would
        // leave two events and fail the count.
        auto events = audio.Take();
        EXPECT_EQ(events.size(), 1u);
        // EXPECT_EQ does not leave the function, so this return keeps events[0] from being read
        // when the list is empty. No volume equals -1, so the caller's comparison fails as well.
        if (events.size() != 1u) return -1;
        EXPECT_EQ(events[0].kind, Kind::OneShot);
        EXPECT_EQ(events[0].clip, "ButtonClick");
        return events[0].volume;
    }

private:
    engine::Node& SwitchImage(const std::string& name, Settings::Switch& item) {
        engine::Node& node = scene.Root().AddChild(name);
        // The placeholder sprite matches neither state, so a switch that is not drawn at the start
        // shows up as a failure.
        node.AddImage("unset");
        item = {&node, name + "_on", name + "_off"};
        return node;
    }
};

TEST_F(SettingsTest, FreshInstallHasEverythingOnAndWritesNothing) {
    StartScene();
    EXPECT_TRUE(settings->_musicOn);
    EXPECT_TRUE(settings->_soundOn);
    EXPECT_TRUE(settings->IsNotificationsEnable());
    EXPECT_EQ(musicImage->image->sprite, "Music_on");
    EXPECT_EQ(soundImage->image->sprite, "Sound_on");
    EXPECT_EQ(notificationsImage->image->sprite, "Notifications_on");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);  // on: the scene's volumes stay
    EXPECT_FLOAT_EQ(EffectsVolume(), 1.0f);
    // Falling back to the defaults must not store them: the keys appear only once a switch is
    // pressed.
    EXPECT_TRUE(prefs.Entries().empty());
}

TEST_F(SettingsTest, StoredKeysMuteAtStart) {
    // A stored 1 means off, whatever the key's name suggests. All three switches read their keys
    // the same way.
    prefs.SetInt("MusicOn", 1);
    prefs.SetInt("SoundOn", 1);
    prefs.SetInt("NotificationsOn", 1);
    StartScene();
    EXPECT_FALSE(settings->_musicOn);
    EXPECT_FALSE(settings->_soundOn);
    EXPECT_FALSE(settings->IsNotificationsEnable());
    EXPECT_EQ(musicImage->image->sprite, "Music_off");
    EXPECT_EQ(soundImage->image->sprite, "Sound_off");
    EXPECT_EQ(notificationsImage->image->sprite, "Notifications_off");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.f);
    // The music loop starts after the settings muted it: not one frame of it is heard.
    ASSERT_EQ(startEvents.size(), 1u);
    EXPECT_EQ(startEvents[0].clip, "Music");
    EXPECT_FLOAT_EQ(startEvents[0].volume, 0.f);
}

TEST_F(SettingsTest, KeysHoldZeroForOn) {
    prefs.SetInt("MusicOn", 0);
    prefs.SetInt("SoundOn", 2);  // anything but 0 is off
    StartScene();
    EXPECT_TRUE(settings->_musicOn);
    EXPECT_FALSE(settings->_soundOn);
    // No key was stored for this switch, and it ends up on just as a stored 0 would.
    EXPECT_TRUE(settings->IsNotificationsEnable());
}

// A press writes the old state as a number and then flips it. From on, it stores 1 and goes off;
// from off, it stores 0 and goes on. Since a stored 1 is read as off, the next start gets the
// state the player left.
TEST_F(SettingsTest, MusicSwitchStoresTheStateBeforeThePress) {
    StartScene();
    settings->OnClick_Music();
    EXPECT_EQ(Key("MusicOn"), 1);
    EXPECT_FALSE(settings->_musicOn);
    EXPECT_EQ(musicImage->image->sprite, "Music_off");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.f);
    // Muting the music leaves the effects source alone, so the click is still heard at full
    // volume.
    EXPECT_FLOAT_EQ(ClickVolume(), 1.f);

    settings->OnClick_Music();
    EXPECT_EQ(Key("MusicOn"), 0);
    EXPECT_TRUE(settings->_musicOn);
    EXPECT_EQ(musicImage->image->sprite, "Music_on");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.6f);  // the switch's own volume, not the scene's 0.4
    EXPECT_FLOAT_EQ(ClickVolume(), 1.f);
    // A press writes its own key only. The other two switches stay without one.
    EXPECT_FALSE(prefs.HasKey("SoundOn"));
    EXPECT_FALSE(prefs.HasKey("NotificationsOn"));
}

TEST_F(SettingsTest, SoundSwitchMutesItsOwnClick) {
    StartScene();
    settings->OnClick_Sound();
    EXPECT_EQ(Key("SoundOn"), 1);
    EXPECT_EQ(soundImage->image->sprite, "Sound_off");
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.f);
    // The click comes after the mute takes effect. It is still recorded as a one-shot, but at
    // volume 0.
    EXPECT_FLOAT_EQ(ClickVolume(), 0.f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);

    settings->OnClick_Sound();
    EXPECT_EQ(Key("SoundOn"), 0);
    EXPECT_FLOAT_EQ(EffectsVolume(), 1.f);
    // On the way back the effects volume is restored before the click, so this one is heard.
    EXPECT_FLOAT_EQ(ClickVolume(), 1.f);
}

TEST_F(SettingsTest, NotificationSwitchTouchesNoVolume) {
    // Starting from off makes the first press switch on and store 0, the reverse of the two tests
    // above.
    prefs.SetInt("NotificationsOn", 1);
    StartScene();
    settings->OnClick_Notification();
    EXPECT_EQ(Key("NotificationsOn"), 0);
    EXPECT_TRUE(settings->IsNotificationsEnable());
    EXPECT_EQ(notificationsImage->image->sprite, "Notifications_on");
    settings->OnClick_Notification();
    EXPECT_EQ(Key("NotificationsOn"), 1);
    EXPECT_FALSE(settings->IsNotificationsEnable());
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(EffectsVolume(), 1.f);
}

TEST_F(SettingsTest, HostWithoutStoreOrAudioStartsOnAndStillSwitches) {
    prefs.SetInt("MusicOn", 1);
    // Both services go before Settings is added, so the stored 1 cannot reach it and the music
    // starts on. The fixture's prefs object itself stays, which lets the last check count its
    // entries.
    services.prefs = nullptr;
    services.audio = nullptr;
    settings = &scene.Add<Settings>();
    Frames(1);
    EXPECT_TRUE(settings->_musicOn);
    settings->OnClick_Music();
    EXPECT_FALSE(settings->_musicOn);
    EXPECT_EQ(prefs.Entries().size(), 1u);  // nothing written beyond what was there
}

// The panel of the game scene: its buttons drive the switches, and an open panel counts for
// the popups that must not cover it.
TEST(SettingsPanel, ButtonsOfTheGameSceneDriveTheSwitches) {
    GameFixture f;
    // Only the sound starts off, so the same round of presses covers both directions: sound goes
    // on while music and notifications go off.
    f.prefs.SetInt("SoundOn", 1);
    scenes::BuildGameScene(f.scene);
    f.Frames(2);
    auto* ui = f.scene.Get<UIManager>();
    ASSERT_NE(ui, nullptr);
    engine::Node* panel = f.scene.Find("Canvas/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->panel);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(ui->AllPanelsClosed());

    auto click = [&f](const std::string& path) {
        engine::Node* node = f.scene.Find(path);
        // An ASSERT inside a lambda leaves only the lambda and the test goes on, so the path is
        // printed to tell which press failed.
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->button) << path;
        // The handlers are called directly, so this tests the wiring of the button and not whether
        // a tap would reach it.
        for (auto& fn : node->button->onClick) fn();
    };
    click("Canvas/SettingsButton");
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(ui->AllPanelsClosed());

    const std::string window = "Canvas/SettingsPanel/Window/";
    engine::Node* sound = f.scene.Find(window + "SoundButton");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->image->sprite, "switch_sound_off");
    click(window + "SoundButton");
    click(window + "MusicButton");
    click(window + "NotificationsButton");
    // The fallback of -1 keeps an unwritten key from passing as a stored 0.
    EXPECT_EQ(f.prefs.GetInt("SoundOn", -1), 0);  // muted at start, now back on
    EXPECT_EQ(f.prefs.GetInt("MusicOn", -1), 1);
    EXPECT_EQ(f.prefs.GetInt("NotificationsOn", -1), 1);
    EXPECT_EQ(sound->image->sprite, "switch_sound_on");

    click(window + "CloseButton");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(ui->AllPanelsClosed());
}

}  // namespace
