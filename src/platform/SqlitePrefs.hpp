#pragma once

#include <memory>
#include <string>

#include "platform/MemoryPrefs.hpp"

namespace engine {
class Log;
}

namespace platform {

// Preferences in an SQLite file. The whole store is read when it opens; Set* change memory only;
// Save() writes what changed in one transaction (WAL journal, synchronous=FULL), so a save that
// returned survives a crash and a crash during a save leaves the previous save. A file that is
// not a readable store of ours is moved aside to "<file>.corrupt-<n>" with a logged error and a
// fresh store opens; if even that fails, the game runs on memory alone and Save() reports false.
// Pending changes are saved when the store is destroyed, as the engine did on quit.
class SqlitePrefs final : public MemoryPrefs {
public:
    SqlitePrefs(std::string path, engine::Log& log);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool Save() override;

    const std::string& Path() const { return _path; }
    // False when the file could not be opened at all and nothing will be written.
    bool IsPersistent() const;

private:
    struct Database;
    enum class OpenResult { Ok, Corrupt, Unavailable };

    void Open();
    OpenResult TryOpen(std::string& problem);
    OpenResult CheckSchema(std::string& problem);
    OpenResult Load(std::string& problem);
    bool MoveAside(std::string& movedTo);

    std::string _path;
    engine::Log& _log;
    std::unique_ptr<Database> _db;
    Table _saved;
    bool _fresh = false;
    bool _reportedUnavailable = false;
};

}  // namespace platform
