#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PictureDecoder.hpp"

namespace web {

// Downloaded pictures decoded by the browser: the page turns the bytes into an image bitmap
// (createImageBitmap), reads its pixels back through a canvas and hands them over; the result
// is delivered by Poll, in the frame, like an HTTP answer.
class WebPictures final : public platform::PictureDecoder {
public:
    WebPictures();
    ~WebPictures() override;
    WebPictures(const WebPictures&) = delete;
    WebPictures& operator=(const WebPictures&) = delete;

    void Decode(std::string_view format, std::string_view bytes, std::string source, Done done) override;
    void Poll();

    // Called from the page's script.
    static WebPictures* Current();
    void Decoded(std::uint32_t id, std::shared_ptr<engine::Picture> picture, std::string error);

private:
    struct Pending {
        std::string source;
        Done done;
    };
    std::uint32_t _next = 1;
    std::map<std::uint32_t, Pending> _pending;
    std::vector<std::pair<std::uint32_t, Result>> _results;
};

}  // namespace web
