/*
 * Keeps each scalar as a type tag plus 64 raw bits, with Decimal held as text instead. The
 * factories decide how a value fills those bits, and the As methods reverse that according to the
 * tag. A conversion that has no faithful answer gives nullopt.
 */
#include "platform/nrbf/Primitive.hpp"

#include <charconv>
#include <limits>

#include "platform/CharConv.hpp"

namespace platform::nrbf {

namespace {

// The argument is sign-extended to 64 bits first: an SByte of -1 is stored as 64 one bits, and
// AsInt64 gets -1 back with a plain cast.
std::uint64_t Signed(std::int64_t v) { return static_cast<std::uint64_t>(v); }

}  // namespace

Primitive Primitive::Boolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u}; }
Primitive Primitive::Byte(std::uint8_t value) { return {PrimitiveType::Byte, value}; }
Primitive Primitive::SByte(std::int8_t value) { return {PrimitiveType::SByte, Signed(value)}; }
Primitive Primitive::Char(char32_t codePoint) { return {PrimitiveType::Char, codePoint}; }
Primitive Primitive::Int16(std::int16_t value) { return {PrimitiveType::Int16, Signed(value)}; }
Primitive Primitive::Int32(std::int32_t value) { return {PrimitiveType::Int32, Signed(value)}; }
Primitive Primitive::Int64(std::int64_t value) { return {PrimitiveType::Int64, Signed(value)}; }
Primitive Primitive::UInt16(std::uint16_t value) { return {PrimitiveType::UInt16, value}; }
Primitive Primitive::UInt32(std::uint32_t value) { return {PrimitiveType::UInt32, value}; }
Primitive Primitive::UInt64(std::uint64_t value) { return {PrimitiveType::UInt64, value}; }
// Stores the bit pattern and not a rounded number, so the exact float survives, in the low 32
// bits.
Primitive Primitive::Single(float value) {
    return {PrimitiveType::Single, platform::BitCast<std::uint32_t>(value)};
}
Primitive Primitive::Double(double value) {
    return {PrimitiveType::Double, platform::BitCast<std::uint64_t>(value)};
}
Primitive Primitive::Decimal(std::string text) {
    Primitive p{PrimitiveType::Decimal, 0};
    p._text = std::move(text);
    return p;
}
Primitive Primitive::TimeSpan(std::int64_t ticks) { return {PrimitiveType::TimeSpan, Signed(ticks)}; }
Primitive Primitive::DateTime(std::uint64_t rawBits) { return {PrimitiveType::DateTime, rawBits}; }

// Goes back through the factories to cut and extend the bits: 0xFF as SByte becomes -1 with all 64
// bits set, 0x1FF as Byte becomes 255, and any nonzero Boolean becomes 1.
Primitive Primitive::FromBits(PrimitiveType type, std::uint64_t bits) {
    // Narrow kinds are normalised so that equal values compare equal however they were made.
    switch (type) {
    case PrimitiveType::Boolean: return Boolean(bits != 0);
    case PrimitiveType::Byte: return Byte(static_cast<std::uint8_t>(bits));
    case PrimitiveType::SByte: return SByte(static_cast<std::int8_t>(bits));
    case PrimitiveType::Int16: return Int16(static_cast<std::int16_t>(bits));
    case PrimitiveType::Int32: return Int32(static_cast<std::int32_t>(bits));
    case PrimitiveType::UInt16: return UInt16(static_cast<std::uint16_t>(bits));
    case PrimitiveType::UInt32: return UInt32(static_cast<std::uint32_t>(bits));
    case PrimitiveType::Single: return {type, bits & 0xFFFFFFFFu};
    default: return {type, bits};
    }
}

std::optional<std::int64_t> Primitive::AsInt64() const {
    switch (_type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        // The factories have already extended signed kinds, so one cast serves them all. DateTime
        // gives its raw bits, which read as negative when the top bit is set.
        return static_cast<std::int64_t>(_bits);
    case PrimitiveType::UInt64:
        // Values from 9223372036854775808 up do not fit and would turn negative.
        if (_bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(_bits);
    default:
        return std::nullopt;
    }
}

std::optional<double> Primitive::AsDouble() const {
    switch (_type) {
    case PrimitiveType::Double: return platform::BitCast<double>(_bits);
    case PrimitiveType::Single: return platform::BitCast<float>(static_cast<std::uint32_t>(_bits));
    // Converted from the unsigned bits directly, because AsInt64 refuses the upper half of the
    // range.
    case PrimitiveType::UInt64: return static_cast<double>(_bits);
    case PrimitiveType::Decimal: {
        double v = 0;
        const char* end = _text.data() + _text.size();
        auto [ptr, ec] = platform::DoubleFromChars(_text.data(), end, v);
        // The whole text must be consumed, so "12.5abc" gives nullopt and not 12.5.
        if (ec != std::errc() || ptr != end) return std::nullopt;
        return v;
    }
    // Needs its own case, or the default branch would answer 0 or 1 through AsInt64.
    case PrimitiveType::Boolean:
        return std::nullopt;
    default:
        // Integers beyond 2^53 may be rounded to the nearest double.
        if (auto i = AsInt64()) return static_cast<double>(*i);
        return std::nullopt;
    }
}

std::optional<bool> Primitive::AsBool() const {
    if (_type != PrimitiveType::Boolean) return std::nullopt;
    return _bits != 0;
}

}  // namespace platform::nrbf
