#include "platform/SqlitePrefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/Log.hpp"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The table-creating SQL in TryOpen writes this same number into user_version as a literal, so the
// two have to change together.
constexpr int SchemaVersion = 1;
// The files SQLite may keep beside the store; they belong to it and move with it.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xFF is 11, SQLITE_CORRUPT. A true answer leads Open to move the file aside, so busy,
// read-only and disk errors must not count as corruption.
bool IsCorruption(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The URI of a store opened for reading only; '?', '#' and '%' in the path are escaped. An
// unchanging file is read without the journal and shared-memory files beside it.
std::string ReadOnlyUri(const std::string& path, bool unchanging) {
    std::string uri = "file:";
    for (const char c : path) {
        // In a URI '?' starts the parameters, '#' starts the fragment and '%' starts an escape, so
        // a raw one would cut or change the path. '#' is 0x23 and becomes "%23": high half 2, low
        // half 3.
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + (unchanging ? "?mode=ro&immutable=1" : "?mode=ro");
}

// The first bytes of every SQLite database file, and the size of its header.
constexpr std::string_view kStoreMagic("SQLite format 3\0", 16);
constexpr std::uintmax_t kStoreHeaderBytes = 100;
constexpr std::uintmax_t kJournalHeaderBytes = 32;

std::string ReadHead(const std::string& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What the player reads when the store is damaged and no copy of it could be kept.
std::vector<std::string> DamagedAndNotKept() {
    return {"Your saved game was damaged and could not be loaded.",
            "It could not be put aside, so nothing will be saved."};
}

// What keeps a non-empty file from being a store at all. SQLite takes a file shorter than its
// header for a new, empty database and would write a fresh store over the player's bytes.
std::optional<std::string> StoreHeaderProblem(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return std::nullopt;
    if (size < kStoreHeaderBytes)
        return "the file has " + std::to_string(size) + " bytes, fewer than a store's header";
    const std::string head = ReadHead(path, kStoreMagic.size());
    if (head.size() == kStoreMagic.size() && head != kStoreMagic) return "the file is not an SQLite store";
    return std::nullopt;
}

// What is wrong with the header of the journal (the "-wal" file) beside a store. SQLite skips a
// journal with a damaged header without a word, and with it every save not yet folded into the
// store: the game would start from an older or empty save and overwrite the journal.
std::optional<std::string> JournalHeaderProblem(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return std::nullopt;
    if (size < kJournalHeaderBytes)
        return "the journal has " + std::to_string(size) + " bytes, fewer than its header";
    const std::string head = ReadHead(path, kJournalHeaderBytes);
    if (head.size() < kJournalHeaderBytes) return "the journal cannot be read";
    const std::uint32_t magic = BigEndian32(head, 0);
    if ((magic & ~1u) != 0x377f0682u) return "the journal's header is damaged";
    const std::uint32_t pageSize = BigEndian32(head, 8);
    if (BigEndian32(head, 4) != 3007000u || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "the journal's header is damaged";
    // The header's checksum over its first 24 bytes, words in the byte order the magic names.
    const bool bigEndianWords = (magic & 1u) != 0;
    std::uint32_t sum0 = 0, sum1 = 0;
    const auto word = [&](std::size_t at) { return bigEndianWords ? BigEndian32(head, at) : LittleEndian32(head, at); };
    for (std::size_t at = 0; at < 24; at += 8) {
        sum0 += word(at) + sum1;
        sum1 += word(at + 4) + sum0;
    }
    if (sum0 != BigEndian32(head, 24) || sum1 != BigEndian32(head, 28)) return "the journal's header is damaged";
    return std::nullopt;
}

// The name a file gets in a short line on screen: "prefs.sqlite.corrupt-1", not the folder.
std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Comparing the held types first means the std::get<float>(b) below cannot throw, and an int 1
    // and a float 1.0 count as different.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // A NaN is unequal to itself, so with plain == a stored NaN would look changed and be
        // written again on each save.
        return *fa == fb || (std::isnan(*fa) && std::isnan(fb));
    }
    return a == b;
}

}  // namespace

// Owns the connection and the two statements Save reuses. TryOpen fills the statements for a
// writable store only; they stay null in a read-only one.
struct SqlitePrefs::Database {
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;

    // Members are destroyed after this body runs, so the statements are finalized by hand first
    // and the connection can close at once.
    ~Database() {
        upsert.reset();
        remove.reset();
        // On a failure path in TryOpen a local statement may still be alive here. sqlite3_close_v2
        // allows that and frees the connection once the last statement is finalized, where
        // sqlite3_close would refuse.
        if (db) sqlite3_close_v2(db);
    }

    // The handle is null after an open only when SQLite could not allocate it; other failed opens
    // leave a handle that carries the message.
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Gives a null statement on failure and leaves the reason in code. Callers step only a
    // non-null statement and then test code for SQLITE_ROW, so one test covers both a failed
    // prepare and a failed step.
    Statement Prepare(const char* sql, int& code) const {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return Statement(code == SQLITE_OK ? statement : nullptr);
    }

    // Runs a statement that takes no values; answers the SQLite result code.
    int Exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// The log is held by reference and must outlive this object, because the destructor can still log
// through Save(). A file that cannot be opened does not stop construction; IsPersistent() tells
// the outcome.
SqlitePrefs::SqlitePrefs(std::string path, engine::Log& log) : _path(std::move(path)), _log(log) {
    Open();
}

// The result of this last save can only reach the log. The connection itself closes afterwards,
// when _db is destroyed.
SqlitePrefs::~SqlitePrefs() {
    if (_db) Save();
}

bool SqlitePrefs::IsPersistent() const { return _db != nullptr && !_readOnly; }

void SqlitePrefs::Open() {
    std::error_code ec;
    if (const fs::path parent = fs::path(_path).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);

    if (fs::is_regular_file(_path, ec) && fs::file_size(_path, ec) == 0 && !ec)
        _log.Warning("Prefs: the preference file " + _path +
                     " is empty (0 bytes); nothing saved in it can be read, a fresh store starts");

    if (const auto journalProblem = JournalHeaderProblem(_path + "-wal")) KeepDamagedJournal(*journalProblem);

    std::string problem;
    OpenResult result = OpenResult::Corrupt;
    if (auto headerProblem = StoreHeaderProblem(_path))
        problem = std::move(*headerProblem);
    else
        result = TryOpen(problem, Access::ReadWrite);
    // A store the game may not write is still the player's: read it, and play without saving.
    if (result == OpenResult::Unavailable && fs::is_regular_file(_path, ec)) {
        bool damaged = false;
        if (OpenReadOnly(problem, damaged)) return;
        // Damaged where it cannot be moved aside: it stays untouched, and the player is told.
        if (damaged) _lostSave = DamagedAndNotKept();
    }
    if (result == OpenResult::Corrupt) {
        std::string movedTo;
        if (!MoveAside(movedTo)) {
            _log.Error("Prefs: the preference file " + _path + " is unreadable (" + problem +
                       ") and could not be moved aside; playing without saving preferences");
            _lostSave = DamagedAndNotKept();
            return;
        }
        _log.Error("Prefs: the preference file " + _path + " is unreadable (" + problem +
                   "); moved it to " + movedTo + " and started a fresh store");
        _lostSave = {"Your saved game was damaged and could not be loaded.",
                     "It is kept as " + FileName(movedTo) + "; a new game starts."};
        result = TryOpen(problem, Access::ReadWrite);
    }
    if (result != OpenResult::Ok) {
        _db.reset();
        Values().clear();
        _saved.clear();
        _log.Error("Prefs: cannot open the preference file " + _path + " (" + problem +
                   "); playing without saving preferences");
    }
}

bool SqlitePrefs::OpenReadOnly(const std::string& whyNotWritable, bool& damaged) {
    // Read-only first, so that a journal left by a crash is read too; a WAL store needs its
    // shared-memory file beside it for that, which a folder the game may not write may lack:
    // then it is read as an unchanging file.
    std::string problem;
    if (TryOpen(problem, Access::ReadOnly) != OpenResult::Ok) {
        const OpenResult unchanging = TryOpen(problem, Access::Unchanging);
        if (unchanging != OpenResult::Ok) {
            damaged = unchanging == OpenResult::Corrupt;
            _db.reset();
            Values().clear();
            _saved.clear();
            return false;
        }
    }
    _readOnly = true;
    _log.Error("Prefs: the preference file " + _path + " cannot be written (" + whyNotWritable +
               "); its values are loaded read-only and nothing will be saved: saving is off");
    return true;
}

// Works in a fixed order: open, integrity check, schema check, and only then the steps that write.
// With Ok, _db is ready for use; on failure it is released, except after a failed read-only Load,
// where OpenReadOnly clears up.
SqlitePrefs::OpenResult SqlitePrefs::TryOpen(std::string& problem, Access access) {
    const bool readOnly = access != Access::ReadWrite;
    _db = std::make_unique<Database>();
    Values().clear();
    _saved.clear();
    // The message is taken by value because SQLite's text belongs to the connection, which the
    // reset frees.
    const auto fail = [&](int code, std::string what) {
        problem = std::move(what);
        _db.reset();
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    const std::string name = readOnly ? ReadOnlyUri(_path, access == Access::Unchanging) : _path;
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(name.c_str(), &_db->db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A file that exists but cannot be opened is as good as corrupt to the game.
        std::error_code ec;
        const bool exists = fs::exists(_path, ec);
        // Copied before the reset for the same reason; a handle from a failed open still has to be
        // closed.
        const std::string what = _db->Error();
        _db.reset();
        problem = what;
        return exists ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    // Waits up to two seconds for another connection's lock before a call gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(_db->db, 2000);
    // SQLite opens a file it may not write for reading only, without an error.
    if (!readOnly && sqlite3_db_readonly(_db->db, "main") == 1)
        return fail(SQLITE_READONLY, "the file is read-only");

    // Checked before anything is written, so that a file moved aside is the file as it was.
    {
        // Opening does not read the file's content, so a file that is no database is first noticed
        // here, as SQLITE_NOTADB. A sound file gives the single row "ok"; otherwise the first row
        // describes a problem. The block finalizes the statement before the journal mode is
        // changed.
        Statement check = _db->Prepare("PRAGMA integrity_check", code);
        if (check) code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) return fail(code, _db->Error());
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok")
            return fail(SQLITE_CORRUPT, std::string("integrity check: ") + (verdict ? verdict : "?"));
    }

    // Also sets _fresh, which the steps below depend on.
    if (const OpenResult schema = CheckSchema(problem); schema != OpenResult::Ok) {
        _db.reset();
        return schema;
    }

    // A read-only store gets no journal change, no table and no write statements. A fresh one has
    // no prefs table to select from, so Load is skipped and the store is simply empty.
    if (readOnly) return _fresh ? OpenResult::Ok : Load(problem);

    {
        // SQLite can keep the old mode without reporting an error, so the mode named in the answer
        // is compared too. SQLITE_CANTOPEN makes that case Unavailable, not Corrupt, and the file
        // stays where it is.
        Statement journal = _db->Prepare("PRAGMA journal_mode=WAL", code);
        if (journal) code = sqlite3_step(journal.get());
        if (code != SQLITE_ROW) return fail(code, _db->Error());
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (!mode || std::string_view(mode) != "wal")
            return fail(SQLITE_CANTOPEN, std::string("journal mode ") + (mode ? mode : "none"));
    }
    // This setting belongs to the connection, not the file, so it is made on each writable open,
    // outside a transaction. In WAL mode it syncs the log at each commit.
    if (code = _db->Exec("PRAGMA synchronous=FULL"); code != SQLITE_OK)
        return fail(code, _db->Error());
    if (_fresh) {
        // Table and version arrive together: a crash in between leaves version 0 and no objects,
        // which the next open again takes as fresh. The value column has no declared type, so
        // SQLite keeps each value in the storage class it was bound with, which Load checks.
        code = _db->Exec(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
            "PRAGMA user_version = 1;"
            "COMMIT;");
        if (code != SQLITE_OK) {
            // Copied first, because the ROLLBACK replaces the connection's last error. The
            // rollback is needed since sqlite3_exec stops at the failing statement and leaves the
            // transaction open.
            const std::string error = _db->Error();
            _db->Exec("ROLLBACK");
            return fail(code, error);
        }
    }
    if (const OpenResult loaded = Load(problem); loaded != OpenResult::Ok) {
        _db.reset();
        Values().clear();
        _saved.clear();
        return loaded;
    }

    // Prepared only now, because preparing fails while the prefs table does not exist.
    _db->upsert = _db->Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", code);
    if (!_db->upsert) return fail(code, _db->Error());
    _db->remove = _db->Prepare("DELETE FROM prefs WHERE key = ?1", code);
    if (!_db->remove) return fail(code, _db->Error());
    return OpenResult::Ok;
}

// Sorts the file into three cases: fresh, ours, or something else. A sound database of another
// kind is reported with SQLITE_CORRUPT on purpose, so that Open moves it aside and leaves its
// content unchanged.
SqlitePrefs::OpenResult SqlitePrefs::CheckSchema(std::string& problem) {
    const auto result = [&](int code, std::string what) {
        problem = std::move(what);
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };
    int code = SQLITE_OK;

    int version = -1;
    {
        Statement query = _db->Prepare("PRAGMA user_version", code);
        if (query) code = sqlite3_step(query.get());
        if (code != SQLITE_ROW) return result(code, _db->Error());
        version = sqlite3_column_int(query.get(), 0);
    }
    int objects = -1;
    {
        Statement query = _db->Prepare("SELECT count(*) FROM sqlite_schema", code);
        if (query) code = sqlite3_step(query.get());
        if (code != SQLITE_ROW) return result(code, _db->Error());
        objects = sqlite3_column_int(query.get(), 0);
    }

    // A new (or empty) file gets its table once the journal is set up.
    _fresh = version == 0 && objects == 0;
    if (_fresh) return OpenResult::Ok;
    static_assert(SchemaVersion == 1, "check the columns of the new layout below");
    if (version != SchemaVersion)
        return result(SQLITE_CORRUPT, "wrong schema: version " + std::to_string(version));

    // A missing table gives no rows and no error, so names stays empty and the comparison below
    // refuses it.
    Statement columns = _db->Prepare("SELECT name FROM pragma_table_info('prefs') ORDER BY cid", code);
    if (!columns) return result(code, _db->Error());
    std::string names;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        names += std::string(name ? name : "") + ",";
    }
    // The loop also ends on an error; only SQLITE_DONE means all columns were seen.
    if (code != SQLITE_DONE) return result(code, _db->Error());
    if (names != "key,type,value,") return result(SQLITE_CORRUPT, "wrong schema: no prefs table");
    return OpenResult::Ok;
}

// Puts each accepted row into both _saved and Values(), so a Save right after loading finds
// nothing to do. A skipped row enters neither: it is not deleted by Save and stays in the file
// until its key is set again. After a failure the rows read so far remain, and the callers clear
// them.
SqlitePrefs::OpenResult SqlitePrefs::Load(std::string& problem) {
    int code = SQLITE_OK;
    Statement rows = _db->Prepare("SELECT key, type, value FROM prefs", code);
    if (!rows) {
        problem = _db->Error();
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_stmt* row = rows.get();
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
        // Passing the length keeps zero bytes inside a key.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        // Asked before the value is read, since a conversion by a column call can make the
        // reported type meaningless.
        const int storage = sqlite3_column_type(row, 2);
        std::optional<PrefValue> value;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            // Read as 64 bits and checked before narrowing: 3000000000 is above 2147483647, so it
            // is skipped with a warning and does not wrap to a negative number.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                value = static_cast<int>(number);
        } else if (type == static_cast<int>(PrefType::Float)) {
            // SQLite keeps a NaN as NULL.
            if (storage == SQLITE_NULL)
                value = std::numeric_limits<float>::quiet_NaN();
            else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
                value = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (type == static_cast<int>(PrefType::String) &&
                   (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            // SQLite gives a null pointer for an empty blob, which becomes an empty string here.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            value = std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        }
        if (!value) {
            _log.Warning("Prefs: ignoring the stored value of key \"" + key + "\" in " + _path +
                         " (unexpected type)");
            continue;
        }
        // Copied before the next line moves the key and value away.
        _saved.emplace(key, *value);
        Values().emplace(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE) {
        problem = _db->Error();
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

std::optional<std::string> SqlitePrefs::FreeAsideName() const {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = _path + ".corrupt-" + std::to_string(n);
        bool taken = fs::exists(candidate, ec) || ec;
        for (const char* suffix : Companions) taken = taken || fs::exists(candidate + suffix, ec) || ec;
        if (!taken) return candidate;
    }
    return std::nullopt;
}

bool SqlitePrefs::MoveAside(std::string& movedTo) {
    const std::optional<std::string> candidate = FreeAsideName();
    if (!candidate) return false;
    std::error_code ec;
    fs::rename(_path, *candidate, ec);
    if (ec) return false;
    for (const char* suffix : Companions) {
        std::error_code companionError;
        if (fs::exists(_path + suffix, companionError))
            fs::rename(_path + suffix, *candidate + suffix, companionError);
        // A stale journal must never be replayed into the fresh store.
        if (companionError) fs::remove(_path + suffix, companionError);
    }
    movedTo = *candidate;
    return true;
}

void SqlitePrefs::KeepDamagedJournal(const std::string& problem) {
    const std::string journal = _path + "-wal";
    // The store as it is and its damaged journal stay together as "<file>.corrupt-<n>" and
    // "<file>.corrupt-<n>-wal"; the store itself goes on from what it holds (its last
    // checkpoint). The journal is moved, which needs no room on a full disk.
    std::error_code ec;
    const std::optional<std::string> candidate = FreeAsideName();
    bool kept = false;
    if (candidate) {
        if (fs::exists(_path, ec)) fs::copy_file(_path, *candidate, ec);
        std::error_code moveError;
        fs::rename(journal, *candidate + "-wal", moveError);
        kept = !moveError;
        if (kept && ec) _log.Error("Prefs: could not copy " + _path + " to " + *candidate + " (" + ec.message() + ")");
    }
    std::error_code shmError;
    if (kept) fs::remove(_path + "-shm", shmError);
    _lostSave = {"Your latest progress was damaged and could not be loaded.",
                 "You play on from an earlier save.",
                 kept ? "The damaged files are kept as " + FileName(*candidate) + "."
                      : "The damaged files could not be put aside."};
    _log.Error("Prefs: the journal " + journal + " beside the preference file is unreadable (" + problem + "); " +
               (kept ? "moved it to " + *candidate + "-wal with a copy of the store"
                     : std::string("it could not be moved aside")) +
               "; the store goes on from its last checkpoint, and the saves after it are lost");
}

bool SqlitePrefs::Save() {
    if (!_db || _readOnly) {
        if (!_reportedUnavailable)
            _log.Error("Prefs: preferences are not saved: the file " + _path +
                       (_db ? " cannot be written" : " could not be opened"));
        _reportedUnavailable = true;
        return false;
    }

    std::vector<std::pair<const std::string*, const PrefValue*>> upserts;
    std::vector<const std::string*> removals;
    for (const auto& [key, value] : Values()) {
        const auto saved = _saved.find(key);
        if (saved == _saved.end() || !SameValue(saved->second, value)) upserts.emplace_back(&key, &value);
    }
    for (const auto& [key, value] : _saved)
        if (!Values().contains(key)) removals.push_back(&key);
    if (upserts.empty() && removals.empty()) return true;

    const auto failed = [&](const char* step) {
        const std::string error = _db->Error();
        _db->Exec("ROLLBACK");
        _log.Error("Prefs: saving to " + _path + " failed while " + step + " (" + error +
                   "); the changes are kept for the next save");
        _saveFailed = true;
        return false;
    };

    if (_db->Exec("BEGIN IMMEDIATE") != SQLITE_OK) return failed("starting the transaction");
    sqlite3_stmt* upsert = _db->upsert.get();
    for (const auto& [key, value] : upserts) {
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        sqlite3_bind_text(upsert, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, static_cast<int>(TypeOf(*value)));
        if (const int* number = std::get_if<int>(value))
            sqlite3_bind_int(upsert, 3, *number);
        else if (const float* real = std::get_if<float>(value))
            sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
        else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        const int code = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (code != SQLITE_DONE) return failed("writing a value");
    }
    sqlite3_stmt* remove = _db->remove.get();
    for (const std::string* key : removals) {
        sqlite3_reset(remove);
        sqlite3_bind_text(remove, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        const int code = sqlite3_step(remove);
        sqlite3_reset(remove);
        if (code != SQLITE_DONE) return failed("deleting a key");
    }
    if (_db->Exec("COMMIT") != SQLITE_OK) return failed("committing");

    _saved = Values();
    if (_saveFailed) _log.Info("Prefs: saving to " + _path + " works again");
    _saveFailed = false;
    return true;
}

void SqlitePrefs::Checkpoint() {
    if (!_db || _readOnly) return;
    // TRUNCATE also empties the journal file, so a copy of the store alone is the whole game.
    const int code = sqlite3_wal_checkpoint_v2(_db->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code != SQLITE_OK)
        _log.Error("Prefs: could not fold the journal into " + _path + " (" + _db->Error() +
                   "); the saves are safe in the journal beside it");
}

}  // namespace platform
