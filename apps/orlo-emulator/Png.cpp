/*
 * Turns an Rgba canvas into a complete PNG file held in a string. EncodePng lays the rows out with
 * their filter bytes, compresses them with zlib in one go, and wraps header, data and end marker
 * as chunks through PutChunk. All sizes and checksums pass through PutU32.
 */
#include "Png.hpp"

#include <zlib.h>

#include <stdexcept>

namespace orlo {

namespace {

// Writes the high byte first whatever the host's byte order, as PNG requires.
void PutU32(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 24) & 0xff);
    out += static_cast<char>((value >> 16) & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// The length counts the data alone, while the checksum covers the four type letters as well; that
// is why the two are joined before crc32 runs.
void PutChunk(std::string& out, const char type[5], const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

// Pixels outside the canvas are dropped silently, so a painter may draw over the edge. The top
// byte of rgba is red, the lowest is alpha.
void Rgba::Set(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[at] = static_cast<std::uint8_t>(rgba >> 24);
    pixels[at + 1] = static_cast<std::uint8_t>(rgba >> 16);
    pixels[at + 2] = static_cast<std::uint8_t>(rgba >> 8);
    pixels[at + 3] = static_cast<std::uint8_t>(rgba);
}

std::string EncodePng(const Rgba& picture) {
    // Each row starts with filter type 0 (none).
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(picture.pixels.data()) + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    // compressBound gives the worst-case size for the buffer; compress2 then overwrites packedSize
    // with the bytes really written, and the resize below cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compressing a picture failed");
    }
    packed.resize(packedSize);

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(picture.width));
    PutU32(header, static_cast<std::uint32_t>(picture.height));
    header += static_cast<char>(8); // bit depth
    header += static_cast<char>(6); // colour type RGBA
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace orlo
