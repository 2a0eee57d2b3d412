/*
 * Unpacks zlib streams and writes uncompressed ones. SmallInflate checks the two header bytes,
 * then passes one shared bit reader and one growing output to Stored, Fixed or Dynamic for each
 * block up to the one marked last, and finally compares the checksum. Fixed and Dynamic differ in
 * where their Huffman codes come from; both then run Codes. A failure at any step gives an empty
 * optional, so a caller gets no partial output. SmallStore goes the other way with stored blocks
 * alone.
 */
#include "persistence/transfer/SmallZlib.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace transfer {

namespace {

// Reads bits least significant first, as deflate packs them; past the end it reads as failed.
class Bits {
public:
    explicit Bits(std::string_view in) : _in(in) {}
    bool Failed() const { return _failed; }
    // Loads bytes just until count bits are there, so fewer than 8 are left over after a
    // successful call. Need(0) reads nothing and gives 0. A failure stays set, so a caller may
    // make several reads and check Failed once.
    int Need(int count) {
        std::uint32_t value = _buffer;
        while (_count < count) {
            if (_at >= _in.size()) {
                _failed = true;
                return 0;
            }
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(_in[_at++])) << _count;
            _count += 8;
        }
        _buffer = value >> count;
        _count -= count;
        return static_cast<int>(value & ((1u << count) - 1));
    }
    // The leftover bits belong to the byte before _at, so dropping them is enough to stand at the
    // next whole byte.
    void AlignToByte() {
        _buffer = 0;
        _count = 0;
    }
    // A reference, so that Stored can move the reader past the bytes it copies.
    std::size_t& At() { return _at; }
    std::string_view In() const { return _in; }

private:
    std::string_view _in;
    std::size_t _at = 0;
    std::uint32_t _buffer = 0;
    int _count = 0;
    bool _failed = false;
};

constexpr int kMaxBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<short, kMaxBits + 1> count{};
    std::array<short, 320> symbol{};
};

// Builds the code from the lengths; false for an over-subscribed set (an incomplete one is
// allowed, as zlib allows it for a single distance code).
bool Build(Huffman& h, const short* lengths, int n) {
    h.count.fill(0);
    for (int s = 0; s < n; ++s) ++h.count[static_cast<std::size_t>(lengths[s])];
    if (h.count[0] == n) return true;
    // Counts the codes still free: it doubles with each added bit and loses those used. Three
    // codes of length 1 give 2 - 3 = -1, which is too many.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= h.count[static_cast<std::size_t>(len)];
        if (left < 0) return false;
    }
    // Where each length's symbols begin, so that they end up sorted by length and then by value,
    // the order Decode counts in.
    std::array<short, kMaxBits + 1> offs{};
    for (int len = 1; len < kMaxBits; ++len)
        offs[static_cast<std::size_t>(len + 1)] =
            static_cast<short>(offs[static_cast<std::size_t>(len)] + h.count[static_cast<std::size_t>(len)]);
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0) h.symbol[static_cast<std::size_t>(offs[static_cast<std::size_t>(lengths[s])]++)] = static_cast<short>(s);
    return true;
}

// Here first is the lowest code of the current length and index the place of its symbol. With
// lengths 2, 1, 3, 3 for symbols 0 to 3, the bits 1, 1, 0 reach length 3 with code 6, first 6 and
// index 2, so the result is symbol[2], which is 2. Gives -1 when the input ends or 15 bits match
// no code.
int Decode(Bits& bits, const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= bits.Need(1);
        if (bits.Failed()) return -1;
        const int count = h.count[static_cast<std::size_t>(len)];
        if (code - count < first) return h.symbol[static_cast<std::size_t>(index + (code - first))];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

constexpr short kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr short kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr short kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr short kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool Codes(Bits& bits, std::string& out, const Huffman& lengths, const Huffman& distances, std::size_t maxBytes) {
    for (;;) {
        int symbol = Decode(bits, lengths);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (out.size() >= maxBytes) return false;
            out += static_cast<char>(symbol);
        } else if (symbol == 256) {
            return true;
        } else {
            // Symbol 266 becomes 9: base 13 plus one extra bit, a length of 13 or 14. Symbols 286
            // and 287 have codes in Fixed but stand for no length.
            symbol -= 257;
            if (symbol >= 29) return false;
            const int length = kLengthBase[symbol] + bits.Need(kLengthExtra[symbol]);
            const int d = Decode(bits, distances);
            if (d < 0 || d >= 30) return false;
            const std::size_t distance = static_cast<std::size_t>(kDistBase[d] + bits.Need(kDistExtra[d]));
            // A distance may not reach back before the first output byte, and the limit is checked
            // before the copy, so out never grows past maxBytes.
            if (bits.Failed() || distance > out.size() || out.size() + static_cast<std::size_t>(length) > maxBytes)
                return false;
            // Byte by byte, because a copy may read what it has just written: with out ending in
            // "ab", distance 2 and length 5 add "ababa".
            for (int i = 0; i < length; ++i) out += out[out.size() - distance];
        }
    }
}

