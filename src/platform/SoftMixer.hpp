#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/Audio.hpp"

namespace platform {

// A small software mixer of the synthesised clips, for hosts whose sound device asks for
// samples (SDL's audio callback, the browser's audio graph). Sources and their settings live on
// the game's thread; the voices that sound are mixed under one lock, so a device may pull from
// its own thread. A source's own clip follows its volume and pitch while it plays (the music's
// pitch can change); a one-shot keeps what the source had when it started.
class SoftMixer : public Audio {
public:
    explicit SoftMixer(engine::Log& log) : _log(log) {}
    SoftMixer(const SoftMixer&) = delete;
    SoftMixer& operator=(const SoftMixer&) = delete;

    AudioSourceId CreateSource(std::string_view name) override;
    void DestroySource(AudioSourceId source) override;
    void SetClip(AudioSourceId source, std::string_view clip) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetPitch(AudioSourceId source, float pitch) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    std::string Clip(AudioSourceId source) const override;
    float Volume(AudioSourceId source) const override;
    float Pitch(AudioSourceId source) const override;
    bool Loop(AudioSourceId source) const override;
    void Play(AudioSourceId source) override;
    void Stop(AudioSourceId source) override;
    bool IsPlaying(AudioSourceId source) const override;
    void PlayOneShot(AudioSourceId source, std::string_view clip, float volumeScale = 1.0f) override;

    // Mixes `frames` mono samples at the output rate into `out`, and moves the voices on.
    void Mix(float* out, int frames);
    // Moves the voices on by `seconds` without output (while no device pulls), so that clips
    // still end and IsPlaying answers truly.
    void Skip(double seconds);
    int VoiceCount() const;

    int OutputRate() const { return _rate; }
    void SetOutputRate(int rate) { _rate = rate > 0 ? rate : _rate; }

protected:
    engine::Log& _log;

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Source {
        std::string name;
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };
    struct Voice {
        int source = 0;
        bool own = false;  // the source's own clip (not a one-shot)
        Samples samples;
        double position = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };
    Samples Load(const std::string& clip);  // synthesised once, on the game's thread
    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    void UpdateOwnVoice(int source);  // copies the source's volume, pitch and loop to its voice

    int _rate = 44100;
    std::map<int, Source> _sources;
    std::map<std::string, Samples, std::less<>> _clips;
    int _nextId = 1;
    mutable std::mutex _mutex;  // guards _voices
    std::vector<Voice> _voices;
    std::vector<float> _scratch;  // where skipped samples go
};

}  // namespace platform
