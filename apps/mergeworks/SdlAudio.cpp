#include "SdlAudio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/SoundSynth.hpp"

namespace desktop {

namespace {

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

}  // namespace

SdlAudio::SdlAudio(engine::Log& log) : SoftMixer(log) {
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
    SetOutputRate(have.freq);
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

}  // namespace desktop
