#pragma once

#include <cstdint>
#include <string_view>

namespace transfer {

// The CRC-32 of `bytes` (the polynomial zlib and PNG use), computed here so that every build of
// the game, the browser's included, checks a save text the same way.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace transfer
