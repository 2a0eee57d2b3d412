#include "SdlAudio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/SoundSynth.hpp"

namespace desktop {

namespace {
constexpr float kMasterGain = 0.8f;

// The sound libraries under SDL (ALSA above all) print their own lines on standard error while
// they look for a device; a machine without one would start with a screenful of them. While
// SDL opens the audio they go nowhere, and the game says in one line what it found.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }
}  // namespace

SdlAudio::SdlAudio(engine::Log& log) : _log(log) {
    if (std::string problem = Open(); !problem.empty())
        _log.Warning("Audio: " + problem + "; the game plays silently");
}

std::string SdlAudio::Open() {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no sound (") + SDL_GetError() + ")";
    SDL_AudioSpec want{};
    want.freq = platform::SoundSynth::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (_device == 0) return std::string("no sound device (") + SDL_GetError() + ")";
    _rate = have.freq;
    SDL_PauseAudioDevice(_device, 0);
    return {};
}

SdlAudio::~SdlAudio() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(_mutex);
    double rateRatio = static_cast<double>(platform::SoundSynth::SampleRate) / _rate;
    for (Voice& v : _voices) {
        const auto& s = *v.samples;
        double size = static_cast<double>(s.size());
        if (size < 2) {
            v.position = size;
            continue;
        }
        double step = v.pitch * rateRatio;
        float gain = v.volume * kMasterGain;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size - 1) {
                if (!v.loop) {
                    v.position = size;
                    break;
                }
                v.position = std::fmod(v.position, size - 1);
            }
            auto k = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(k));
            out[i] += (s[k] + (s[k + 1] - s[k]) * t) * gain;
            v.position += step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return v.position >= static_cast<double>(v.samples->size()); });
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudio::AdvanceSilently(double seconds) {
    if (_device != 0 || !(seconds > 0)) return;
    _scratch.resize(static_cast<std::size_t>(std::min(seconds, 1.0) * _rate) + 1);
    Mix(_scratch.data(), static_cast<int>(_scratch.size()));
}

int SdlAudio::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

SdlAudio::Samples SdlAudio::Load(const std::string& clip) {
    if (auto it = _clips.find(clip); it != _clips.end()) return it->second;
    Samples samples;
    if (auto made = platform::SoundSynth::Make(clip))
        samples = std::make_shared<const std::vector<float>>(std::move(made->samples));
    else
        _log.Warning("Audio: no clip named " + clip);
    _clips.emplace(clip, samples);
    return samples;
}

SdlAudio::Source* SdlAudio::Find(platform::AudioSourceId id) {
    auto it = _sources.find(id.value);
    return it == _sources.end() ? nullptr : &it->second;
}

const SdlAudio::Source* SdlAudio::Find(platform::AudioSourceId id) const {
    auto it = _sources.find(id.value);
    return it == _sources.end() ? nullptr : &it->second;
}

platform::AudioSourceId SdlAudio::CreateSource(std::string_view name) {
    int id = _nextId++;
    _sources[id].name = std::string(name);
    return {id};
}

void SdlAudio::DestroySource(platform::AudioSourceId source) {
    if (!Find(source)) return;
    Stop(source);
    _sources.erase(source.value);
}

void SdlAudio::UpdateOwnVoice(int source) {
    const Source& s = _sources.at(source);
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        if (v.source == source && v.own) {
            v.volume = s.volume;
            v.pitch = s.pitch;
            v.loop = s.loop;
        }
    }
}

void SdlAudio::SetClip(platform::AudioSourceId source, std::string_view clip) {
    if (Source* s = Find(source)) s->clip = std::string(clip);
}

void SdlAudio::SetVolume(platform::AudioSourceId source, float volume) {
    if (Source* s = Find(source)) {
        s->volume = ClampVolume(volume);
        UpdateOwnVoice(source.value);
    }
}

void SdlAudio::SetPitch(platform::AudioSourceId source, float pitch) {
    if (Source* s = Find(source)) {
        s->pitch = ClampPitch(pitch);
        UpdateOwnVoice(source.value);
    }
}

void SdlAudio::SetLoop(platform::AudioSourceId source, bool loop) {
    if (Source* s = Find(source)) {
        s->loop = loop;
        UpdateOwnVoice(source.value);
    }
}

std::string SdlAudio::Clip(platform::AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->clip : std::string();
}

float SdlAudio::Volume(platform::AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.0f;
}

float SdlAudio::Pitch(platform::AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->pitch : 1.0f;
}

bool SdlAudio::Loop(platform::AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

void SdlAudio::Play(platform::AudioSourceId source) {
    Source* s = Find(source);
    if (!s) return;
    Stop(source);
    if (s->clip.empty()) return;
    Samples samples = Load(s->clip);
    if (!samples) return;
    std::lock_guard lock(_mutex);
    _voices.push_back({source.value, true, samples, 0.0, s->volume, s->pitch, s->loop});
}

void SdlAudio::Stop(platform::AudioSourceId source) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](const Voice& v) { return v.source == source.value && v.own; });
}

bool SdlAudio::IsPlaying(platform::AudioSourceId source) const {
    if (!Find(source)) return false;
    std::lock_guard lock(_mutex);
    for (const Voice& v : _voices)
        if (v.source == source.value && v.own) return true;
    return false;
}

void SdlAudio::PlayOneShot(platform::AudioSourceId source, std::string_view clip, float volumeScale) {
    Source* s = Find(source);
    if (!s) return;
    Samples samples = Load(std::string(clip));
    if (!samples) return;
    float volume = ClampVolume(s->volume * (std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f));
    std::lock_guard lock(_mutex);
    _voices.push_back({source.value, false, samples, 0.0, volume, s->pitch, false});
}

}  // namespace desktop
