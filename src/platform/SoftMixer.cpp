/*
 * Plays synthesised clips by adding up voices. Play and PlayOneShot turn a source's settings into
 * a voice that shares the cached samples, the setters pass later changes on to a source's own
 * voice, and Mix or Skip moves the voices along and drops those that have ended. The sources and
 * the clip cache are used without the lock, so their callers must share one thread, while Mix may
 * run on another.
 */
#include "platform/SoftMixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SoundSynth.hpp"

namespace platform {

namespace {
constexpr float kMasterGain = 0.8f;
// std::clamp lets NaN through, so a value that is not finite becomes silence instead.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// The lower limit keeps a voice moving, so a clip that does not loop still reaches its end.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }
}  // namespace

void SoftMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(_mutex);
    // Clip samples per output sample: a 22050 Hz device steps by 2, which keeps the pitch right.
    double rateRatio = static_cast<double>(SoundSynth::SampleRate) / _rate;
    for (Voice& v : _voices) {
        const auto& s = *v.samples;
        double size = static_cast<double>(s.size());
        // Interpolation needs two samples; a shorter clip counts as finished, even when it loops.
        if (size < 2) {
            v.position = size;
            continue;
        }
        double step = v.pitch * rateRatio;
        float gain = v.volume * kMasterGain;
        for (int i = 0; i < frames; ++i) {
            // Stopping at size - 1 keeps s[k + 1] inside the clip.
            if (v.position >= size - 1) {
                if (!v.loop) {
                    v.position = size;
                    break;
                }
                // The fraction survives the wrap: with 5 samples, position 4.25 becomes 0.25.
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

void SoftMixer::Skip(double seconds) {
    if (!(seconds > 0)) return;
    // One call skips at most a second, which bounds the buffer; the extra frame lets even a tiny
    // step advance the voices.
    _scratch.resize(static_cast<std::size_t>(std::min(seconds, 1.0) * _rate) + 1);
    Mix(_scratch.data(), static_cast<int>(_scratch.size()));
}

int SoftMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

SoftMixer::Samples SoftMixer::Load(const std::string& clip) {
    if (auto it = _clips.find(clip); it != _clips.end()) return it->second;
    Samples samples;
    if (auto made = SoundSynth::Make(clip))
        samples = std::make_shared<const std::vector<float>>(std::move(made->samples));
    else
        _log.Warning("Audio: no clip named " + clip);
    // A failed name is cached as null, so it is logged once and callers must test the result.
    _clips.emplace(clip, samples);
    return samples;
}

SoftMixer::Source* SoftMixer::Find(AudioSourceId id) {
    auto it = _sources.find(id.value);
    return it == _sources.end() ? nullptr : &it->second;
}

const SoftMixer::Source* SoftMixer::Find(AudioSourceId id) const {
    auto it = _sources.find(id.value);
    return it == _sources.end() ? nullptr : &it->second;
}

AudioSourceId SoftMixer::CreateSource(std::string_view name) {
    int id = _nextId++;
    _sources[id].name = std::string(name);
    return {id};
}

void SoftMixer::DestroySource(AudioSourceId source) {
    if (!Find(source)) return;
    // One-shots are left to ring out; their voices hold the samples themselves.
    Stop(source);
    _sources.erase(source.value);
}

void SoftMixer::UpdateOwnVoice(int source) {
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

void SoftMixer::SetClip(AudioSourceId source, std::string_view clip) {
    // A clip already playing goes on; the new name counts from the next Play.
    if (Source* s = Find(source)) s->clip = std::string(clip);
}

void SoftMixer::SetVolume(AudioSourceId source, float volume) {
    if (Source* s = Find(source)) {
        s->volume = ClampVolume(volume);
        UpdateOwnVoice(source.value);
    }
}

void SoftMixer::SetPitch(AudioSourceId source, float pitch) {
    if (Source* s = Find(source)) {
        s->pitch = ClampPitch(pitch);
        UpdateOwnVoice(source.value);
    }
}

void SoftMixer::SetLoop(AudioSourceId source, bool loop) {
    if (Source* s = Find(source)) {
        s->loop = loop;
        UpdateOwnVoice(source.value);
    }
}

std::string SoftMixer::Clip(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->clip : std::string();
}

float SoftMixer::Volume(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.0f;
}

float SoftMixer::Pitch(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->pitch : 1.0f;
}

bool SoftMixer::Loop(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

void SoftMixer::Play(AudioSourceId source) {
    Source* s = Find(source);
    if (!s) return;
    // Stopping first means a source has at most one own voice, and Play restarts from the
    // beginning.
    Stop(source);
    if (s->clip.empty()) return;
    // Loaded before the lock is taken, so that synthesis does not hold up Mix.
    Samples samples = Load(s->clip);
    if (!samples) return;
    std::lock_guard lock(_mutex);
    _voices.push_back({source.value, true, samples, 0.0, s->volume, s->pitch, s->loop});
}

void SoftMixer::Stop(AudioSourceId source) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](const Voice& v) { return v.source == source.value && v.own; });
}

bool SoftMixer::IsPlaying(AudioSourceId source) const {
    if (!Find(source)) return false;
    std::lock_guard lock(_mutex);
    for (const Voice& v : _voices)
        if (v.source == source.value && v.own) return true;
    return false;
}

void SoftMixer::PlayOneShot(AudioSourceId source, std::string_view clip, float volumeScale) {
    Source* s = Find(source);
    if (!s) return;
    Samples samples = Load(std::string(clip));
    if (!samples) return;
    // The scale may exceed 1 to lift a quiet source, but the product is clamped: 0.5 times 3 gives
    // 1.
    float volume = ClampVolume(s->volume * (std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f));
    std::lock_guard lock(_mutex);
    _voices.push_back({source.value, false, samples, 0.0, volume, s->pitch, false});
}

}  // namespace platform
