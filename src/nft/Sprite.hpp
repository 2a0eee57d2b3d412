#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Node.hpp"

namespace Vantor {

// A downloaded token or project picture: the encoded file as received, covering the whole
// picture, with its pivot at the bottom-left corner, and its pixels once the image cache has
// decoded it (a picture that does not decode is kept as no picture at all).
struct Sprite {
    std::string url;
    std::string format;  // "png" or "jpeg"
    std::string data;
    int width = 0;
    int height = 0;
    float pivotX = 0;
    float pivotY = 0;
    std::shared_ptr<const engine::Picture> picture;  // the decoded pixels; nullptr until decoded

    // A sprite of a PNG or JPEG file; nullopt with `error` for anything else.
    static std::optional<Sprite> FromBytes(std::string url, std::string data, std::string* error);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Vantor
