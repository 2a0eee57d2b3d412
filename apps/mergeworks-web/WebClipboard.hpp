#pragma once

#include "platform/Clipboard.hpp"

namespace web {

// The page's clipboard (the browser's clipboard API, within the tap that asked for the copy) and
// a new tab for an address outside the game.
class WebClipboard final : public platform::Clipboard {
public:
    bool SetText(const std::string& text) override;
};

class WebUrlOpener final : public platform::UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace web
