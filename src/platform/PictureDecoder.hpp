#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.hpp"

namespace platform {

// Turns a downloaded picture file (PNG or JPEG) into pixels the renderer can draw. The bytes
// come from outside: a file that is too large, claims too many pixels or does not decode gives
// no picture and the reason, never a crash.
class PictureDecoder {
public:
    // Bounds on what is decoded at all: the file, each side and the whole picture.
    static constexpr std::size_t kMostBytes = 8u << 20;
    static constexpr int kMostSide = 4096;
    static constexpr long long kMostPixels = 4096LL * 4096;

    struct Result {
        std::shared_ptr<const engine::Picture> picture;  // nullptr: no picture
        std::string error;                               // why, when there is none
    };
    using Done = std::function<void(Result)>;

    virtual ~PictureDecoder() = default;
    // `format` is "png" or "jpeg". `done` runs once, at once or on a later frame (a browser
    // decodes in the background); it is never called after the decoder is gone.
    virtual void Decode(std::string_view format, std::string_view bytes, std::string source, Done done) = 0;
};

}  // namespace platform
