#include "SdlAudio.hpp"

#include "platform/SoundSynth.hpp"

namespace desktop {

SdlAudio::SdlAudio(engine::Log& log) : SoftMixer(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _log.Warning(std::string("Audio: no sound (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = platform::SoundSynth::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (_device == 0) {
        _log.Warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
        return;
    }
    SetOutputRate(have.freq);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace desktop
