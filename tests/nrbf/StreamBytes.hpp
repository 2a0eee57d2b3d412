/*
 * Builds binary object streams field by field with chained calls that append to one byte vector.
 * Nothing is checked, so broken streams are as easy to make as valid ones.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Hand-made streams for the reader's error paths.
struct StreamBytes {
    std::vector<std::uint8_t> bytes;

    StreamBytes& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBytes& I32(std::int32_t v) {
        // Lowest byte first. The unsigned cast makes -1 come out as four FF bytes.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    StreamBytes& Str(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
        // 02. The loop runs at least once, so an empty string still gets its zero length byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? b | 0x80 : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    // Header with root id 1.
    StreamBytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBytes& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    // ClassWithMembersAndTypes of one Int32 member "v" in library 2.
    StreamBytes& IntClass(std::int32_t id, std::int32_t value) {
        return U8(5).I32(id).Str("C").I32(1).Str("v").U8(0).U8(8).I32(2).I32(value);
    }
    StreamBytes& End() { return U8(11); }
};
