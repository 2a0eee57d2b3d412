/*
 * Pulls samples out of the desktop mixer by hand and checks what is still playing, how loud it is
 * and what reaches the log. A test creates a source, gives it a clip name known to SoundSynth and
 * starts it; playback then moves on through Mix or AdvanceSilently. Voices and sources are counted
 * apart, so IsPlaying can be false while VoiceCount is not zero. The last test builds its own
 * SdlAudio under chosen driver names and inspects stderr and the log instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SdlAudio.hpp"
#include "platform/SoundSynth.hpp"

namespace {

// The test environment names no real audio driver, so the mixer runs only when called.
struct Mixer : ::testing::Test {
    // Must stay above audio, whose initializer takes the log: members are built in this order and
    // destroyed in reverse.
    engine::Log log;
    desktop::SdlAudio audio{log};
    std::vector<float> buffer = std::vector<float>(4096);

    void SetUp() override { ASSERT_FALSE(audio.HasDevice()); }
    // Not a pure query: a call moves playback on by the 4096 samples it mixes, then returns the
    // largest absolute value among them.
    float Loudness() {
        audio.Mix(buffer.data(), static_cast<int>(buffer.size()));
        float peak = 0;
        for (float s : buffer) peak = std::max(peak, std::fabs(s));
        return peak;
    }
    // Returns the first clip that does not loop and has 10001 to 44099 samples, or an empty string
    // if there is none. The lower bound leaves a clip still playing after one 4096-sample Loudness
    // call, which the one-shot test relies on.
    static std::string ShortClip() {
        for (auto name : platform::SoundSynth::ClipNames()) {
            auto clip = platform::SoundSynth::Make(name);
            if (clip && !clip->loops && clip->samples.size() > 10000 && clip->samples.size() < 44100) return std::string(name);
        }
        return {};
    }
};

TEST_F(Mixer, ASourceLoopsItsClipAndFollowsVolumeChanges) {
    auto music = audio.CreateSource("Music");
    audio.SetClip(music, "Music");
    audio.SetLoop(music, true);
    audio.Play(music);
    EXPECT_TRUE(audio.IsPlaying(music));
    for (int i = 0; i < 5; ++i) EXPECT_GT(Loudness(), 0.001f);
    audio.SetVolume(music, 0);
    EXPECT_EQ(Loudness(), 0.0f);
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(Mixer, AClipPlayedFasterEndsSooner) {
    std::string name = ShortClip();
    ASSERT_FALSE(name.empty());
    std::size_t length = platform::SoundSynth::Make(name)->samples.size();
    auto normal = audio.CreateSource("normal");
    auto fast = audio.CreateSource("fast");
    audio.SetClip(normal, name);
    audio.SetClip(fast, name);
    audio.SetPitch(fast, 2);
    audio.Play(normal);
    audio.Play(fast);
    // With a clip of 20000 samples, part holds 12000. At pitch 2 the fast source needs 24000 and
    // runs out, while the normal one has 8000 left for the second Mix.
    std::vector<float> part(length * 6 / 10);
    audio.Mix(part.data(), static_cast<int>(part.size()));
    EXPECT_TRUE(audio.IsPlaying(normal));
    EXPECT_FALSE(audio.IsPlaying(fast));
    audio.Mix(part.data(), static_cast<int>(part.size()));
    EXPECT_FALSE(audio.IsPlaying(normal));
}

TEST_F(Mixer, OneShotsOverlapAndKeepTheirStartingVolume) {
    std::string name = ShortClip();
    auto sfx = audio.CreateSource("sfx");
    audio.PlayOneShot(sfx, name);
    audio.PlayOneShot(sfx, name, 0.5f);
    EXPECT_EQ(audio.VoiceCount(), 2);
    EXPECT_FALSE(audio.IsPlaying(sfx));  // one-shots are not the source's own clip
    audio.SetVolume(sfx, 0);             // does not silence what already plays
    EXPECT_GT(Loudness(), 0.001f);
    audio.Stop(sfx);                     // nor does stopping the source
    EXPECT_EQ(audio.VoiceCount(), 2);
    audio.DestroySource(sfx);
    audio.PlayOneShot(sfx, name);        // a destroyed source is refused
    EXPECT_EQ(audio.VoiceCount(), 2);
}

TEST_F(Mixer, UnknownClipsAndBadValuesAreHandled) {
    auto s = audio.CreateSource("s");
    audio.SetClip(s, "NoSuchClip");
    audio.Play(s);
    EXPECT_FALSE(audio.IsPlaying(s));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Audio: no clip named NoSuchClip"));
    audio.SetVolume(s, 7);
    EXPECT_EQ(audio.Volume(s), 1.0f);
    // NaN fails every ordered comparison, so a plain range clamp need not catch it.
    audio.SetPitch(s, NAN);
    EXPECT_EQ(audio.Pitch(s), 1.0f);
    audio.SetPitch(s, 100);
    EXPECT_EQ(audio.Pitch(s), 4.0f);
}

TEST_F(Mixer, WithoutADeviceClipsStillEndAsTimePasses) {
    std::string name = ShortClip();
    auto s = audio.CreateSource("s");
    audio.SetClip(s, name);
    audio.Play(s);
    // At most 40 steps of 1/40 second, so the clip has one second to end and a stuck one cannot
    // hang the test.
    for (int i = 0; i < 40 && audio.IsPlaying(s); ++i) audio.AdvanceSilently(1.0 / 40);
    EXPECT_FALSE(audio.IsPlaying(s));
}

}  // namespace

namespace {

// Looking for a device prints nothing of the sound libraries' own; a missing device is one
// warning in the game's log.
TEST(SdlAudioStart, SaysOnceThatThereIsNoSoundAndNothingElse) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    // Points at the copy, because setenv may invalidate what getenv returned. Null is kept to tell
    // an unset variable from an empty one when restoring.
    before = before ? saved.c_str() : nullptr;
    for (const char* driver : {"alsa", "mergeworks-none"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        engine::Log log;
        ::testing::internal::CaptureStderr();
        bool device = false;
        {
            // The inner scope destroys the mixer before stderr is read, so shutdown output is
            // captured too.
            desktop::SdlAudio audio{log};
            device = audio.HasDevice();
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        const auto lines = log.Take();
        // A machine may really open a device for the first driver, and then no warning is due.
        if (!device) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].text.find("plays silently"), std::string::npos);
        }
    }
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
