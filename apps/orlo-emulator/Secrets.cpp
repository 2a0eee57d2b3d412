/*
 * Wraps libsodium for random identifiers, digests and the comparison of secrets. The public
 * functions call EnsureSodium before they use the library, so callers need no set-up step. Binary
 * results leave as lower-case hex through ToHex.
 */
#include "Secrets.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace orlo {

namespace {

// The static is initialised once, even when several threads arrive together. sodium_init returns 1
// if the library was already set up, so only a negative result counts as failure, and that failure
// is remembered for later calls.
void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

// sodium_bin2hex also writes a terminating zero, hence the extra byte that pop_back removes.
std::string ToHex(const unsigned char* data, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

} // namespace

std::string RandomHex(size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return ToHex(buffer.data(), buffer.size());
}

std::string RandomUuid() {
    EnsureSodium();
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    // Puts the version, 4, in the high half of byte 6: 0xab becomes 0x4b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10, the UUID variant: 0xff becomes 0xbf.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string hex = ToHex(b, sizeof b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

std::string Digest(std::string_view text) {
    EnsureSodium();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    return ToHex(out, sizeof out);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Compare digests so that the length of the expected secret does not leak either.
    EnsureSodium();
    unsigned char da[32];
    unsigned char db[32];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    // Both digests are 32 bytes whatever the inputs' lengths, as sodium_memcmp needs equal sizes.
    return sodium_memcmp(da, db, sizeof da) == 0;
}

} // namespace orlo
