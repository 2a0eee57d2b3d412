#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// A file too short for a store's header (SQLite would take it for a new database) is not a store
// either. A journal ("-wal") whose header is damaged, which SQLite would skip without a word with
// every save in it, is moved aside with a copy of the store to "<file>.corrupt-<n>-wal" and
// "<file>.corrupt-<n>", and the store goes on from its last checkpoint. Each of these losses is
// logged and answered by LostSaveNotice() for the screen. A save that fails (a full disk) is
// logged and SavingFailed() holds until a save succeeds again.
// A store the game may not write (a read-only data folder or file) is opened read-only: its values
// load, and Save() reports false. An empty (zero-length) file is logged and starts a fresh store.
// Pending changes are saved when the store is destroyed, as the engine did on quit.
// Checkpoint() folds the journal into the store file, so that the file alone holds the game.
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
    bool SavingFailed() const override { return _saveFailed; }
    std::vector<std::string> LostSaveNotice() const override { return _lostSave; }
    void Checkpoint() override;

private:
    struct Database;
    enum class OpenResult { Ok, Corrupt, Unavailable };
    enum class Access { ReadWrite, ReadOnly, Unchanging };

    void Open();
    OpenResult TryOpen(std::string& problem, Access access);
    // False when it cannot be read either; `damaged` then tells a damaged file from a lack of access.
    bool OpenReadOnly(const std::string& whyNotWritable, bool& damaged);
    OpenResult CheckSchema(std::string& problem);
    OpenResult Load(std::string& problem);
    bool MoveAside(std::string& movedTo);
    // The first "<file>.corrupt-<n>" free with all its companions.
    std::optional<std::string> FreeAsideName() const;
    void KeepDamagedJournal(const std::string& problem);

    std::string _path;
    engine::Log& _log;
    std::unique_ptr<Database> _db;
    Table _saved;
    bool _fresh = false;
    bool _readOnly = false;
    bool _reportedUnavailable = false;
    bool _saveFailed = false;
    std::vector<std::string> _lostSave;
};

}  // namespace platform
