#pragma once

#include <cstddef>
#include <string>

namespace platform {

class Analytics;

// What the game sees of the analytics pipeline the host runs: the events go into a durable
// outbox and a sender posts them to the collector. The game scene ticks it with the real frame
// time (sending never waits for an answer), switches it with the player's setting and shows its
// state in the dump.
class AnalyticsPipeline {
public:
    struct Status {
        bool enabled = true;
        std::string collectorUrl;  // empty: no collector, the events wait
        std::size_t outboxSize = 0;
        std::size_t sent = 0;      // events the collector acknowledged since the start
        bool sending = false;      // a batch is on its way
        int failures = 0;          // failed sends in a row
        double nextAttemptIn = 0;  // seconds
        // The last send that came back: when (seconds since the start), how many events, and
        // whether the collector took them ("ok") or why not.
        bool hasLastSend = false;
        double lastSendAt = 0;
        std::size_t lastSendCount = 0;
        std::string lastSendResult;
    };

    virtual ~AnalyticsPipeline() = default;
    // Where the game's events go in (the outbox).
    virtual Analytics& Sink() = 0;
    virtual void Update(double realSeconds) = 0;
    // Off: nothing more is collected or sent, and the outbox is emptied.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    // Sends what waits now, without waiting for the next round or the backoff.
    virtual void Flush() = 0;
    virtual Status GetStatus() const = 0;
};

}  // namespace platform
