#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_",
// "~"), so that an argument placed in a path segment or a query value can never add a segment,
// a query or a fragment of its own.
std::string PercentEncode(std::string_view text);

// The same for a whole path segment; a segment of only dots ("." or "..") is encoded too, so it
// is not taken as a step up the path.
std::string PercentEncodeSegment(std::string_view text);

}  // namespace Vantor
