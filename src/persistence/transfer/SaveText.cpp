/*
 * Turns a list of stored values into one checked line of text and back. Encoding packs the values
 * into bytes, compresses them, writes them as base64 and puts a header with length and checksum in
 * front. Decoding checks the header in a fixed order, so that each kind of fault gets its own
 * message, and only then undoes the three steps in reverse. A change to the packed layout must be
 * made in PackFormat1 and UnpackFormat1 alike, and would break texts already made.
 */
#include "persistence/transfer/SaveText.hpp"

#include <bit>
#include <charconv>
#include <cstdio>
#include <optional>

#include "persistence/transfer/Base64.hpp"
#include "persistence/transfer/Checksum.hpp"
#include "persistence/transfer/Compression.hpp"

namespace transfer {

namespace {

// Format 1's packed values: the export time (int64), the number of entries (uint32), then each
// entry as its type (one byte: 0 int, 1 float, 2 string), its key (uint32 length, bytes) and its
// value (int32; the float's 32 bits; or uint32 length and bytes), all little-endian.
class Writer {
public:
    void U8(std::uint8_t v) { _out += static_cast<char>(v); }
    // Low byte first, whatever the machine's own order: 258 is written as 02 01 00 00.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) _out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void I64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) _out += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    void Bytes(std::string_view bytes) {
        U32(static_cast<std::uint32_t>(bytes.size()));
        _out += bytes;
    }
    // A reference, so that PackFormat1 can move the text out; the writer is used up after that.
    std::string& Out() { return _out; }

private:
    std::string _out;
};

// Walks a cursor over bytes it does not own, so the input must outlive the reader. A read that
// lacks bytes answers nullopt, and _at never passes the end, which keeps the subtraction in Left
// from wrapping.
class Reader {
public:
    explicit Reader(std::string_view in) : _in(in) {}
    std::optional<std::uint8_t> U8() {
        if (_at + 1 > _in.size()) return std::nullopt;
        return static_cast<std::uint8_t>(_in[_at++]);
    }
    std::optional<std::uint32_t> U32() {
        if (_at + 4 > _in.size()) return std::nullopt;
        std::uint32_t v = 0;
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and set all the bits above it.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(_in[_at++])) << (8 * i);
        return v;
    }
    std::optional<std::int64_t> I64() {
        if (_at + 8 > _in.size()) return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(_in[_at++])) << (8 * i);
        return static_cast<std::int64_t>(v);
    }
    std::optional<std::string> Bytes() {
        auto size = U32();
        // The length is compared with what is left, not added to _at, since a huge length could
        // overflow that sum where size_t has 32 bits.
        if (!size || *size > _in.size() - _at) return std::nullopt;
        std::string out(_in.substr(_at, *size));
        _at += *size;
        return out;
    }
    bool AtEnd() const { return _at == _in.size(); }
    std::size_t Left() const { return _in.size() - _at; }

private:
    std::string_view _in;
    std::size_t _at = 0;
};

std::string PackFormat1(const SaveContents& contents) {
    Writer w;
    w.I64(contents.exportedAt);
    w.U32(static_cast<std::uint32_t>(contents.entries.size()));
    for (const auto& entry : contents.entries) {
        // The numeric values of PrefType go into the text, so renumbering that enum would change
        // how existing texts are read.
        w.U8(static_cast<std::uint8_t>(platform::TypeOf(entry.value)));
        w.Bytes(entry.key);
        // Integers and floats are stored as their exact bits, so negative numbers and fractions
        // come back unchanged.
        if (const int* i = std::get_if<int>(&entry.value)) w.U32(static_cast<std::uint32_t>(*i));
        else if (const float* f = std::get_if<float>(&entry.value)) w.U32(std::bit_cast<std::uint32_t>(*f));
        else w.Bytes(std::get<std::string>(entry.value));
    }
    return std::move(w.Out());
}

std::optional<SaveContents> UnpackFormat1(std::string_view packed) {
    Reader r(packed);
    SaveContents contents;
    auto at = r.I64();
    auto count = r.U32();
    // Type, key length and value take 1 + 4 + 4 bytes even when the texts are empty. With 20 bytes
    // left, a count above 2 is refused here, before reserve could ask for memory on a false count.
    if (!at || !count || *count > r.Left() / 9) return std::nullopt;  // an entry takes 9 bytes at least
    contents.exportedAt = *at;
    contents.entries.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto type = r.U8();
        auto key = r.Bytes();
        // An empty key is refused, and one bad entry discards the whole save instead of giving a
        // part of it.
        if (!type || !key || key->empty()) return std::nullopt;
        // The 0 only fills the place until the branch for the type sets the value.
        platform::PrefEntry entry{std::move(*key), 0};
        if (*type == static_cast<int>(platform::PrefType::Int)) {
            auto v = r.U32();
            if (!v) return std::nullopt;
            entry.value = static_cast<int>(*v);
        } else if (*type == static_cast<int>(platform::PrefType::Float)) {
            auto v = r.U32();
            if (!v) return std::nullopt;
            entry.value = std::bit_cast<float>(*v);
        } else if (*type == static_cast<int>(platform::PrefType::String)) {
            auto v = r.Bytes();
            if (!v) return std::nullopt;
            entry.value = std::move(*v);
        } else {
            return std::nullopt;
        }
        contents.entries.push_back(std::move(entry));
    }
    // Bytes after the last entry mean the count and the contents disagree.
    if (!r.AtEnd()) return std::nullopt;
    return contents;
}

