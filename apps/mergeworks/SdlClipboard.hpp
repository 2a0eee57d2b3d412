#pragma once

#include "platform/Clipboard.hpp"

// The desktop's clipboard and browser, through SDL.
class SdlClipboard final : public platform::Clipboard {
public:
    bool SetText(const std::string& text) override;
};

class SdlUrlOpener final : public platform::UrlOpener {
public:
    bool Open(const std::string& url) override;
};
