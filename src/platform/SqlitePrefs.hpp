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
// A store the game may not write (a read-only data folder or file) is opened read-only: its values
// load, and Save() reports false. An empty (zero-length) file is logged and starts a fresh store.
// Pending changes are saved when the store is destroyed, as the engine did on quit.
class SqlitePrefs final : public MemoryPrefs {
public:
    SqlitePrefs(std::string path, engine::Log& log);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool Save() override;

    const std::string& Path() const { return _path; }
    // False when nothing will be written: the file could not be opened, or only for reading.
    bool IsPersistent() const override;
    // True when the store was opened for reading only: its values are there, saving is off.
    bool IsReadOnly() const { return _db && _readOnly; }

private:
    struct Database;
    enum class OpenResult { Ok, Corrupt, Unavailable };
    enum class Access { ReadWrite, ReadOnly, Unchanging };

    void Open();
    OpenResult TryOpen(std::string& problem, Access access);
    bool OpenReadOnly(const std::string& whyNotWritable);
    OpenResult CheckSchema(std::string& problem);
    OpenResult Load(std::string& problem);
    bool MoveAside(std::string& movedTo);

    std::string _path;
    engine::Log& _log;
    std::unique_ptr<Database> _db;
    Table _saved;
    bool _fresh = false;
    bool _readOnly = false;
    bool _reportedUnavailable = false;
};

}  // namespace platform
