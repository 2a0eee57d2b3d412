#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace transfer {

// The most bytes a save text may unpack to: far above any saved game (a few thousand keys), and
// low enough that a text made to unpack into gigabytes is refused instead of filling memory.
inline constexpr std::size_t kMaxUnpackedBytes = 16u << 20;

// A zlib stream (RFC 1950) of `bytes`.
std::string Compress(std::string_view bytes);
// The bytes of a zlib stream; nullopt when it is damaged, does not end where the stream ends,
// or unpacks to more than kMaxUnpackedBytes.
std::optional<std::string> Decompress(std::string_view stream);

}  // namespace transfer
