#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace orlo {

// One prepared statement borrowed from the connection's cache. Values are only ever bound,
// never pasted into the SQL text. The statement is reset when the borrow ends.
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : _statement(statement) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept : _statement(other._statement) { other._statement = nullptr; }
    ~SqliteStatement();

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view value);

    // Advances to the next row; false once the statement is done. Throws on an SQLite error.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3_stmt* _statement;
};

// A single SQLite connection with a cache of prepared statements. Not thread-safe on its own:
// the store serialises every use behind one mutex.
class SqliteDb {
public:
    SqliteDb() = default;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    ~SqliteDb();

    bool Open(const std::string& path, std::string* error);
    void Exec(const char* sql);

    template <typename... Args>
    SqliteStatement Query(const char* sql, const Args&... args) {
        SqliteStatement statement(Prepare(sql));
        int index = 1;
        (statement.Bind(index++, args), ...);
        return statement;
    }

    std::int64_t LastInsertId() const;
    int Changes() const;

private:
    sqlite3_stmt* Prepare(const char* sql);

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _cache;
};

} // namespace orlo
