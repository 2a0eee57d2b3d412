#pragma once

#include "platform/Clipboard.hpp"



// The desktop's system clipboard (SDL's): the save export puts its text there for another
// program or device, the import reads what the player copied.
class SdlClipboard : public platform::Clipboard {
public:
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;
};


