/*
 * Keeps the in-memory event outbox mirrored in one entry of the browser's storage. The constructor
 * loads that entry into the base class; after that each change is made in memory first and Write
 * then stores the whole outbox again. Load calls the base class's methods by their qualified
 * names, so filling the memory does not write back after every element.
 */
#include "WebOutbox.hpp"

#include <nlohmann/json.hpp>

#include "WebStorage.hpp"
#include "engine/Log.hpp"

namespace web {

WebOutbox::WebOutbox(engine::Log& log, std::string key) : _log(log), _key(std::move(key)) { Load(); }

void WebOutbox::Load() {
    std::optional<std::string> bytes = storage::Get(_key);
    if (!bytes) return;
    const nlohmann::json stored = nlohmann::json::parse(*bytes, nullptr, false);
    // The null defaults make a missing member fail the same test as one of the wrong type. Text
    // that does not parse gives a discarded value, which is not an object either.
    if (!stored.is_object() || !stored.value("entries", nlohmann::json()).is_array() ||
        !stored.value("meta", nlohmann::json()).is_object()) {
        std::string error;
        storage::Put(_key + ".unreadable", *bytes, &error);
        storage::Remove(_key);
        _log.Warning("analytics: the outbox in the browser's storage could not be read; set aside as " + _key +
                     ".unreadable");
        return;
    }
    // A single value or entry of the wrong type is skipped; the rest of the outbox still loads.
    for (const auto& [key, value] : stored["meta"].items())
        if (value.is_string()) MemoryEventOutboxStore::SetMeta(key, value.get<std::string>());
    for (const auto& entry : stored["entries"])
        if (entry.is_object() && entry.value("id", nlohmann::json()).is_string() &&
            entry.value("json", nlohmann::json()).is_string())
            MemoryEventOutboxStore::Append({entry["id"].get<std::string>(), entry["json"].get<std::string>()});
}

// On failure the change stays in memory, so the next write that succeeds stores it too.
bool WebOutbox::Write() {
    nlohmann::json meta = nlohmann::json::object();
    for (const auto& [key, value] : MetaValues()) meta[key] = value;
    nlohmann::json entries = nlohmann::json::array();
    for (const platform::OutboxEntry& entry : Entries()) entries.push_back({{"id", entry.id}, {"json", entry.json}});
    std::string error;
    if (storage::Put(_key, nlohmann::json{{"meta", meta}, {"entries", entries}}.dump(), &error)) return true;
    _log.Error("analytics: the browser refused to keep the outbox: " + error);
    return false;
}

bool WebOutbox::Append(const platform::OutboxEntry& entry) {
    MemoryEventOutboxStore::Append(entry);
    return Write();
}

// The event and its number in one write.
bool WebOutbox::AppendWithMeta(const platform::OutboxEntry& entry, std::string_view key, std::string_view value) {
    // Both changes precede the one Write, so storage cannot hold the new value without its event.
    MemoryEventOutboxStore::SetMeta(key, value);
    MemoryEventOutboxStore::Append(entry);
    return Write();
}

void WebOutbox::Remove(const std::vector<std::string>& ids) {
    MemoryEventOutboxStore::Remove(ids);
    Write();
}

void WebOutbox::Clear() {
    MemoryEventOutboxStore::Clear();
    Write();
}

void WebOutbox::SetMeta(std::string_view key, std::string_view value) {
    MemoryEventOutboxStore::SetMeta(key, value);
    Write();
}

}  // namespace web
