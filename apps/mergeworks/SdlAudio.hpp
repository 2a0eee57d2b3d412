#pragma once

#include <SDL.h>

#include <string>

#include "engine/Log.hpp"
#include "platform/SoftMixer.hpp"

namespace desktop {

// The game's audio on an SDL audio device: the software mixer, pulled by SDL's audio thread.
// Without an audio device the game runs silent, and sources still answer as if they played.
class SdlAudio final : public platform::SoftMixer {
public:
    explicit SdlAudio(engine::Log& log);
    ~SdlAudio() override;

    bool HasDevice() const { return _device != 0; }

    // Without a device nothing pulls the voices along: the host calls this once a frame so that
    // clips still end (and IsPlaying answers truly). With a device it does nothing.
    void AdvanceSilently(double seconds) {
        if (_device == 0) Skip(seconds);
    }

private:
    std::string Open();  // opens the device; what went wrong, or nothing
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID _device = 0;
};

}  // namespace desktop
