#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One analytics event waiting for the collector: its id and its envelope as JSON text.
struct OutboxEntry {
    std::string id;
    std::string json;
};

// Where analytics events wait until the collector has acknowledged them. An Append has reached
// the storage when it returns, so a kill right after it loses nothing; entries come back oldest
// first. A store also keeps a few values of its own (the install's id, the last sequence number).
class EventOutboxStore {
public:
    virtual ~EventOutboxStore() = default;

    // False (logged by the store) when the entry could not be kept.
    virtual bool Append(const OutboxEntry& entry) = 0;
    // The entry and one of the store's own values together: both kept or neither.
    virtual bool AppendWithMeta(const OutboxEntry& entry, std::string_view key, std::string_view value) {
        SetMeta(key, value);
        return Append(entry);
    }
    virtual std::vector<OutboxEntry> Oldest(std::size_t limit) const = 0;
    virtual void Remove(const std::vector<std::string>& ids) = 0;
    virtual void Clear() = 0;
    virtual std::size_t Size() const = 0;
    virtual std::optional<std::string> Meta(std::string_view key) const = 0;
    virtual void SetMeta(std::string_view key, std::string_view value) = 0;
};

// The same in memory: for tests and for a host without storage (nothing outlives the process).
class MemoryEventOutboxStore : public EventOutboxStore {
public:
    bool Append(const OutboxEntry& entry) override;
    std::vector<OutboxEntry> Oldest(std::size_t limit) const override;
    void Remove(const std::vector<std::string>& ids) override;
    void Clear() override { _entries.clear(); }
    std::size_t Size() const override { return _entries.size(); }
    std::optional<std::string> Meta(std::string_view key) const override;
    void SetMeta(std::string_view key, std::string_view value) override;

    // Entries as stored, for a host that keeps them whole elsewhere (the browser's storage).
    const std::vector<OutboxEntry>& Entries() const { return _entries; }
    const std::vector<std::pair<std::string, std::string>>& MetaValues() const { return _meta; }

private:
    std::vector<OutboxEntry> _entries;
    std::vector<std::pair<std::string, std::string>> _meta;
};

}  // namespace platform
