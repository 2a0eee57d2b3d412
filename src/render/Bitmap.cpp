/*
 * Rescans the alpha values, stopping at the first below 255; an empty picture is not opaque.
 */
#include "render/Bitmap.hpp"

namespace render {

void Bitmap::UpdateOpaque() {
    opaque = !pixels.empty();
    for (std::uint32_t p : pixels) {
        if (PixelA(p) != 255) {
            opaque = false;
            return;
        }
    }
}

}  // namespace render
