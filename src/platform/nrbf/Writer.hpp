#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// Writes a document the way .NET's BinaryFormatter writes the same graph: object ids in the
// order objects are first met (root 1, its library 2, ...), objects queued and written after the
// record that first refers to them, strings written once and referred to after, repeated classes
// as ClassWithId records, and runs of nulls in arrays folded. Equal strings are written once,
// as .NET does for the same string instance. An inconsistent document (a primitive member whose
// value is not that primitive) is an error, never a silently wrong file.
class Writer {
public:
    static Result<std::vector<std::uint8_t>> Write(const Document& document);
};

}  // namespace platform::nrbf
