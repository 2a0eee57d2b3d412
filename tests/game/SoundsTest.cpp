/*
 * Covers the sound code from the names down to the samples. The first tests pin the numbers of the
 * Sounds enum and the lookup between names and values. The next group checks RecordingAudio, whose
 * events other tests rely on: what it records, when a clip ends and which calls it ignores. The
 * last group checks that SoundSynth makes a usable clip for each named sound and for the two
 * loops, with the same samples on every call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/Sounds.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/SoundSynth.hpp"

namespace {

TEST(Sounds, FixedValues) {
    // These pin the numbers themselves, so inserting or reordering an enumerator shows up here
    // even if all code using the names still compiles.
    EXPECT_EQ(static_cast<int>(Sounds::Clicker), 0);
    EXPECT_EQ(static_cast<int>(Sounds::CoinProduce), 10);
    EXPECT_EQ(static_cast<int>(Sounds::AchievementGetReward), 20);
    EXPECT_EQ(static_cast<int>(Sounds::GotNewMinion), 22);  // 21 stays reserved
    EXPECT_EQ(static_cast<int>(Sounds::MinigameWin), 28);
    EXPECT_FALSE(sounds::IsNamed(21));
    EXPECT_FALSE(sounds::IsNamed(-1));
    EXPECT_FALSE(sounds::IsNamed(29));
    // Sweeps the whole range, so the only hole allowed from 0 to 28 is 21.
    for (int v = 0; v <= 28; ++v) EXPECT_EQ(sounds::IsNamed(v), v != 21) << v;
}

TEST(Sounds, NamesIgnoreCase) {
    struct Case {
        const char* name;
        std::optional<Sounds> value;
    };
    const Case cases[] = {
        {"minionmerge", Sounds::MinionMerge},
        {"MinionMerge", Sounds::MinionMerge},
        {"MINIONMERGE", Sounds::MinionMerge},
        {"buttonClick", Sounds::ButtonClick},
        {"SuccesfulPurchase", Sounds::SuccesfulPurchase},  // spelt as the game spells it
        {"minigameloose", Sounds::MinigameLoose},
        {"", std::nullopt},
        {"MinionMerge ", std::nullopt},
        {"MinionMerg", std::nullopt},
        {"1", std::nullopt},
        {"21", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(sounds::Parse(c.name), c.value) << '"' << c.name << '"';
    // The round trip holds for the whole table: a name gives its value and the value gives back
    // the name in its own spelling.
    for (const auto& entry : sounds::kAll) {
        EXPECT_EQ(sounds::Parse(entry.name), entry.value);
        EXPECT_EQ(sounds::Name(entry.value), entry.name);
    }
}

TEST(RecordingAudio, RecordsPlaysOneShotsAndStops) {
    platform::RecordingAudio audio;
    auto effects = audio.CreateSource("Effects");
    audio.SetVolume(effects, 0.5f);
    audio.PlayOneShot(effects, "MinionMerge");
    audio.PlayOneShot(effects, "BoxOpen", 0.5f);
    EXPECT_FALSE(audio.IsPlaying(effects));  // one-shots do not occupy the source

    audio.SetClip(effects, "MintLoading");
    audio.SetLoop(effects, true);
    audio.SetPitch(effects, 1.25f);
    audio.Play(effects);
    EXPECT_TRUE(audio.IsPlaying(effects));
    audio.Advance(100.0);
    EXPECT_TRUE(audio.IsPlaying(effects));  // a loop plays until stopped
    audio.Stop(effects);
    // The loop flag is cleared after the stop, and this adds no event of its own.
    audio.SetLoop(effects, false);
    EXPECT_FALSE(audio.IsPlaying(effects));

    auto events = audio.Take();
    // Two one-shots, one play and one stop. Creating a source and setting its clip, loop, pitch or
    // volume record nothing themselves; their values show in the play events that follow.
    ASSERT_EQ(events.size(), 4u);
    using Kind = platform::AudioEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::OneShot);
    EXPECT_EQ(events[0].clip, "MinionMerge");
    EXPECT_EQ(events[0].source, "Effects");
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);  // source volume times the scale
    EXPECT_EQ(events[2].kind, Kind::Play);
    EXPECT_EQ(events[2].clip, "MintLoading");
    EXPECT_TRUE(events[2].loop);
    EXPECT_FLOAT_EQ(events[2].pitch, 1.25f);
    EXPECT_EQ(events[3].kind, Kind::Stop);
    EXPECT_TRUE(audio.Take().empty());
}

TEST(RecordingAudio, ClipsEndAfterTheirLength) {
    platform::RecordingAudio audio;
    auto music = audio.CreateSource("Music");
    audio.SetClipLength("Jingle", 2.0);
    audio.SetClip(music, "Jingle");
    audio.Play(music);
    audio.Advance(1.5);
    EXPECT_TRUE(audio.IsPlaying(music));
    // 1.5 + 0.5 reaches the length of 2.0 exactly, and that already counts as ended.
    audio.Advance(0.5);
    EXPECT_FALSE(audio.IsPlaying(music));

    audio.SetClip(music, "Unknown length");
    audio.Play(music);
    // A clip with no length set is over after the smallest step, so a test that needs it to last
    // must call SetClipLength first or loop it.
    audio.Advance(0.01);
    EXPECT_FALSE(audio.IsPlaying(music));
}

TEST(RecordingAudio, RefusesUnknownSourcesAndClampsLevels) {
    platform::RecordingAudio audio;
    auto source = audio.CreateSource("Effects");
    audio.SetVolume(source, 3.0f);
    EXPECT_FLOAT_EQ(audio.Volume(source), 1.0f);
    audio.SetVolume(source, -1.0f);
    EXPECT_FLOAT_EQ(audio.Volume(source), 0.0f);
    audio.PlayOneShot(source, "ButtonClick");  // muted effects still play, silently
    // Pending looks without emptying the record, so this event is still there for the count at the
    // end of the test.
    ASSERT_EQ(audio.Pending().size(), 1u);
    EXPECT_FLOAT_EQ(audio.Pending()[0].volume, 0.0f);

    audio.DestroySource(source);
    audio.PlayOneShot(source, "ButtonClick");
    audio.Play(platform::AudioSourceId{});
    audio.PlayOneShot(audio.CreateSource("Other"), "");  // no clip, nothing to play
    // The one event is the muted click from before. The destroyed source, the empty id and the
    // empty clip name added nothing.
    EXPECT_EQ(audio.Take().size(), 1u);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST(SoundSynth, EverySoundAndTheLoopsHaveAClip) {
    std::set<std::string> names;
    for (auto name : platform::SoundSynth::ClipNames()) names.emplace(name);
    for (const auto& entry : sounds::kAll) EXPECT_TRUE(names.count(std::string(entry.name))) << entry.name;
    EXPECT_TRUE(names.count("MintLoading"));
    EXPECT_TRUE(names.count("Music"));
    // The extra two are the loops, MintLoading and Music, which have no enum value. An equal size
    // also rules out clips that nothing names.
    EXPECT_EQ(names.size(), sounds::kAll.size() + 2);
    // Make wants the exact spelling, unlike Parse. Code starting from a typed name has to go
    // through the enum's own name first.
    EXPECT_FALSE(platform::SoundSynth::Make("minionmerge"));
    EXPECT_FALSE(platform::SoundSynth::Make("Missing"));
}

TEST(SoundSynth, ClipsAreCleanShortAndDistinct) {
    // Holds whole sample vectors, so two clips count as equal only if every sample matches.
    std::set<std::vector<float>> seen;
    for (auto name : platform::SoundSynth::ClipNames()) {
        SCOPED_TRACE(std::string(name));
        auto clip = platform::SoundSynth::Make(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        // At 44100 samples a second, 1000 samples are about 23 milliseconds.
        ASSERT_GT(clip->samples.size(), 1000u);
        bool isLoop = name == "Music" || name == "MintLoading";
        EXPECT_EQ(clip->loops, isLoop);
        if (isLoop) {
            EXPECT_GE(clip->Seconds(), 2.0);
        } else {
            EXPECT_LE(clip->Seconds(), 1.5);
        }
        double peak = 0.0, energy = 0.0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0);
        // The lower bound keeps a clip from being far quieter than the rest, while the upper bound
        // of 1.0 keeps it within full scale.
        EXPECT_GT(peak, 0.3);
        // This is the mean of the squares, so 1e-4 means an effective level of 0.01. A single
        // spike in a silent clip could pass the peak check but not this one.
        EXPECT_GT(energy / static_cast<double>(clip->samples.size()), 1e-4);  // not near-silent
        // Starts and ends at rest, so neither a one-shot nor a loop's seam clicks.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
        EXPECT_TRUE(seen.insert(clip->samples).second) << "same samples as another clip";

        auto again = platform::SoundSynth::Make(name);  // the same on every run
        EXPECT_EQ(again->samples, clip->samples);
    }
}

TEST(SoundSynth, Int16KeepsTheShape) {
    auto clip = platform::SoundSynth::Make("MinionMerge");
    ASSERT_TRUE(clip);
    auto pcm = clip->ToInt16();
    ASSERT_EQ(pcm.size(), clip->samples.size());
    // Checking every 97th sample is enough to sample the whole clip without comparing each value.
    for (std::size_t i = 0; i < pcm.size(); i += 97) {
        // The allowed error is one step of the 16-bit scale, so both rounding and cutting off the
        // fraction pass.
        EXPECT_NEAR(pcm[i] / 32767.0, clip->samples[i], 1.0 / 32767.0);
    }
}

}  // namespace