std::string Hex8(std::uint32_t v) {
    // Eight digits and the closing zero; leading zeros are kept, so 0x1F gives "0000001f" and the
    // field always has the width the decoder asks for.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", v);
    return buffer;
}

template <typename T>
std::optional<T> Number(std::string_view digits, int base = 10) {
    // The whole field must be digits of the base: "12a" and "" give nullopt, as does a number too
    // large for T. A minus sign passes for a signed T, so the format can still come out negative.
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

TextError Fault(TextFault fault, std::string message) { return {fault, std::move(message)}; }

TextError DamagedText() {
    return Fault(TextFault::Damaged,
                 "This save text is damaged: a letter of it was changed. Copy it again from the game that made it.");
}

}  // namespace

std::string EncodeSaveText(const SaveContents& contents) {
    const std::string body = Base64Encode(Compress(PackFormat1(contents)));
    // The checksum covers the format and length as well as the body, so a changed digit in either
    // is noticed too.
    const std::string signedPart = std::to_string(kSaveTextFormat) + ":" + std::to_string(body.size()) + ":";
    return std::string(kSaveTextPrefix) + std::to_string(kSaveTextFormat) + ":" + std::to_string(body.size()) +
           ":" + Hex8(Crc32(signedPart + body)) + ":" + body;
}

std::variant<SaveContents, TextError> DecodeSaveText(std::string_view pasted) {
    std::string text;
    text.reserve(pasted.size());
    // Done before anything else, because a line break can fall inside the prefix or the header as
    // well as in the body.
    for (char c : pasted)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
    if (text.empty()) return Fault(TextFault::NotASave, "There is no text to import: copy a save text first.");
    if (!std::string_view(text).starts_with(kSaveTextPrefix))
        return Fault(TextFault::NotASave, "This text is not a Mergeworks save.");

    // The header: format, length and checksum, each ended by ':'.
    std::string_view rest = std::string_view(text).substr(kSaveTextPrefix.size());
    // These are views into text, which must stay unchanged until the decoding is done.
    std::string_view fields[3];
    for (auto& field : fields) {
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
            return Fault(TextFault::CutOff, "This save text is cut off: its beginning is there, the rest is "
                                            "missing. Copy the whole text again.");
        field = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    auto format = Number<int>(fields[0]);
    auto length = Number<std::size_t>(fields[1]);
    // A checksum field of another width is refused even when its digits are valid.
    auto checksum = fields[2].size() == 8 ? Number<std::uint32_t>(fields[2], 16) : std::nullopt;
    if (!format || !length || !checksum) return DamagedText();
    // Tested before the checksum, which a shortened body would fail as well; the player would then
    // be told of damage instead of missing letters.
    if (rest.size() < *length)
        return Fault(TextFault::CutOff, "This save text is cut off: it has " + std::to_string(rest.size()) + " of its " +
                                            std::to_string(*length) + " letters. Copy the whole text again.");
    if (rest.size() > *length) return DamagedText();
    // Built from the fields as they were written, not from the parsed numbers, so it is the same
    // text the checksum was made over.
    const std::string signedPart = std::string(fields[0]) + ":" + std::string(fields[1]) + ":";
    if (Crc32(signedPart + std::string(rest)) != *checksum) return DamagedText();
    // Comes after the checksum, so a format digit changed by accident counts as damage and not as
    // a newer game.
    if (*format > kSaveTextFormat)
        return Fault(TextFault::Newer, "This save was made by a newer version of the game (save format " +
                                           std::to_string(*format) + "). Update the game to import it.");
    if (*format < 1) return DamagedText();

    // Format 1 is the only one so far; an older one would be read here by its own unpacker.
    auto packed = Base64Decode(rest);
    // Each step runs only if the one before gave a result, and a failure in any of them is
    // reported as damage.
    std::optional<std::string> bytes = packed ? Decompress(*packed) : std::nullopt;
    std::optional<SaveContents> contents = bytes ? UnpackFormat1(*bytes) : std::nullopt;
    if (!contents) return DamagedText();
    return std::move(*contents);
}

const char* TextFaultName(TextFault fault) {
    switch (fault) {
        case TextFault::NotASave: return "not_a_save";
        case TextFault::CutOff: return "cut_off";
        case TextFault::Damaged: return "damaged";
        case TextFault::Newer: return "newer";
    }
    // Reached only by a value outside the enum.
    return "damaged";
}

}  // namespace transfer
