/*
 * Keeps the newest kLimit events, dropping the oldest to make room, and passes each one on when a
 * next receiver is set; Take hands over the kept ones and empties the queue.
 */
#include "platform/Analytics.hpp"

namespace platform {

void RecordingAnalytics::Track(const AnalyticsEvent& event) {
    if (_events.size() >= kLimit) _events.pop_front();
    _events.push_back(event);
    if (_next) _next->Track(event);
}

std::vector<AnalyticsEvent> RecordingAnalytics::Take() {
    std::vector<AnalyticsEvent> out(_events.begin(), _events.end());
    _events.clear();
    return out;
}

}  // namespace platform
