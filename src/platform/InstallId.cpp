/*
 * Draws four 32-bit words and spells each as eight hex digits.
 */
#include "platform/InstallId.hpp"

#include <cstdint>
#include <random>

namespace platform {

std::string NewInstallId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        // The lowest four bits come first: 0x1234abcd becomes "dcba4321".
        for (int j = 0; j < 8; ++j, word >>= 4) id += kHex[word & 0xF];
    }
    return id;
}

}  // namespace platform
