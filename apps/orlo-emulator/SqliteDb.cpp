/*
 * Wraps one SQLite connection and its prepared statements, turning SQLite error codes into
 * exceptions, except in Open, which reports failure through its return value. Query takes a
 * statement from Prepare, binds its arguments from index 1 and lends it out as a SqliteStatement;
 * Step then moves to a row, which Int and Text read. The cache owns the statements, so a borrow
 * must end before the same SQL is queried again and before the SqliteDb is destroyed.
 */
#include "SqliteDb.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace orlo {

namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

} // namespace

SqliteStatement::~SqliteStatement() {
    // A moved-from object holds null and must leave the statement to its new holder.
    if (_statement) {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        Fail(sqlite3_db_handle(_statement), "binding a number");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step
    // runs.
    if (sqlite3_bind_text(_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(sqlite3_db_handle(_statement), "binding a text");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(sqlite3_db_handle(_statement), "running a statement");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(_statement, column); }

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(_statement, column);
    if (!text) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(_statement, column)));
}

SqliteDb::~SqliteDb() {
    // Statements are finalized first, because sqlite3_close refuses to close a connection that
    // still has some.
    for (auto& [sql, statement] : _cache) {
        sqlite3_finalize(statement);
    }
    if (_db) {
        sqlite3_close(_db);
    }
}

bool SqliteDb::Open(const std::string& path, std::string* error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        if (error) {
            *error = "cannot open the database " + path + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory");
        }
        // A failed open can still leave a handle, which has to be closed too; closing null does
        // nothing.
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(_db, 5000);
    return true;
}

void SqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("running SQL: " + text);
    }
}

// Looks the statement up by its exact SQL text, so two spellings of one query take two cache
// entries.
sqlite3_stmt* SqliteDb::Prepare(const char* sql) {
    auto found = _cache.find(sql);
    if (found != _cache.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Fail(_db, "preparing a statement");
    }
    _cache.emplace(sql, statement);
    return statement;
}

std::int64_t SqliteDb::LastInsertId() const { return sqlite3_last_insert_rowid(_db); }

int SqliteDb::Changes() const { return sqlite3_changes(_db); }

} // namespace orlo
