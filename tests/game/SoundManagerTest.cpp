/*
 * Checks which requests to the sound manager reach the audio host, on which source and at what
 * volume. Requests come by enum value, by name or through the hooks, and the recording audio turns
 * those that play into events, which a test takes and compares. The music starts with the scene's
 * first frame, so the fixture runs that frame and drops its event before a test begins. The last
 * two tests build their own scenes, to cover the end of a scene and a host that has no audio.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "core/FeatureHooks.hpp"
#include "persistence/SoundManager.hpp"

namespace {

using Kind = platform::AudioEvent::Kind;

struct SoundManagerTest : ::testing::Test, GameFixture {
    // The GameFixture base is built before this member, so the scene already exists here. The
    // manager is then in place when the constructor runs the first frame.
    SoundManager& sounds = scene.Add<SoundManager>();
    SoundManagerTest() {
        Frames(1);
        audio.Take();  // the music starting
    }
};

TEST_F(SoundManagerTest, PlaysEachNamedValueOnceOnTheEffectsSource) {
    for (const auto& entry : sounds::kAll) {
        SCOPED_TRACE(std::string(entry.name));
        sounds.PlaySound(entry.value);
        // Taking the events inside the loop ties each one to the value just played, so a sound
        // that plays twice fails at its own entry.
        auto events = audio.Take();
        if (entry.value == Sounds::CoinProduce) {
            EXPECT_TRUE(events.empty());  // every payout asks for it; it stays silent
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::OneShot);
        EXPECT_EQ(events[0].clip, entry.name);
        EXPECT_EQ(events[0].source, SoundManager::kEffectsSourceName);
        EXPECT_FLOAT_EQ(events[0].volume, 1.0f);
    }
}

TEST_F(SoundManagerTest, ReservedAndOutOfRangeValuesAreSilent) {
    // 21 is the gap inside the range, while -1 and 29 lie just outside 0 to 28. The casts let
    // these numbers reach PlaySound as if they were sounds.
    for (int value : {21, -1, 29, 1000}) sounds.PlaySound(static_cast<Sounds>(value));
    hooks::PlayCoinProduceSound(scene);
    EXPECT_TRUE(audio.Take().empty());
}

TEST_F(SoundManagerTest, PlaysByNameIgnoringCase) {
    struct Case {
        const char* name;
        const char* clip;  // nullptr: nothing plays
    };
    const Case cases[] = {
        {"minionmerge", "MinionMerge"},
        {"BUTTONCLICK", "ButtonClick"},
        {"coinproduce", nullptr},
        {"Explosion", nullptr},
        {"7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit string picks the overload that looks the sound up by name.
        sounds.PlaySound(std::string(c.name));
        auto events = audio.Take();
        if (!c.clip) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].clip, c.clip);
    }
    // An unknown name leaves a warning in the log that quotes it as it was given.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SoundManager: no sound named \"Explosion\""));
}

TEST_F(SoundManagerTest, HookForwardsToTheSoundManager) {
    hooks::PlaySound(scene, Sounds::DropBox);
    auto events = audio.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "DropBox");
}

TEST_F(SoundManagerTest, MintLoadingLoopsOnTheEffectsSourceUnderOneShots) {
    auto effects = sounds.EffectsSource();
    sounds.StartPlayMintLoading();
    sounds.PlaySound(Sounds::MinionMerge);
    // Ten seconds pass with a one-shot played on top. The source is still busy afterwards, so the
    // one-shot neither replaced the loop nor ended it.
    Seconds(10);
    EXPECT_TRUE(audio.IsPlaying(effects));
    sounds.StopPlayMintLoading();
    EXPECT_FALSE(audio.IsPlaying(effects));
    // Stopping also clears the loop flag, so it does not carry over to the source's next clip.
    EXPECT_FALSE(audio.Loop(effects));

    auto events = audio.Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].clip, "MintLoading");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[0].source, SoundManager::kEffectsSourceName);
    EXPECT_EQ(events[1].kind, Kind::OneShot);
    EXPECT_EQ(events[1].source, SoundManager::kEffectsSourceName);
    EXPECT_EQ(events[2].kind, Kind::Stop);
}

TEST(SoundManager, MusicLoopsFromSceneStartAndSourcesGoWithTheScene) {
    GameFixture f;
    // Declared outside the block so that the ids can still be asked about after the scene that
    // made them is gone.
    platform::AudioSourceId music, effects;
    {
        engine::Scene other("other", 1, f.services, 3);
        auto& sounds = other.Add<SoundManager>();
        // The volume has to be set before the first tick, because the music starts in that tick
        // and its event carries this value.
        sounds.musicVolume = 0.25f;
        other.Tick(GameFixture::kFrame);
        music = sounds.MusicSource();
        effects = sounds.EffectsSource();
        EXPECT_TRUE(f.audio.IsPlaying(music));
        auto events = f.audio.Take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].clip, "Music");
        EXPECT_EQ(events[0].source, SoundManager::kMusicSourceName);
        EXPECT_TRUE(events[0].loop);
        EXPECT_FLOAT_EQ(events[0].volume, 0.25f);
    }
    // The host's audio outlives the scene: a restart must not leave the old music playing.
    EXPECT_FALSE(f.audio.IsPlaying(music));
    f.audio.Take();
    f.audio.PlayOneShot(effects, "MinionMerge");
    EXPECT_TRUE(f.audio.Take().empty());  // its effects source is freed too
}

TEST(SoundManager, HostWithoutAudioIsSilent) {
    engine::Log log;
    platform::Services services;
    // Only the log is supplied. The calls below must cope without an audio host, whether they come
    // directly or through a hook.
    services.log = &log;
    engine::Scene scene("silent", 1, services, 1);
    auto& sounds = scene.Add<SoundManager>();
    scene.Tick(GameFixture::kFrame);
    sounds.PlaySound(Sounds::MinionMerge);
    sounds.PlaySound(std::string("minionmerge"));
    sounds.StartPlayMintLoading();
    sounds.StopPlayMintLoading();
    hooks::PlaySound(scene, Sounds::BoxOpen);
    EXPECT_FALSE(sounds.EffectsSource());
    // Having no audio is treated as normal, so not even a warning is logged.
    EXPECT_TRUE(log.Pending().empty());
}

}  // namespace
