/*
 * Simulates audio sources without sound. Calls change the state of a source in a map, and Play,
 * PlayOneShot and a Stop that ends playback also append an event with the values of that moment.
 * Advance moves time and ends clips that do not loop, without adding an event. An id that is not
 * in the map is ignored by the setters and gives a default from the getters.
 */
#include "platform/RecordingAudio.hpp"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// std::clamp would let NaN through, so it is caught first and becomes silence.
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
// The lower bound stays above zero because LengthOf divides by the pitch.
float ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.05f, 4.0f); }

}  // namespace

const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::OneShot: return "one_shot";
        case AudioEvent::Kind::Stop: return "stop";
    }
    return "play";
}

AudioSourceId RecordingAudio::CreateSource(std::string_view name) {
    // Ids count up and are not reused, so the id of a destroyed source finds nothing rather than a
    // newer source. This also makes the map's order the order of creation.
    int id = _nextId++;
    _sources[id].name = std::string(name);
    return AudioSourceId{id};
}

void RecordingAudio::DestroySource(AudioSourceId source) { _sources.erase(source.value); }

std::vector<AudioSourceState> RecordingAudio::Sources() const {
    std::vector<AudioSourceState> out;
    out.reserve(_sources.size());
    for (const auto& [id, s] : _sources) out.push_back({s.name, s.clip, s.volume, s.pitch, s.loop, s.playing});
    return out;
}

RecordingAudio::Source* RecordingAudio::Find(AudioSourceId source) {
    auto it = _sources.find(source.value);
    return it == _sources.end() ? nullptr : &it->second;
}

const RecordingAudio::Source* RecordingAudio::Find(AudioSourceId source) const {
    auto it = _sources.find(source.value);
    return it == _sources.end() ? nullptr : &it->second;
}

void RecordingAudio::SetClip(AudioSourceId source, std::string_view clip) {
    if (Source* s = Find(source)) s->clip = std::string(clip);
}

void RecordingAudio::SetVolume(AudioSourceId source, float volume) {
    if (Source* s = Find(source)) s->volume = ClampVolume(volume);
}

void RecordingAudio::SetPitch(AudioSourceId source, float pitch) {
    if (Source* s = Find(source)) s->pitch = ClampPitch(pitch);
}

void RecordingAudio::SetLoop(AudioSourceId source, bool loop) {
    if (Source* s = Find(source)) s->loop = loop;
}

std::string RecordingAudio::Clip(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->clip : std::string();
}

float RecordingAudio::Volume(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.0f;
}

float RecordingAudio::Pitch(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->pitch : 1.0f;
}

bool RecordingAudio::Loop(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

// Playing time in seconds: a clip of 3 seconds at pitch 1.5 lasts 2. The -1 for an unknown length
// is what Advance tests for.
double RecordingAudio::LengthOf(const std::string& clip, float pitch) const {
    auto it = _clipLengths.find(clip);
    return it == _clipLengths.end() ? -1.0 : it->second / pitch;
}

void RecordingAudio::Play(AudioSourceId source) {
    Source* s = Find(source);
    if (!s || s->clip.empty()) return;
    s->playing = true;
    // Worked out once at the start: a later SetPitch or SetClip does not change the time left, and
    // playing again restarts it.
    s->remaining = LengthOf(s->clip, s->pitch);
    _events.push_back({AudioEvent::Kind::Play, s->clip, s->name, s->volume, s->pitch, s->loop});
}

void RecordingAudio::Stop(AudioSourceId source) {
    Source* s = Find(source);
    if (!s || !s->playing) return;
    s->playing = false;
    _events.push_back({AudioEvent::Kind::Stop, s->clip, s->name, s->volume, s->pitch, s->loop});
}

bool RecordingAudio::IsPlaying(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->playing;
}

void RecordingAudio::PlayOneShot(AudioSourceId source, std::string_view clip, float volumeScale) {
    Source* s = Find(source);
    if (!s || clip.empty()) return;
    // The scale is clamped before the product, so it can only lower the loudness: volume 0.5 with
    // scale 2 gives 0.5, not 1. The source's playing state is left alone, so IsPlaying does not
    // show a one-shot.
    float volume = ClampVolume(s->volume * ClampVolume(volumeScale));
    _events.push_back({AudioEvent::Kind::OneShot, std::string(clip), s->name, volume, s->pitch, false});
}

void RecordingAudio::SetClipLength(std::string_view clip, double seconds) {
    _clipLengths[std::string(clip)] = seconds;
}

void RecordingAudio::Advance(double seconds) {
    for (auto& [id, s] : _sources) {
        if (!s.playing || s.loop) continue;
        if (s.remaining < 0.0) {
            s.playing = false;
            continue;
        }
        s.remaining -= seconds;
        // Reaching exactly zero counts as the end: 2 seconds are over after two steps of 1.
        if (s.remaining <= 0.0) s.playing = false;
    }
}

std::vector<AudioEvent> RecordingAudio::Take() {
    std::vector<AudioEvent> taken;
    // The swap hands the list over without copying and leaves _events empty for what follows.
    taken.swap(_events);
    return taken;
}

}  // namespace platform
