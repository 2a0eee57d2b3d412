#pragma once

#include "platform/PictureDecoder.hpp"

namespace platform {

// Decodes PNG with libpng and JPEG with libjpeg, at once, on the calling thread.
class FilePictureDecoder final : public PictureDecoder {
public:
    void Decode(std::string_view format, std::string_view bytes, std::string source, Done done) override;

    // The same work without a callback.
    static Result DecodeNow(std::string_view format, std::string_view bytes, std::string source);
};

}  // namespace platform
