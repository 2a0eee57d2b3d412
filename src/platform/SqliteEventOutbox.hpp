#pragma once

#include <string>

#include "platform/EventOutboxStore.hpp"

struct sqlite3;

namespace engine {
class Log;
}

namespace platform {

// The outbox as a SQLite file in the data folder (WAL): each Append is one committed
// transaction, which a killed process keeps. A file that is not a readable outbox is moved
// aside to "<file>.corrupt" (logged) and a fresh one opens; a file that cannot be opened at all
// leaves an outbox in memory (logged), so the game runs on.
class SqliteEventOutbox final : public EventOutboxStore {
public:
    SqliteEventOutbox(std::string path, engine::Log& log);
    ~SqliteEventOutbox() override;
    SqliteEventOutbox(const SqliteEventOutbox&) = delete;
    SqliteEventOutbox& operator=(const SqliteEventOutbox&) = delete;

    bool Append(const OutboxEntry& entry) override;
    bool AppendWithMeta(const OutboxEntry& entry, std::string_view key, std::string_view value) override;
    std::vector<OutboxEntry> Oldest(std::size_t limit) const override;
    void Remove(const std::vector<std::string>& ids) override;
    void Clear() override;
    std::size_t Size() const override;
    std::optional<std::string> Meta(std::string_view key) const override;
    void SetMeta(std::string_view key, std::string_view value) override;

    bool Persistent() const { return _db != nullptr; }

private:
    bool Open();
    bool Exec(const char* sql) const;
    void Fail(const std::string& what) const;
    bool Insert(const OutboxEntry& entry);
    bool WriteMeta(std::string_view key, std::string_view value);

    std::string _path;
    engine::Log& _log;
    sqlite3* _db = nullptr;
    std::size_t _size = 0;  // rows of the outbox, kept here so a frame never has to count them
    MemoryEventOutboxStore _fallback;
};

}  // namespace platform
