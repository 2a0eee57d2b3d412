#include "WebClipboard.hpp"

#include <emscripten.h>

namespace web {

// clang-format off
// The copy runs within the pointer event that delivered the tap, as the clipboard API asks; a
// refusal (no permission, no secure page) is told on the console without the text.
EM_JS(int, mw_js_copy_text, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {
        console.warn("mergeworks: the clipboard refused the copy");
    });
    return 1;
});

// (With "noopener" the browser answers no window even when it opened the page.)
EM_JS(int, mw_js_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

bool WebClipboard::SetText(const std::string& text) { return mw_js_copy_text(text.c_str()) == 1; }

bool WebUrlOpener::Open(const std::string& url) { return mw_js_open_url(url.c_str()) == 1; }

}  // namespace web
