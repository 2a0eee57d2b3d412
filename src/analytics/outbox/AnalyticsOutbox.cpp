/*
 * Gives each accepted event a lasting id and writes it to the store. The constructor restores the
 * install id and running number from the store's metadata, and Track continues from them, unless
 * the outbox is disabled or full.
 */
#include "analytics/outbox/AnalyticsOutbox.hpp"

#include <charconv>

#include "analytics/outbox/Envelope.hpp"
#include "engine/Log.hpp"
#include "platform/InstallId.hpp"

namespace GameAnalytics {

namespace {

constexpr const char* kInstallKey = "install";
constexpr const char* kSequenceKey = "sequence";

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(platform::EventOutboxStore& store, engine::Log& log) : _store(store), _log(log) {
    if (auto install = _store.Meta(kInstallKey); install && !install->empty()) {
        _install = *install;
    } else {
        _install = platform::NewInstallId();
        _store.SetMeta(kInstallKey, _install);
    }
    // With no number stored, _sequence stays 0 and the first event gets 1.
    if (auto sequence = _store.Meta(kSequenceKey))
        std::from_chars(sequence->data(), sequence->data() + sequence->size(), _sequence);
}

void AnalyticsOutbox::Track(const platform::AnalyticsEvent& event) {
    if (!_enabled) return;
    if (_store.Size() >= kMaxEvents) {
        if (!_fullLogged) _log.Warning("analytics: the outbox is full; new events are dropped until it drains");
        _fullLogged = true;
        return;
    }
    // Having room again re-arms the warning for the next time the outbox fills.
    _fullLogged = false;
    // The number is taken before the event is kept, so no two events ever share an id.
    const std::string id = _install + "-" + std::to_string(++_sequence);
    // Entry and number are handed over in one call, so after a restart a stored 41 leads to 42.
    _store.AppendWithMeta({id, Envelope(event, id, _install).dump()}, kSequenceKey, std::to_string(_sequence));
}

void AnalyticsOutbox::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _store.Clear();
}

}  // namespace GameAnalytics
