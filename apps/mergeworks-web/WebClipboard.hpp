#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clipboard.hpp"

namespace web {

// The browser's clipboard. Writing goes through navigator.clipboard.writeText; reading is a
// promise (the browser may ask the player first), so a request is answered in the frame after
// the page has the text (Poll). Where the page cannot read the clipboard, the last text pasted
// into the page (Ctrl+V, a long press's Paste) stands in for it.
class WebClipboard : public platform::Clipboard {
public:
    WebClipboard();
    ~WebClipboard() override;
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override { return _pasted; }
    void RequestText(std::function<void(std::optional<std::string>)> done) override;
    // Answers the requests the page has answered; called once a frame.
    void Poll();

    // From the page: a read's answer (null when refused) and a paste.
    void Answered(const char* text);
    void Pasted(const char* text) { _pasted = std::string(text); }

private:
    std::vector<std::function<void(std::optional<std::string>)>> _waiting;
    std::optional<std::optional<std::string>> _answer;
    std::optional<std::string> _pasted;
};

}  // namespace web
