#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/Audio.hpp"

namespace desktop {

// The game's audio on an SDL audio device: a small mixer of the synthesised clips. Sources and
// their settings live on the game's thread; the voices that sound are mixed on SDL's audio
// thread, under one lock. A source's own clip follows its volume and pitch while it plays (the
// music's pitch can change); a one-shot keeps what the source had when it started. Without an
// audio device the game runs silent, and sources still answer as if they played.
class SdlAudio final : public platform::Audio {
public:
    explicit SdlAudio(engine::Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return _device != 0; }

    platform::AudioSourceId CreateSource(std::string_view name) override;
    void DestroySource(platform::AudioSourceId source) override;
    void SetClip(platform::AudioSourceId source, std::string_view clip) override;
    void SetVolume(platform::AudioSourceId source, float volume) override;
    void SetPitch(platform::AudioSourceId source, float pitch) override;
    void SetLoop(platform::AudioSourceId source, bool loop) override;
    std::string Clip(platform::AudioSourceId source) const override;
    float Volume(platform::AudioSourceId source) const override;
    float Pitch(platform::AudioSourceId source) const override;
    bool Loop(platform::AudioSourceId source) const override;
    void Play(platform::AudioSourceId source) override;
    void Stop(platform::AudioSourceId source) override;
    bool IsPlaying(platform::AudioSourceId source) const override;
    void PlayOneShot(platform::AudioSourceId source, std::string_view clip, float volumeScale = 1.0f) override;

    // Without a device nothing pulls the voices along: the host calls this once a frame so that
    // clips still end (and IsPlaying answers truly). With a device it does nothing.
    void AdvanceSilently(double seconds);

    // Mixes `frames` mono samples into `out` (what the device callback does; tests call it).
    void Mix(float* out, int frames);
    int VoiceCount() const;

private:
    std::string Open();  // opens the device; what went wrong, or nothing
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
    static void Callback(void* self, Uint8* stream, int bytes);
    Samples Load(const std::string& clip);  // synthesised once, on the game's thread
    Source* Find(platform::AudioSourceId id);
    const Source* Find(platform::AudioSourceId id) const;
    void UpdateOwnVoice(int source);  // copies the source's volume, pitch and loop to its voice

    engine::Log& _log;
    SDL_AudioDeviceID _device = 0;
    int _rate = 44100;
    std::map<int, Source> _sources;
    std::map<std::string, Samples, std::less<>> _clips;
    int _nextId = 1;
    mutable std::mutex _mutex;  // guards _voices
    std::vector<Voice> _voices;
    std::vector<float> _scratch;  // where silent mixing goes
};

}  // namespace desktop
