/*
 * Bridges the browser's asynchronous clipboard to callbacks run from the frame loop. A request is
 * queued and starts a page read; the page's answer comes in through an exported C function, is
 * stored, and reaches the callbacks at the next Poll.
 */
#include "WebClipboard.hpp"

#include <emscripten.h>

namespace web {

namespace {

WebClipboard* current = nullptr;

// clang-format off
EM_JS(int, mw_js_clipboard_write, (const char* text), {
    const value = UTF8ToString(text);
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(value).catch((e) => console.warn("clipboard: " + e));
    return 1;
});

// The buffer is freed as soon as the call returns, so the receiver must copy the text.
EM_JS(void, mw_js_clipboard_read, (), {
    const answer = (text) => {
        if (text === null) { Module._mw_clipboard_answer(0); return; }
        const size = lengthBytesUTF8(text) + 1;
        const bytes = _malloc(size);
        stringToUTF8(text, bytes, size);
        Module._mw_clipboard_answer(bytes);
        _free(bytes);
    };
    if (!navigator.clipboard || !navigator.clipboard.readText) { answer(null); return; }
    navigator.clipboard.readText().then(answer, () => answer(null));
});
// clang-format on

}  // namespace

WebClipboard::WebClipboard() { current = this; }
WebClipboard::~WebClipboard() {
    // A newer instance may have taken over the pointer; it stays registered.
    if (current == this) current = nullptr;
}

bool WebClipboard::SetText(std::string_view text) {
    _pasted = std::string(text);  // the same page may import it again without the browser's leave
    // True means the write was started; a later refusal only logs a warning.
    return mw_js_clipboard_write(std::string(text).c_str()) != 0;
}

void WebClipboard::RequestText(std::function<void(std::optional<std::string>)> done) {
    _waiting.push_back(std::move(done));
    // Requests made during a read share it: three requests cause one read and three callbacks.
    if (_waiting.size() == 1) mw_js_clipboard_read();
}

void WebClipboard::Answered(const char* text) {
    if (text) _answer = std::optional<std::string>(std::string(text));
    else _answer = std::optional<std::string>(_pasted);  // refused: the last paste, if any
}

void WebClipboard::Poll() {
    if (!_answer) return;
    std::optional<std::string> text = std::move(*_answer);
    _answer.reset();
    // Emptied before the calls, so a callback that requests again starts a new read.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting) done(text);
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void mw_clipboard_answer(const char* text) {
    if (web::current) web::current->Answered(text);
}
EMSCRIPTEN_KEEPALIVE void mw_clipboard_paste(const char* text) {
    if (web::current && text) web::current->Pasted(text);
}
}
