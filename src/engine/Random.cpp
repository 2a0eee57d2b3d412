/*
 * Steps four 32-bit words of state with xorshift: Seed fills them, NextUInt advances them, and
 * Range and Value scale one draw, so the order of calls decides later results.
 */
#include "engine/Random.hpp"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    // Spread the seed over the four words with splitmix64 so that small seeds differ well.
    auto next = [&seed]() {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::uint64_t a = next(), b = next();
    _x = static_cast<std::uint32_t>(a);
    _y = static_cast<std::uint32_t>(a >> 32);
    _z = static_cast<std::uint32_t>(b);
    _w = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would yield zero for good, since shifts and xors of zeros stay zero.
    if ((_x | _y | _z | _w) == 0) _w = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Taken in 64 bits, since max - min can overflow an int. Range(3, 8) has span 5, so a draw of
    // 12 gives 3 + 2.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

}  // namespace engine
