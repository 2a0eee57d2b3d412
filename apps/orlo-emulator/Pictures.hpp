#pragma once

#include <cstdint>
#include <string>

namespace orlo {

// Procedural pictures for tokens and collections, as PNG bytes. The same arguments always give
// the same picture; the collection sets the colour family, the level the emblem.
std::string TokenPicture(std::int64_t projectNo, int level);
std::string ProjectPicture(std::int64_t projectNo);

} // namespace orlo
