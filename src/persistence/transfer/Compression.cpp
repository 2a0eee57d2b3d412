/*
 * Packs bytes into a zlib stream and unpacks them again, with one implementation for Emscripten
 * and one on zlib itself. Both unpackers are given the same size limit.
 */
#include "persistence/transfer/Compression.hpp"

#ifdef __EMSCRIPTEN__
#include "persistence/transfer/SmallZlib.hpp"
#else
#include <zlib.h>
#endif

namespace transfer {

#ifdef __EMSCRIPTEN__

// The browser build has no zlib: its texts are stored, not packed (longer, read by every build).
std::string Compress(std::string_view bytes) { return SmallStore(bytes); }

std::optional<std::string> Decompress(std::string_view stream) { return SmallInflate(stream, kMaxUnpackedBytes); }

#else

std::string Compress(std::string_view bytes) {
    // compressBound gives the worst case, so the buffer is large enough for compress2, which then
    // puts the real length into size.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::optional<std::string> Decompress(std::string_view stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // zlib's input pointer is not const here, but inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Checked after each chunk, so out passes the limit by at most one chunk. Changing the
        // status ends the loop and refuses even a stream that has just finished.
        if (out.size() > kMaxUnpackedBytes) status = Z_MEM_ERROR;
        else if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_BUF_ERROR;  // cut off
    }
    const bool whole = status == Z_STREAM_END && z.avail_in == 0;  // nothing after the stream's end
    // Every way out of the loop passes here, so zlib's state is released on failure too.
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

#endif

}  // namespace transfer
