#pragma once

#include <string>
#include <string_view>

namespace platform {

// A handle to one audio source of a backend. 0 is no source; calls with it do nothing.
struct AudioSourceId {
    int value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const AudioSourceId&) const = default;
};

// What the game plays through: named sources that each carry a clip, a volume, a pitch and a
// loop flag, and one-shots that overlap whatever the source is playing. Clips are referenced by
// name ("MinionMerge", "MintLoading", "Music"); a backend that does not know a name plays
// silence. Volumes are clamped to 0..1, pitch to 0.05..4 (1 = as recorded).
class Audio {
public:
    virtual ~Audio() = default;

    virtual AudioSourceId CreateSource(std::string_view name) = 0;
    // Stops the source and frees it; its id is refused afterwards.
    virtual void DestroySource(AudioSourceId source) = 0;

    virtual void SetClip(AudioSourceId source, std::string_view clip) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetPitch(AudioSourceId source, float pitch) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    virtual std::string Clip(AudioSourceId source) const = 0;
    virtual float Volume(AudioSourceId source) const = 0;
    virtual float Pitch(AudioSourceId source) const = 0;
    virtual bool Loop(AudioSourceId source) const = 0;

    // Plays the source's clip from the start (replacing what the source itself plays).
    virtual void Play(AudioSourceId source) = 0;
    // Stops the source's own clip; one-shots already started play out.
    virtual void Stop(AudioSourceId source) = 0;
    virtual bool IsPlaying(AudioSourceId source) const = 0;

    // Plays `clip` once on the source at the source's volume times `volumeScale`, at the
    // source's pitch, overlapping other sounds.
    virtual void PlayOneShot(AudioSourceId source, std::string_view clip, float volumeScale = 1.0f) = 0;
};

}  // namespace platform
