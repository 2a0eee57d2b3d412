#pragma once

#include "platform/Clipboard.hpp"

// The desktop's system clipboard (SDL's): the save export puts its text there for another
// program or device, the import reads what the player copied; the NFT layer copies its address.
class SdlClipboard final : public platform::Clipboard {
public:
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;
};

// Opens an address in the desktop's browser, through SDL.
class SdlUrlOpener final : public platform::UrlOpener {
public:
    bool Open(const std::string& url) override;
};
