#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

// A one-dimensional array. Element type Primitive, String or Object is written as the matching
// single-array record; any other element type as a general array record.
class ArrayObject {
public:
    MemberType elementType;
    bool jagged = false;  // general array record of arrays
    std::vector<Value> elements;
};

}  // namespace platform::nrbf
