#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/nrbf/Types.hpp"

namespace platform::nrbf {

// One primitive value with its wire type. The bits are kept exactly as read (a DateTime keeps its
// kind bits, a double its NaN payload), so that writing a stream back gives the same bytes.
class Primitive {
public:
    static Primitive Boolean(bool value);
    static Primitive Byte(std::uint8_t value);
    static Primitive SByte(std::int8_t value);
    static Primitive Char(char32_t codePoint);
    static Primitive Int16(std::int16_t value);
    static Primitive Int32(std::int32_t value);
    static Primitive Int64(std::int64_t value);
    static Primitive UInt16(std::uint16_t value);
    static Primitive UInt32(std::uint32_t value);
    static Primitive UInt64(std::uint64_t value);
    static Primitive Single(float value);
    static Primitive Double(double value);
    static Primitive Decimal(std::string text);       // invariant text, e.g. "-12.50"
    static Primitive TimeSpan(std::int64_t ticks);    // 100 ns ticks
    static Primitive DateTime(std::uint64_t rawBits);  // ticks in bits 0-61, kind in 62-63

    // A value of the given type from its raw 64-bit form (Decimal gets an empty text).
    static Primitive FromBits(PrimitiveType type, std::uint64_t bits);

    PrimitiveType Type() const { return _type; }
    std::uint64_t Bits() const { return _bits; }
    const std::string& Text() const { return _text; }

    // Boolean, Char, the integer types, TimeSpan and DateTime as a signed number; nullopt for
    // the floating kinds, Decimal, and a UInt64 above the signed range.
    std::optional<std::int64_t> AsInt64() const;
    // Any numeric kind as a double (Decimal parsed from its text); nullopt otherwise.
    std::optional<double> AsDouble() const;
    // Only a Boolean answers.
    std::optional<bool> AsBool() const;

    bool operator==(const Primitive& other) const = default;

private:
    Primitive(PrimitiveType type, std::uint64_t bits) : _type(type), _bits(bits) {}

    PrimitiveType _type = PrimitiveType::Int32;
    std::uint64_t _bits = 0;
    std::string _text;
};

}  // namespace platform::nrbf
