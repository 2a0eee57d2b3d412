#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlo {

// Lower-case hex of `bytes` random bytes from the system's secure source.
std::string RandomHex(size_t bytes);

// A random version-4 UUID, the form player ids take.
std::string RandomUuid();

// Hex of an unkeyed 32-byte BLAKE2b digest. Player tokens are stored only as this digest, so a
// copy of the database does not hand out working tokens.
std::string Digest(std::string_view text);

// Compares two secrets in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

} // namespace orlo
