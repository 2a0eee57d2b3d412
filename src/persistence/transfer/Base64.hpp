#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace transfer {

// Standard base64 (RFC 4648, with padding): bytes as letters that survive a clipboard, a chat
// message or an e-mail.
std::string Base64Encode(std::string_view bytes);
// The bytes back; nullopt for a letter outside the alphabet, a length that is not a multiple
// of four, or padding anywhere but at the end.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace transfer
