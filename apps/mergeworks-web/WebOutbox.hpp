#pragma once

#include <string>

#include "platform/EventOutboxStore.hpp"

namespace engine {
class Log;
}

namespace web {

// The analytics outbox in the browser's storage: one entry holding the waiting events and the
// outbox's own values, written whole by every change (one setItem, kept or not as a whole), so
// a tab closed right after an event keeps it. An entry that cannot be read is set aside under
// "<key>.unreadable" (logged) and the outbox starts empty.
class WebOutbox final : public platform::MemoryEventOutboxStore {
public:
    explicit WebOutbox(engine::Log& log, std::string key = "mergeworks/analytics-outbox");

    bool Append(const platform::OutboxEntry& entry) override;
    bool AppendWithMeta(const platform::OutboxEntry& entry, std::string_view key, std::string_view value) override;
    void Remove(const std::vector<std::string>& ids) override;
    void Clear() override;
    void SetMeta(std::string_view key, std::string_view value) override;

private:
    void Load();
    bool Write();

    engine::Log& _log;
    std::string _key;
};

}  // namespace web
