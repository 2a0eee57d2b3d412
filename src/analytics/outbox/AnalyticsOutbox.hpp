#pragma once

#include <cstdint>
#include <string>

#include "platform/Analytics.hpp"
#include "platform/EventOutboxStore.hpp"

namespace engine {
class Log;
}

namespace GameAnalytics {

// The recording interface's durable end: each event, in its envelope, is in the store before
// Track returns. An install gets its id once (kept in the store); each event's id is that id and
// the install's running number, so a resent event keeps its id and the collector can drop it.
class AnalyticsOutbox final : public platform::Analytics {
public:
    // Room for days of play offline; past it new events are dropped (logged once per start).
    static constexpr std::size_t kMaxEvents = 20000;

    AnalyticsOutbox(platform::EventOutboxStore& store, engine::Log& log);

    void Track(const platform::AnalyticsEvent& event) override;
    // Off: events are dropped on arrival and what waits is deleted.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    const std::string& InstallId() const { return _install; }
    platform::EventOutboxStore& Store() { return _store; }
    const platform::EventOutboxStore& Store() const { return _store; }

private:
    platform::EventOutboxStore& _store;
    engine::Log& _log;
    std::string _install;
    std::uint64_t _sequence = 0;
    bool _enabled = true;
    bool _fullLogged = false;
};

}  // namespace GameAnalytics
