#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A mono clip of PCM samples in -1..1.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    bool loops = false;  // made to repeat without a seam
    std::vector<float> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    std::vector<std::int16_t> ToInt16() const;
};

// The game's sounds, made from a few oscillators, envelopes and noise bursts rather than
// recordings. Every clip is computed the same way on every run, from its name alone.
class SoundSynth {
public:
    static constexpr int SampleRate = 44100;

    // One name per sound effect (the names of the game's sound list), then "MintLoading" (a
    // short loop played while a token is minted) and "Music" (the background loop).
    static const std::vector<std::string_view>& ClipNames();

    // nullopt for a name that is not in ClipNames (names match exactly).
    static std::optional<AudioClip> Make(std::string_view name);
};

}  // namespace platform
