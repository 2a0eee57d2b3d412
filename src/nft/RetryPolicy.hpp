#pragma once

namespace engine {
class Random;
}

namespace Vantor {

// How failed service requests are issued again: a capped exponential backoff with jitter, so a
// service that is down is not hammered by every waiting screen at once.
struct RetryPolicy {
    double firstDelaySeconds = 1;  // before the first re-issue
    double maxDelaySeconds = 30;   // the cap of the doubling
    int maxAttempts = 10;          // attempts in all, the first included; 0 = no limit

    // Real seconds to wait after `failures` failed attempts (1 and up): the capped delay
    // first * 2^(failures - 1), of which the second half is drawn at random ("equal jitter").
    double DelayAfter(int failures, engine::Random& random) const;
    bool MayRetryAfter(int failures) const { return maxAttempts <= 0 || failures < maxAttempts; }
};

}  // namespace Vantor
