/*
 * Draws a line of text on a browser canvas that is kept between calls and turns it into a coverage
 * mask. The script side measures, paints and copies the alpha channel into a heap block; Rasterise
 * copies that block into the TextImage and frees it.
 */
#include "WebFont.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace web {

// clang-format off
// Draws one line white on a scratch canvas and returns its alpha: out[0..2] = width, height,
// ascent. Returns 0 when there is nothing to draw.
EM_JS(unsigned char*, mw_js_rasterise, (const char* text, int size, int bold, int* out), {
    const canvas = Module.mwTextCanvas || (Module.mwTextCanvas = document.createElement("canvas"));
    const g = canvas.getContext("2d", { willReadFrequently: true });
    const font = (bold ? "bold " : "") + size + "px 'DejaVu Sans', Verdana, Arial, sans-serif";
    g.font = font;
    const line = UTF8ToString(text);
    const metrics = g.measureText(line);
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent || size * 0.93);
    const descent = Math.ceil(metrics.fontBoundingBoxDescent || size * 0.24);
    const width = Math.ceil(metrics.width);
    const height = ascent + descent;
    if (width <= 0 || height <= 0) return 0;
    if (canvas.width < width || canvas.height < height) {
        // The canvas only grows. Setting its size resets the context, which is why the font is set
        // again below.
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
    }
    g.clearRect(0, 0, width, height);
    g.font = font;
    g.fillStyle = "#fff";
    g.textBaseline = "alphabetic";
    g.fillText(line, 0, ascent);
    const pixels = g.getImageData(0, 0, width, height).data;
    const mask = _malloc(width * height);
    for (let i = 0, n = width * height; i < n; ++i) HEAPU8[mask + i] = pixels[i * 4 + 3];
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    HEAP32[(out >> 2) + 2] = ascent;
    return mask;
});
// clang-format on

render::TextImage WebFont::Rasterise(std::string_view utf8, int pixelSize, bool bold) {
    // A string_view need not end in a zero byte, and the script reads up to one.
    std::string text(utf8);
    int size[3] = {0, 0, 0};
    unsigned char* alpha = mw_js_rasterise(text.c_str(), std::clamp(pixelSize, 4, 400), bold ? 1 : 0, size);
    render::TextImage out;
    if (!alpha) return out;
    out.mask = render::AlphaMask(size[0], size[1]);
    // One byte per pixel, rows without gaps.
    std::copy(alpha, alpha + static_cast<std::size_t>(size[0]) * size[1], out.mask.alpha.begin());
    // Rows from the top of the mask to the baseline. At size 20 without font metrics: ceil(18.6) =
    // 19 above, ceil(4.8) = 5 below, 24 rows in all.
    out.ascent = size[2];
    std::free(alpha);
    return out;
}

}  // namespace web
