#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A zlib reader and a plain writer of our own, for the build that has no zlib library (the
// browser's): it reads every stream zlib writes (stored, fixed and dynamic Huffman blocks), and
// writes stored blocks, which any zlib reads. The native builds test it against zlib.
namespace transfer {

std::optional<std::string> SmallInflate(std::string_view stream, std::size_t maxBytes);
std::string SmallStore(std::string_view bytes);
std::uint32_t Adler32(std::string_view bytes);

}  // namespace transfer
