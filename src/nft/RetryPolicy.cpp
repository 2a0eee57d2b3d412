/*
 * Works out the randomised wait before a failed request is sent again.
 */
#include "nft/RetryPolicy.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Random.hpp"

namespace Vantor {

double RetryPolicy::DelayAfter(int failures, engine::Random& random) const {
    int doublings = std::clamp(failures - 1, 0, 60);
    double capped = std::min(maxDelaySeconds, firstDelaySeconds * std::ldexp(1.0, doublings));
    capped = std::max(0.0, capped);
    // With the defaults, 3 failures give a capped 4 seconds, hence 2 seconds plus a random share
    // of the other 2.
    return capped / 2 + capped / 2 * static_cast<double>(random.Value());
}

}  // namespace Vantor
