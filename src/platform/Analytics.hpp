#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One analytics event: a name and its parameters, each a whole number, a number or a text.
struct AnalyticsEvent {
    using Value = std::variant<std::int64_t, double, std::string>;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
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

private:
    std::deque<AnalyticsEvent> _events;
};

}  // namespace platform
