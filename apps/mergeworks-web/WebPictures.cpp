/*
 * Hands encoded pictures to the browser and passes the pixels back to whoever asked. Decode files
 * the source and callback under a fresh id, and the page's script carries that id through its
 * asynchronous work to mw_picture_decoded. From there Decoded queues the result, and Poll later
 * runs the callback, so a decode sent to the page is answered only if Poll keeps being called.
 * Input refused on size or format is answered at once, inside Decode.
 */
#include "WebPictures.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace web {

namespace {

// The page's answer arrives through a plain C function that carries an id but no object, so it
// finds its receiver here. The last instance constructed wins.
WebPictures* current = nullptr;

}  // namespace

// clang-format off
EM_JS(void, mw_js_decode_picture, (double id, const char* mime, const char* bytes, int length, int mostSide,
                                   double mostPixels), {
    const fail = (why) => {
        const n = lengthBytesUTF8(why) + 1; const p = _malloc(n); stringToUTF8(why, p, n);
        _mw_picture_decoded(id, 0, 0, 0, p);
    };
    if (typeof createImageBitmap !== "function") { fail("this browser cannot decode pictures"); return; }
    const blob = new Blob([HEAPU8.slice(bytes, bytes + length)], { type: UTF8ToString(mime) });
    createImageBitmap(blob).then((bitmap) => {
        const w = bitmap.width, h = bitmap.height;
        if (w <= 0 || h <= 0 || w > mostSide || h > mostSide || w * h > mostPixels) {
            // Closing releases the bitmap's memory without waiting for the garbage collector.
            bitmap.close && bitmap.close();
            fail("the picture is too large (" + w + "x" + h + ")");
            return;
        }
        let canvas;
        if (typeof OffscreenCanvas === "function") canvas = new OffscreenCanvas(w, h);
        else { canvas = document.createElement("canvas"); canvas.width = w; canvas.height = h; }
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        bitmap.close && bitmap.close();
        const pixels = context.getImageData(0, 0, w, h).data;
        const p = _malloc(pixels.length);
        HEAPU8.set(pixels, p);
        _mw_picture_decoded(id, p, w, h, 0);
    }).catch((error) => fail("the picture cannot be decoded: " + String(error && error.message ? error.message : error)));
});
// clang-format on

WebPictures::WebPictures() { current = this; }

WebPictures::~WebPictures() {
    // Cleared only if still ours: destroying an older instance must not disconnect a newer one.
    if (current == this) current = nullptr;
}

WebPictures* WebPictures::Current() { return current; }

void WebPictures::Decode(std::string_view format, std::string_view bytes, std::string source, Done done) {
    if (bytes.size() > kMostBytes) {
        if (done) done({nullptr, "the picture file is too large (" + std::to_string(bytes.size()) + " bytes)"});
        return;
    }
    // The match is exact: "jpeg" is accepted, "jpg" is refused below.
    const char* mime = format == "png" ? "image/png" : format == "jpeg" ? "image/jpeg" : nullptr;
    if (!mime) {
        if (done) done({nullptr, "pictures of the format \"" + std::string(format) + "\" are not decoded"});
        return;
    }
    const std::uint32_t id = _next++;
    // Filed before the script is called: a browser without createImageBitmap answers from inside
    // that call, and Decoded would otherwise find no entry and drop the answer.
    _pending[id] = {std::move(source), std::move(done)};
    // The script copies the bytes into its own array before returning, so the caller's buffer need
    // only live for this call. A double holds every 32-bit id exactly.
    mw_js_decode_picture(static_cast<double>(id), mime, bytes.data(), static_cast<int>(bytes.size()), kMostSide,
                         static_cast<double>(kMostPixels));
}

void WebPictures::Decoded(std::uint32_t id, std::shared_ptr<engine::Picture> picture, std::string error) {
    auto it = _pending.find(id);
    // An id that is not pending is ignored. A known one stays pending until Poll, which still
    // needs its callback.
    if (it == _pending.end()) return;
    if (picture) picture->source = it->second.source;
    _results.emplace_back(id, Result{std::move(picture), std::move(error)});
}

void WebPictures::Poll() {
    // Only the results already in: a callback that decodes again is answered on a later frame.
    auto ready = std::move(_results);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _results.clear();
    for (auto& [id, result] : ready) {
        auto it = _pending.find(id);
        if (it == _pending.end()) continue;
        // The callback is taken out and its entry erased before it runs, so a second result for
        // the same id finds nothing and is skipped.
        Done done = std::move(it->second.done);
        _pending.erase(it);
        if (done) done(std::move(result));
    }
}

}  // namespace web

// The page's answer: the pixels (straight RGBA, rows from the top) or, with none, why not.
extern "C" EMSCRIPTEN_KEEPALIVE void mw_picture_decoded(double id, unsigned char* rgba, int width, int height,
                                                        char* error) {
    std::shared_ptr<engine::Picture> picture;
    std::string why;
    if (rgba && width > 0 && height > 0) {
        picture = std::make_shared<engine::Picture>();
        picture->width = width;
        picture->height = height;
        // Four bytes per pixel: a 2x3 picture copies 24 bytes. The picture then owns its own copy.
        picture->rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    } else {
        why = error ? error : "the picture cannot be decoded";
    }
    // The script allocated both buffers with _malloc and leaves them to this function. They are
    // freed even when no instance is left to take the answer; free accepts null.
    std::free(rgba);
    std::free(error);
    if (web::WebPictures* pictures = web::WebPictures::Current())
        pictures->Decoded(static_cast<std::uint32_t>(id), std::move(picture), std::move(why));
}
