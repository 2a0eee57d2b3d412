#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The scene's seeded source of chance (xorshift128, so a seed replays a session exactly).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // An integer in [min, max); answers min when the range is empty.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * Value(); }

    // Fisher–Yates from the end: for n = count down to 2, pick k in [0, n), swap k and n - 1.
    template <typename T>
    void Shuffle(std::vector<T>& list) {
        for (std::size_t n = list.size(); n > 1; --n) {
            auto k = static_cast<std::size_t>(Range(0, static_cast<int>(n)));
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }

    std::uint32_t NextUInt();

private:
    std::uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

}  // namespace engine