bool Stored(Bits& bits, std::string& out, std::size_t maxBytes) {
    bits.AlignToByte();
    std::size_t& at = bits.At();
    const std::string_view in = bits.In();
    if (at + 4 > in.size()) return false;
    // The length comes low byte first, then its complement: 5 is sent as 05 00 FA FF.
    const unsigned len = static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8);
    const unsigned nlen = static_cast<unsigned char>(in[at + 2]) | (static_cast<unsigned char>(in[at + 3]) << 8);
    at += 4;
    if (len != (~nlen & 0xFFFF) || at + len > in.size() || out.size() + len > maxBytes) return false;
    out.append(in.substr(at, len));
    at += len;
    return true;
}

// The deflate format sets these code lengths, so the block carries none. Only 30 of the 32
// five-bit distance codes are given a symbol; the other two make Decode fail.
bool Fixed(Bits& bits, std::string& out, std::size_t maxBytes) {
    Huffman lengths, distances;
    short l[320];
    int s = 0;
    for (; s < 144; ++s) l[s] = 8;
    for (; s < 256; ++s) l[s] = 9;
    for (; s < 280; ++s) l[s] = 7;
    for (; s < 288; ++s) l[s] = 8;
    Build(lengths, l, 288);
    for (s = 0; s < 30; ++s) l[s] = 5;
    Build(distances, l, 30);
    return Codes(bits, out, lengths, distances, maxBytes);
}

bool Dynamic(Bits& bits, std::string& out, std::size_t maxBytes) {
    static constexpr short kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = bits.Need(5) + 257, ndist = bits.Need(5) + 1, ncode = bits.Need(4) + 4;
    if (bits.Failed() || nlen > 286 || ndist > 30) return false;
    // Holds the 19 lengths of the code-length code first, then, once that code is built, up to 286
    // + 30 = 316 literal and distance lengths.
    short lengths[320] = {};
    for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<short>(bits.Need(3));
    Huffman code;
    if (bits.Failed() || !Build(code, lengths, 19)) return false;
    int index = 0;
    // Both sets are read as one run, since a repeat may begin in the literal lengths and end in
    // the distance ones.
    while (index < nlen + ndist) {
        int symbol = Decode(bits, code);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[index++] = static_cast<short>(symbol);
            continue;
        }
        short repeat = 0;
        int times = 0;
        if (symbol == 16) {
            if (index == 0) return false;
            repeat = lengths[index - 1];
            times = 3 + bits.Need(2);
        } else if (symbol == 17) {
            times = 3 + bits.Need(3);
        } else {
            times = 11 + bits.Need(7);
        }
        if (bits.Failed() || index + times > nlen + ndist) return false;
        while (times--) lengths[index++] = repeat;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    Huffman lengthCode, distanceCode;
    if (!Build(lengthCode, lengths, nlen) || !Build(distanceCode, lengths + nlen, ndist)) return false;
    return Codes(bits, out, lengthCode, distanceCode, maxBytes);
}

}  // namespace

std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    // Both sums stay below 65521, so each fits 16 bits. The single byte 97 makes a and b 98,
    // giving 0x00620062; no bytes give 1.
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::optional<std::string> SmallInflate(std::string_view stream, std::size_t maxBytes) {
    if (stream.size() < 6) return std::nullopt;
    const unsigned cmf = static_cast<unsigned char>(stream[0]), flg = static_cast<unsigned char>(stream[1]);
    // Wants method 8, a window of at most 32 KB, a header that is a multiple of 31 and no preset
    // dictionary. SmallStore's 0x78 0x01 passes: 30721 is 31 times 991.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20)) return std::nullopt;
    Bits bits(stream.substr(2));
    std::string out;
    int last = 0;
    do {
        last = bits.Need(1);
        const int type = bits.Need(2);
        if (bits.Failed()) return std::nullopt;
        const bool ok = type == 0 ? Stored(bits, out, maxBytes)
                        : type == 1 ? Fixed(bits, out, maxBytes)
                        : type == 2 ? Dynamic(bits, out, maxBytes)
                                    : false;
        if (!ok || bits.Failed()) return std::nullopt;
    } while (!last);
    // The Adler-32 of the bytes follows at the next byte, and the stream ends there.
    const std::size_t at = 2 + bits.At();
    if (at + 4 != stream.size()) return std::nullopt;
    std::uint32_t check = 0;
    for (int i = 0; i < 4; ++i) check = (check << 8) | static_cast<unsigned char>(stream[at + static_cast<std::size_t>(i)]);
    if (check != Adler32(out)) return std::nullopt;
    return out;
}

std::string SmallStore(std::string_view bytes) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // A do loop, so that empty input still writes one last block of length 0. 70000 bytes become
    // blocks of 65535, the most a 16-bit length can say, and 4465.
    do {
        const std::size_t len = std::min<std::size_t>(bytes.size() - at, 65535);
        const bool last = at + len == bytes.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(len & 0xFF);
        out += static_cast<char>(len >> 8);
        out += static_cast<char>(~len & 0xFF);
        out += static_cast<char>((~len >> 8) & 0xFF);
        out.append(bytes.substr(at, len));
        at += len;
    } while (at < bytes.size());
    const std::uint32_t check = Adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((check >> shift) & 0xFF);
    return out;
}

}  // namespace transfer
