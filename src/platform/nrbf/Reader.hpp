#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// Bounds for hostile files. Lengths are also checked against the bytes left, so a stream can
// never make the reader allocate far beyond its own size.
struct ReaderLimits {
    std::size_t maxDepth = 64;            // records nested inside records
    std::size_t maxObjects = 1u << 20;    // class and array records
    std::size_t maxElements = 1u << 20;   // members and array elements, null runs included
};

// Reads a .NET binary object stream (BinaryFormatter's format) into a document with every
// reference resolved. Any damage (a truncated, oversized or malformed stream) gives an error that
// names the byte offset; the reader never throws, crashes or allocates without bound.
class Reader {
public:
    static Result<Document> Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {});
};

}  // namespace platform::nrbf
