/*
 * Encodes text for URLs byte by byte, with a special case for path segments made only of dots.
 */
#include "nft/UrlEncode.hpp"

namespace Vantor {

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative above 0x7F, which would spoil the ranges and the index into
        // kHex.
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                          (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_' || u == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

std::string PercentEncodeSegment(std::string_view text) {
    // PercentEncode leaves dots alone, so ".." is written here as "%2E%2E". Empty text falls
    // through and stays empty.
    if (!text.empty() && text.find_first_not_of('.') == std::string_view::npos) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) out += "%2E";
        return out;
    }
    return PercentEncode(text);
}

}  // namespace Vantor
