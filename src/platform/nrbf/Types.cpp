/*
 * Classifies the type numbers of the stream format and gives primitive types their .NET names.
 * Writer relies on the two checks to reject a document before a bad type number gets into the
 * output, and uses the names in its error messages.
 */
#include "platform/nrbf/Types.hpp"

namespace platform::nrbf {

bool IsValuePrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        return true;
    case PrimitiveType::Null:
    case PrimitiveType::String:
        return false;
    }
    // Reached for a number that has no enumerator, such as 4, which an enum with a fixed
    // underlying type can still hold.
    return false;
}

// The enumerators run from 0 to 7 without a gap, so one upper bound is enough: 7 passes and 8
// fails. A new kind at the end would have to move this bound.
bool IsValidBinaryType(std::uint8_t raw) { return raw <= static_cast<std::uint8_t>(BinaryType::PrimitiveArray); }

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::Null: return "System.DBNull";
    case PrimitiveType::String: return "System.String";
    }
    // A number outside the enumeration gives an empty name instead of an error.
    return "";
}

}  // namespace platform::nrbf
