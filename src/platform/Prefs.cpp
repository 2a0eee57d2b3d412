/*
 * Tells which type a stored value holds and gives that type's name.
 */
#include "platform/Prefs.hpp"

namespace platform {

// The cast relies on PrefType numbering the alternatives in PrefValue's order: index 1 is float,
// and Float is 1.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "string";
}

}  // namespace platform
