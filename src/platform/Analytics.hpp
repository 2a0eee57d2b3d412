#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One analytics event: a name and its parameters, each a whole number, a number or a text, with
// the shape the dashboards know it by (1 a name only, 2 a name and one whole number, 3 a name and
// one text parameter, 4 a name and a parameter dictionary; 0: not said), when it happened (Unix
// milliseconds, 0: not known) and the player's A/B cohort ("ABTEST", empty: none yet).
struct AnalyticsEvent {
    using Value = std::variant<std::int64_t, double, std::string>;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
    int shape = 0;
    std::int64_t timeMs = 0;
    std::string cohort;
};

// Where the game's analytics events go.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Track(const AnalyticsEvent& event) = 0;
};

// Keeps the events until they are taken (the headless dump shows them). A host that never
// takes them keeps only the newest kLimit.
class RecordingAnalytics : public Analytics {
public:
    static constexpr std::size_t kLimit = 10000;

    void Track(const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> Take();
    const std::deque<AnalyticsEvent>& Events() const { return _events; }
    // Every event also goes on to `next` (the host's analytics pipeline); nullptr: nowhere.
    void Forward(Analytics* next) { _next = next; }

private:
    std::deque<AnalyticsEvent> _events;
    Analytics* _next = nullptr;
};

}  // namespace platform
