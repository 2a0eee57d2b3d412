#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.hpp"

namespace platform {

// One thing a recording backend was asked to play or stop.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };
    Kind kind = Kind::Play;
    std::string clip;
    std::string source;
    float volume = 1.0f;  // the loudness it plays at (a one-shot: source volume times its scale)
    float pitch = 1.0f;
    bool loop = false;
};

const char* AudioEventKindName(AudioEvent::Kind kind);

// One source as it stands now.
struct AudioSourceState {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
};

// An audio backend that plays nothing and keeps a list of what was played, for tests and the
// headless host's dump. Time only passes through Advance: a source playing a clip of known
// length stops when that much time has gone by, one of unknown length at the next Advance;
// a looping source plays until stopped.
class RecordingAudio final : public Audio {
public:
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

    void SetClipLength(std::string_view clip, double seconds);
    void Advance(double seconds);

    // Events since the last Take, oldest first.
    std::vector<AudioEvent> Take();
    const std::vector<AudioEvent>& Pending() const { return _events; }
    // Every source, in the order they were created.
    std::vector<AudioSourceState> Sources() const;

private:
    struct Source {
        std::string name;
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        double remaining = -1.0;  // seconds of the clip left; < 0 when its length is unknown
    };
    Source* Find(AudioSourceId source);
    const Source* Find(AudioSourceId source) const;
    double LengthOf(const std::string& clip, float pitch) const;

    std::map<int, Source> _sources;
    std::map<std::string, double, std::less<>> _clipLengths;
    std::vector<AudioEvent> _events;
    int _nextId = 1;
};

}  // namespace platform
