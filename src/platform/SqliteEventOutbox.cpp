/*
 * Queues analytics events in a SQLite table in the order they were appended, with a small
 * key-value table beside it. The constructor opens the file; from then on a null _db sends each
 * store call whole to the in-memory fallback, so the two are never mixed. A sender reads with
 * Oldest, which leaves the rows in place, and takes them out with Remove. Writes adjust _size by
 * the rows SQLite reports as changed, so it must follow each commit and rollback.
 */
#include "platform/SqliteEventOutbox.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Log.hpp"

namespace platform {

namespace {

// Finalizes on each return path; sqlite3_close refuses to close a connection that still has live
// statements.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The explicit length lets a view without a terminator be bound, and SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the view may die before the step.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, so that the count is of the UTF-8 form; a NULL column
// gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// AUTOINCREMENT never reuses a seq, even after deletions, so ordering by it is append order. The
// UNIQUE id is what lets Insert skip duplicates.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
    " envelope TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

}  // namespace

SqliteEventOutbox::SqliteEventOutbox(std::string path, engine::Log& log) : _path(std::move(path)), _log(log) {
    if (Open()) return;
    // Not an outbox we can read: set it aside, never overwrite it unseen, and start a fresh one.
    std::error_code ec;
    if (std::filesystem::exists(_path, ec)) {
        const std::string aside = _path + ".corrupt";
        std::filesystem::rename(_path, aside, ec);
        _log.Warning("analytics: the outbox " + _path + " could not be read; moved aside to " + aside);
        if (!ec && Open()) return;
    }
    _log.Error("analytics: no outbox file at " + _path + "; events wait in memory only");
}

SqliteEventOutbox::~SqliteEventOutbox() {
    if (_db) sqlite3_close(_db);
}

// Leaves _db open on success and null on each failure, which the constructor and the fallback
// checks rely on.
bool SqliteEventOutbox::Open() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        if (_db) sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(_db, 1000);
    // A committed event is in the journal file before Append returns: a killed process keeps it.
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=NORMAL;") || !Exec(kSchema)) {
        // Opening alone does not read the file, so one that is no database is first noticed by the
        // statements above.
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    Statement count = Prepare(_db, "SELECT COUNT(*) FROM outbox");
    // Counts what an earlier run left behind.
    _size = count && sqlite3_step(count.get()) == SQLITE_ROW ? static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0)) : 0;
    return true;
}

bool SqliteEventOutbox::Exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    if (error) sqlite3_free(error);
    return false;
}

void SqliteEventOutbox::Fail(const std::string& what) const {
    _log.Error("analytics: outbox " + what + " failed: " + (_db ? sqlite3_errmsg(_db) : "no store"));
}

// A duplicate id is ignored and still counts as success: with 4 rows, a new id makes _size 5, and
// the same id again changes 0 rows and returns true.
bool SqliteEventOutbox::Insert(const OutboxEntry& entry) {
    Statement statement = Prepare(_db, "INSERT OR IGNORE INTO outbox (id, envelope) VALUES (?1, ?2)");
    if (!statement) return false;
    BindText(statement.get(), 1, entry.id);
    BindText(statement.get(), 2, entry.json);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return false;
    _size += static_cast<std::size_t>(sqlite3_changes(_db));
    return true;
}

bool SqliteEventOutbox::WriteMeta(std::string_view key, std::string_view value) {
    Statement statement = Prepare(_db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
    if (!statement) return false;
    BindText(statement.get(), 1, key);
    BindText(statement.get(), 2, value);
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool SqliteEventOutbox::Append(const OutboxEntry& entry) {
    if (!_db) return _fallback.Append(entry);
    if (Insert(entry)) return true;
    Fail("append");
    return false;
}

// One transaction: the event and the number it took are kept together.
bool SqliteEventOutbox::AppendWithMeta(const OutboxEntry& entry, std::string_view key, std::string_view value) {
    if (!_db) return _fallback.AppendWithMeta(entry, key, value);
    // Insert raises _size before COMMIT, so a failed commit must put it back: 4 becomes 5, then 4
    // again.
    const std::size_t before = _size;
    if (Exec("BEGIN") && WriteMeta(key, value) && Insert(entry) && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    _size = before;
    Fail("append");
    return false;
}

// Answers an empty list when the query cannot be prepared, and the rows read so far when a step
// fails.
std::vector<OutboxEntry> SqliteEventOutbox::Oldest(std::size_t limit) const {
    if (!_db) return _fallback.Oldest(limit);
    std::vector<OutboxEntry> out;
    Statement statement = Prepare(_db, "SELECT id, envelope FROM outbox ORDER BY seq LIMIT ?1");
    if (!statement) return out;
    sqlite3_bind_int64(statement.get(), 1, static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        out.push_back({ColumnText(statement.get(), 0), ColumnText(statement.get(), 1)});
    return out;
}

// All deletions share one transaction, so a batch costs one commit; ids that are not in the table
// delete nothing.
void SqliteEventOutbox::Remove(const std::vector<std::string>& ids) {
    if (!_db) return _fallback.Remove(ids);
    if (ids.empty()) return;
    Exec("BEGIN");
    Statement statement = Prepare(_db, "DELETE FROM outbox WHERE id = ?1");
    std::size_t removed = 0;
    for (const std::string& id : ids) {
        if (!statement) break;
        BindText(statement.get(), 1, id);
        if (sqlite3_step(statement.get()) == SQLITE_DONE) removed += static_cast<std::size_t>(sqlite3_changes(_db));
        // A stepped statement must be reset before the next id can be bound to it.
        sqlite3_reset(statement.get());
    }
    if (Exec("COMMIT")) {
        // With 5 rows and three ids of which one is unknown, removed is 2 and _size becomes 3; the
        // min keeps the unsigned count from wrapping below zero.
        _size -= std::min(removed, _size);
    } else {
        Fail("remove");
        Exec("ROLLBACK");
    }
}

// Empties only the events; the meta values stay.
void SqliteEventOutbox::Clear() {
    if (!_db) return _fallback.Clear();
    if (Exec("DELETE FROM outbox"))
        _size = 0;
    else
        Fail("clear");
}

std::size_t SqliteEventOutbox::Size() const { return _db ? _size : _fallback.Size(); }

// nullopt stands for a missing key and for a failed read alike, while a stored empty value comes
// back as an empty string.
std::optional<std::string> SqliteEventOutbox::Meta(std::string_view key) const {
    if (!_db) return _fallback.Meta(key);
    Statement statement = Prepare(_db, "SELECT value FROM meta WHERE key = ?1");
    if (!statement) return std::nullopt;
    BindText(statement.get(), 1, key);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return ColumnText(statement.get(), 0);
}

void SqliteEventOutbox::SetMeta(std::string_view key, std::string_view value) {
    if (!_db) return _fallback.SetMeta(key, value);
    if (!WriteMeta(key, value)) Fail("meta");
}

}  // namespace platform
