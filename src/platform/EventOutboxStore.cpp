/*
 * Holds events in a vector in arrival order, so the oldest sit at the front, with the store's own
 * values in a separate list of pairs.
 */
#include "platform/EventOutboxStore.hpp"

#include <algorithm>
#include <unordered_set>

namespace platform {

bool MemoryEventOutboxStore::Append(const OutboxEntry& entry) {
    _entries.push_back(entry);
    return true;
}

std::vector<OutboxEntry> MemoryEventOutboxStore::Oldest(std::size_t limit) const {
    // Capping at the size keeps the end iterator in range: limit 10 with 3 entries copies 3.
    const std::size_t n = std::min(limit, _entries.size());
    return {_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(n)};
}

void MemoryEventOutboxStore::Remove(const std::vector<std::string>& ids) {
    // Ids not stored are ignored; entries sharing a listed id all go.
    const std::unordered_set<std::string> gone(ids.begin(), ids.end());
    std::erase_if(_entries, [&](const OutboxEntry& e) { return gone.count(e.id) > 0; });
}

std::optional<std::string> MemoryEventOutboxStore::Meta(std::string_view key) const {
    for (const auto& [k, v] : _meta)
        if (k == key) return v;
    return std::nullopt;
}

void MemoryEventOutboxStore::SetMeta(std::string_view key, std::string_view value) {
    // Overwriting in place keeps keys unique, so Meta can stop at its first match.
    for (auto& [k, v] : _meta)
        if (k == key) {
            v = value;
            return;
        }
    _meta.emplace_back(key, value);
}

}  // namespace platform
