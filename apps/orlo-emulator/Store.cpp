/*
 * Keeps a game's players, projects, tokens, sale orders, trades and analytics events in one SQLite
 * database and applies the rules for minting, merging and trading. Open comes first: it creates
 * the tables and loads the token id prefix that minting needs. A typical call takes the shared
 * mutex, begins a transaction, checks what it read, writes and commits; an ApiError thrown on the
 * way leaves the transaction uncommitted and so undone. Small private helpers read and insert rows
 * without locking, so they rely on their caller's lock. Audit then checks that the counters and
 * ownership still agree with the stored rows.
 */
#include "Store.hpp"

#include "ApiError.hpp"
#include "Clock.hpp"
#include "Secrets.hpp"

#include <chrono>
#include <map>

namespace orlo {

namespace {

// Each statement says IF NOT EXISTS, so running the script on an existing database leaves its
// tables and rows alone, and also means that a column added here does not reach a table that is
// already there. The CHECK and UNIQUE rules back up the tests in the methods. The partial index
// one_active_order_per_token lets a token have many cancelled or filled orders but only one active
// order.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  user_id TEXT NOT NULL UNIQUE,
  token_digest TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL,
  address TEXT NOT NULL UNIQUE,
  balance_wei INTEGER NOT NULL DEFAULT 0 CHECK (balance_wei >= 0));
CREATE TABLE IF NOT EXISTS projects(
  project_no INTEGER PRIMARY KEY,
  project_id TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  collection_address TEXT NOT NULL UNIQUE,
  total_supply INTEGER NOT NULL,
  minted_count INTEGER NOT NULL DEFAULT 0,
  burned_count INTEGER NOT NULL DEFAULT 0,
  is_live INTEGER NOT NULL DEFAULT 1,
  CHECK (minted_count <= total_supply));
CREATE TABLE IF NOT EXISTS tokens(
  id INTEGER PRIMARY KEY,
  token_id TEXT NOT NULL UNIQUE,
  project_no INTEGER NOT NULL REFERENCES projects(project_no),
  owner TEXT NOT NULL,
  level INTEGER NOT NULL CHECK (level >= 1),
  status TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS tokens_by_owner ON tokens(owner, status);
CREATE INDEX IF NOT EXISTS tokens_by_project ON tokens(project_no, status, level);
CREATE TABLE IF NOT EXISTS orders(
  order_id INTEGER PRIMARY KEY,
  token_id TEXT NOT NULL REFERENCES tokens(token_id),
  project_no INTEGER NOT NULL,
  seller TEXT NOT NULL,
  status TEXT NOT NULL,
  price_wei INTEGER NOT NULL CHECK (price_wei > 0),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS orders_by_token ON orders(token_id);
CREATE INDEX IF NOT EXISTS orders_by_project ON orders(project_no, status);
CREATE UNIQUE INDEX IF NOT EXISTS one_active_order_per_token ON orders(token_id) WHERE status = 'active';
CREATE TABLE IF NOT EXISTS analytics_events(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL UNIQUE,
  install TEXT NOT NULL,
  cohort TEXT,
  name TEXT NOT NULL,
  shape INTEGER NOT NULL,
  time_ms INTEGER NOT NULL,
  payload TEXT NOT NULL,
  received_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS trades(
  trade_id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL UNIQUE REFERENCES orders(order_id),
  buyer TEXT NOT NULL,
  seller TEXT NOT NULL,
  price_wei INTEGER NOT NULL,
  created_at TEXT NOT NULL);
)sql";

// ReadProject picks these columns by position, so the two must change together. The trailing space
// lets callers append WHERE or ORDER BY directly.
constexpr const char* kProjectColumns =
    "SELECT project_no, project_id, name, description, collection_address, total_supply, minted_count, "
    "burned_count, is_live FROM projects ";

// The order matches ReadToken. The alias t lets callers join other tables or use a subquery
// without ambiguous names.
constexpr const char* kTokenColumns =
    "SELECT t.id, t.token_id, t.project_no, t.owner, t.level, t.status, t.created_at, t.updated_at FROM tokens t ";

// The order matches ReadOrder. The query in Orders spells out the same seven columns in the same
// order, so it has to follow any change made here.
constexpr const char* kOrderColumns =
    "SELECT order_id, token_id, seller, status, price_wei, created_at, updated_at FROM orders ";

// Token ids are 77 decimal digits like the chain's: a per-store prefix and a 12-digit serial, so
// the last 12 characters that burn answers quote are unique.
constexpr size_t kTokenIdDigits = 77;
constexpr size_t kSerialDigits = 12;

std::string Now() { return IsoTimestamp(std::chrono::system_clock::now()); }

// Columns count from 0 here, while bound parameters count from 1.
Project ReadProject(const SqliteStatement& s) {
    Project p;
    p.projectNo = s.Int(0);
    p.projectId = s.Text(1);
    p.name = s.Text(2);
    p.description = s.Text(3);
    p.collectionAddress = s.Text(4);
    p.totalSupply = s.Int(5);
    p.mintedCount = s.Int(6);
    p.burnedCount = s.Int(7);
    p.isLive = s.Int(8) != 0;
    return p;
}

Token ReadToken(const SqliteStatement& s) {
    Token t;
    t.rowId = s.Int(0);
    t.tokenId = s.Text(1);
    t.projectNo = s.Int(2);
    t.owner = s.Text(3);
    t.level = static_cast<int>(s.Int(4));
    t.status = s.Text(5);
    t.createdAt = s.Text(6);
    t.updatedAt = s.Text(7);
    return t;
}

Order ReadOrder(const SqliteStatement& s) {
    Order o;
    o.orderId = s.Int(0);
    o.tokenId = s.Text(1);
    o.seller = s.Text(2);
    o.status = s.Text(3);
    o.priceWei = s.Int(4);
    o.createdAt = s.Text(5);
    o.updatedAt = s.Text(6);
    return o;
}

// There is no shared column list for players: PlayerByToken and PlayerByAddress each write out id,
// user_id, username, address, balance_wei in this order. The token digest is not read back.
Player ReadPlayer(const SqliteStatement& s) {
    Player p;
    p.rowId = s.Int(0);
    p.userId = s.Text(1);
    p.username = s.Text(2);
    p.address = s.Text(3);
    p.balanceWei = s.Int(4);
    return p;
}

// An id of 12 characters or fewer comes back whole, which also keeps the subtraction from wrapping
// below zero.
std::string LastTwelve(const std::string& tokenId) {
    return tokenId.size() <= kSerialDigits ? tokenId : tokenId.substr(tokenId.size() - kSerialDigits);
}

// Turns each random byte into one decimal digit. The first digit is 1 to 9, so the number has no
// leading zero. Byte ff is 255: in first place it gives 1 + 255 % 9 = 4, elsewhere 255 % 10 = 5.
std::string RandomDigits(size_t count) {
    const std::string hex = RandomHex(count);
    std::string digits;
    for (size_t i = 0; i < count; ++i) {
        // Each byte takes two hex characters, so digit i reads from position i * 2.
        const int value = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
        digits += static_cast<char>('0' + (i == 0 ? 1 + value % 9 : value % 10));
    }
    return digits;
}

} // namespace

// Scope guard around one SQLite transaction: leaving the scope without Commit, by return or by
// exception, rolls back. Declare it after the lock_guard, because locals are destroyed in reverse
// order and the rollback must still run under the mutex. These do not nest, since SQLite refuses a
// BEGIN inside an open transaction.
class Store::Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so no other connection can write between the
    // checks a method makes and the changes it bases on them.
    explicit Transaction(SqliteDb& db) : _db(db) { _db.Exec("BEGIN IMMEDIATE"); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (!_done) {
            // A destructor that throws while an exception is already unwinding would end the
            // program, so a failed rollback is swallowed.
            try {
                _db.Exec("ROLLBACK");
            } catch (...) {
                // Nothing more can be done here; the next BEGIN reports a broken connection.
            }
        }
    }
    void Commit() {
        _db.Exec("COMMIT");
        // Set only after COMMIT has returned. If COMMIT throws, the destructor still rolls back.
        _done = true;
    }

private:
    SqliteDb& _db;
    bool _done = false;
};

// Returns false on failure instead of throwing, with the reason in error, which may be null once
// the connection is open.
bool Store::Open(const std::string& path, std::string* error) {
    if (!_db.Open(path, error)) {
        return false;
    }
    try {
        // An in-memory database has no file to keep a write-ahead log beside, so the journal
        // settings are only for real paths.
        if (path != ":memory:") {
            _db.Exec("PRAGMA journal_mode=WAL");
            // With WAL, NORMAL syncs less often: a power cut may lose the latest commits but does
            // not corrupt the file.
            _db.Exec("PRAGMA synchronous=NORMAL");
        }
        // SQLite keeps this setting per connection and ignores a change to it inside a
        // transaction, so it must run on each open and before CreateSchema begins one. Without it
        // the REFERENCES clauses may go unenforced.
        _db.Exec("PRAGMA foreign_keys=ON");
        CreateSchema();
    } catch (const std::exception& e) {
        if (error) {
            *error = "cannot prepare the database " + path + ": " + e.what();
        }
        return false;
    }
    return true;
}

// Tables and token id prefix are made in one transaction, so a failure part way leaves neither
// behind.
void Store::CreateSchema() {
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    _db.Exec(kSchema);
    _tokenIdPrefix = Meta("token_id_prefix");
    // Meta gives an empty string for a missing key, which marks a new database. The prefix is
    // drawn once and then reused on every open, so tokens minted before and after a restart share
    // it.
    if (_tokenIdPrefix.empty()) {
        // 77 - 12 leaves 65 random digits in front of the serial.
        _tokenIdPrefix = RandomDigits(kTokenIdDigits - kSerialDigits);
        _db.Query("INSERT INTO meta(key, value) VALUES (?, ?)", "token_id_prefix", _tokenIdPrefix).Run();
    }
    tx.Commit();
}

// Takes no lock, so the caller must hold the mutex. A missing key and a stored empty value look
// the same to the caller.
std::string Store::Meta(const std::string& key) {
    auto s = _db.Query("SELECT value FROM meta WHERE key = ?", key);
    return s.Step() ? s.Text(0) : std::string();
}

// Fills an empty store with three starter projects and does nothing if any project exists, so it
// can run at each start.
void Store::SeedProjects(const std::string& tenantId) {
    {
        // The lock covers only the count and ends with this block, because AddProject locks the
        // same mutex itself.
        std::lock_guard lock(_mutex);
        auto s = _db.Query("SELECT COUNT(*) FROM projects");
        if (s.Step() && s.Int(0) > 0) {
            return;
        }
    }
    AddProject(tenantId, "Clockwork Legion", "Brass soldiers that wind each other up into ever bigger machines.",
               10000);
    AddProject(tenantId, "Ember Drakes", "Hatchlings of the forge: merge two drakes and a fiercer one takes wing.",
               5000);
    AddProject(tenantId, "Tide Golems", "Stone and sea water; every merge raises a taller golem from the surf.", 2500);
}

// Numbers the project one above the highest in use and derives its id and collection address from
// that number, so the same tenant and number give the same address. A supply of 0 is accepted.
Project Store::AddProject(const std::string& tenantId, const std::string& name, const std::string& description,
                          std::int64_t totalSupply) {
    if (totalSupply < 0) {
        throw ApiError(400, "a collection cannot have a negative supply");
    }
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    std::int64_t projectNo = 1;
    {
        // The first project gets 0 + 1 = 1, as COALESCE replaces the NULL that MAX gives for an
        // empty table. The inner block ends the read before the insert and the commit.
        auto s = _db.Query("SELECT COALESCE(MAX(project_no), 0) + 1 FROM projects");
        if (s.Step()) {
            projectNo = s.Int(0);
        }
    }
    // The game's default project id is the tenant id followed by "-1..1".
    const std::string number = std::to_string(projectNo);
    // Tenant "abc" and number 2 give "abc-2..2".
    const std::string projectId = tenantId + "-" + number + ".." + number;
    // The 32-byte digest is 64 hex characters; the first 40 make a 20-byte address, 42 characters
    // with the 0x.
    const std::string collection = "0x" + Digest("collection:" + projectId).substr(0, 40);
    _db.Query("INSERT INTO projects(project_no, project_id, name, description, collection_address, total_supply) "
              "VALUES (?, ?, ?, ?, ?, ?)",
              projectNo, projectId, name, description, collection, totalSupply)
        .Run();
    // The row was inserted just above on this connection, so the lookup finds it even before the
    // commit. Reading it back picks up the table defaults: nothing minted or burned, and live.
    Project project = *ProjectByNoLocked(projectNo);
    tx.Commit();
    return project;
}

// The returned NewPlayer is the only place the plain token and private key appear: the row keeps a
// digest of the token, and the private key is not stored at all. Neither can be looked up again
// later.
NewPlayer Store::CreatePlayer(const std::string& username) {
    NewPlayer created;
    created.userToken = "ot_" + RandomHex(32);
    created.privateKey = "0x" + RandomHex(32);
    created.player.userId = RandomUuid();
    created.player.username = username;
    created.player.address = "0x" + RandomHex(20);
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    _db.Query("INSERT INTO players(user_id, token_digest, username, address) VALUES (?, ?, ?, ?)",
              created.player.userId, Digest(created.userToken), username, created.player.address)
        .Run();
    created.player.rowId = _db.LastInsertId();
    tx.Commit();
    return created;
}

std::optional<Player> Store::PlayerByToken(const std::string& userToken) {
    // Digest has no key or salt, so the same token gives the same digest and the UNIQUE column can
    // be searched directly. It is computed before the lock to keep the locked part short.
    const std::string digest = Digest(userToken);
    std::lock_guard lock(_mutex);
    auto s = _db.Query("SELECT id, user_id, username, address, balance_wei FROM players WHERE token_digest = ?",
                       digest);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadPlayer(s);
}

// The comparison is exact, including letter case; CreatePlayer writes addresses in lower-case hex.
std::optional<Player> Store::PlayerByAddress(const std::string& address) {
    std::lock_guard lock(_mutex);
    auto s = _db.Query("SELECT id, user_id, username, address, balance_wei FROM players WHERE address = ?", address);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadPlayer(s);
}

// Adds to the balance stored now, found by row id, because the balance in the caller's Player may
// be out of date. Returns the new balance. The table's CHECK refuses a result below zero.
std::int64_t Store::TopUp(const Player& player, std::int64_t wei) {
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    std::int64_t balance = 0;
    {
        auto s = _db.Query("SELECT balance_wei FROM players WHERE id = ?", player.rowId);
        if (!s.Step()) {
            throw ApiError(404, "unknown player");
        }
        balance = s.Int(0);
    }
    // A signed 64-bit count of wei ends near 9.22 ETH. With 9 ETH stored, adding 1 ETH would need
    // 10^19 wei, so the call is refused and the stored balance stays as it was.
    if (__builtin_add_overflow(balance, wei, &balance)) {
        throw ApiError(409, "the wallet cannot hold more ETH");
    }
    _db.Query("UPDATE players SET balance_wei = ? WHERE id = ?", balance, player.rowId).Run();
    tx.Commit();
    return balance;
}

std::vector<Project> Store::Projects() {
    std::lock_guard lock(_mutex);
    std::vector<Project> projects;
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // Query to prepare it.
    auto s = _db.Query((std::string(kProjectColumns) + "ORDER BY project_no").c_str());
    while (s.Step()) {
        projects.push_back(ReadProject(s));
    }
    return projects;
}

std::optional<Project> Store::ProjectByNo(std::int64_t projectNo) {
    std::lock_guard lock(_mutex);
    return ProjectByNoLocked(projectNo);
}

// For callers that already hold the mutex; ProjectByNo is the locking form. Inside a transaction
// it also sees that transaction's own uncommitted changes.
std::optional<Project> Store::ProjectByNoLocked(std::int64_t projectNo) {
    static const std::string sql = std::string(kProjectColumns) + "WHERE project_no = ?";
    auto s = _db.Query(sql.c_str(), projectNo);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadProject(s);
}

// The condition becomes part of the SQL text, so pass only a fixed string with one placeholder and
// put outside input in value, which is bound. The caller holds the mutex.
std::optional<Project> Store::ProjectWhere(const char* condition, const std::string& value) {
    const std::string sql = std::string(kProjectColumns) + condition;
    auto s = _db.Query(sql.c_str(), value);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadProject(s);
}

std::optional<Token> Store::TokenById(const std::string& tokenId) {
    static const std::string sql = std::string(kTokenColumns) + "WHERE t.token_id = ?";
    auto s = _db.Query(sql.c_str(), tokenId);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadToken(s);
}

// Oldest first, so back() is the newest order. CreateOrder adds an order only when the newest is
// not active, so Burn and CreateOrder need to look at the last one alone.
std::vector<Order> Store::OrdersOfToken(const std::string& tokenId) {
    static const std::string sql = std::string(kOrderColumns) + "WHERE token_id = ? ORDER BY order_id";
    std::vector<Order> orders;
    auto s = _db.Query(sql.c_str(), tokenId);
    while (s.Step()) {
        orders.push_back(ReadOrder(s));
    }
    return orders;
}

// Gathers a token with its project and its whole order history under the caller's lock. If the
// project row is missing, the view keeps a default Project instead of failing.
TokenView Store::View(const Token& token) {
    TokenView view;
    view.token = token;
    if (auto project = ProjectByNoLocked(token.projectNo)) {
        view.project = *project;
    }
    view.orders = OrdersOfToken(token.tokenId);
    return view;
}

// Shared by Mint and Burn. It writes the token and raises minted_count, so it must run inside the
// caller's transaction or the two could drift apart. Supply, ownership and level are for the
// caller to check first.
Token Store::InsertToken(const Project& project, const std::string& owner, int level, const std::string& now) {
    Token token;
    {
        auto s = _db.Query("SELECT COALESCE(MAX(id), 0) + 1 FROM tokens");
        token.rowId = s.Step() ? s.Int(0) : 1;
    }
    std::string serial = std::to_string(token.rowId);
    // Ids up to 999999999999 fit. A 13-digit id would break the fixed length and make the padding
    // count below wrap around.
    if (serial.size() > kSerialDigits) {
        throw ApiError(409, "the chain has run out of token ids");
    }
    // Row id 42 needs 12 - 2 = 10 zeros and becomes 000000000042.
    serial.insert(0, kSerialDigits - serial.size(), '0');
    token.tokenId = _tokenIdPrefix + serial;
    token.projectNo = project.projectNo;
    token.owner = owner;
    token.level = level;
    token.status = "MINTED";
    token.createdAt = now;
    token.updatedAt = now;
    _db.Query("INSERT INTO tokens(id, token_id, project_no, owner, level, status, created_at, updated_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              token.rowId, token.tokenId, token.projectNo, owner, static_cast<std::int64_t>(level), token.status, now,
              now)
        .Run();
    // Burning does not lower minted_count, so burned tokens keep using up supply. The table's
    // CHECK rejects a count above total_supply, which undoes the token insert too.
    _db.Query("UPDATE projects SET minted_count = minted_count + 1 WHERE project_no = ?", project.projectNo).Run();
    return token;
}

TokenView Store::Mint(const Player& player, const std::string& projectId) {
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    const auto project = ProjectWhere("WHERE project_id = ?", projectId);
    if (!project) {
        throw ApiError(404, "unknown project " + projectId);
    }
    if (!project->isLive) {
        throw ApiError(409, "project " + projectId + " is not live");
    }
    if (project->RemainingCount() <= 0) {
        throw ApiError(409, "project " + projectId + " is sold out");
    }
    const Token token = InsertToken(*project, player.address, 1, Now());
    // Built after InsertToken and before the commit, so the project in the answer already counts
    // this mint.
    TokenView view = View(token);
    tx.Commit();
    return view;
}

// Merges two live tokens of one project, owner and level into a new token one level higher. Two
// level 3 tokens become one level 4 token: burned_count rises by 2, minted_count by 1, and the
// live count falls by 1. All checks come before the first write.
BurnResult Store::Burn(const Player& player, const std::string& projectId, const std::string& firstTokenId,
                       const std::string& secondTokenId) {
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    const auto project = ProjectWhere("WHERE project_id = ?", projectId);
    if (!project) {
        throw ApiError(404, "unknown project " + projectId);
    }
    // One token given twice would otherwise pass the owner and level checks as a matching pair.
    if (firstTokenId == secondTokenId) {
        throw ApiError(400, "a token cannot be burned with itself");
    }
    const auto first = TokenById(firstTokenId);
    const auto second = TokenById(secondTokenId);
    // Both tokens must exist before the next loop dereferences them. Comparing the pointer with
    // &first tells which id to name in the error.
    for (const auto* token : {&first, &second}) {
        if (!*token) {
            throw ApiError(404, "unknown token " + (token == &first ? firstTokenId : secondTokenId));
        }
    }
    for (const Token* token : {&*first, &*second}) {
        if (token->projectNo != project->projectNo) {
            throw ApiError(400, "token " + token->tokenId + " is not of project " + projectId);
        }
        if (token->owner != player.address) {
            throw ApiError(403, "token " + token->tokenId + " belongs to another wallet");
        }
        if (token->status != "MINTED") {
            throw ApiError(409, "token " + token->tokenId + " is already burned");
        }
        const auto orders = OrdersOfToken(token->tokenId);
        // Burning a listed token would leave an active order that nobody can fill, a state Audit
        // reports.
        if (!orders.empty() && orders.back().status == "active") {
            throw ApiError(409, "token " + token->tokenId + " is listed for sale; cancel its order first");
        }
    }
    if (first->level != second->level) {
        throw ApiError(400, "only two tokens of the same level can be merged");
    }
    // The merged token is a new mint, so it needs one unit of the remaining supply.
    if (project->RemainingCount() <= 0) {
        throw ApiError(409, "project " + projectId + " is sold out");
    }
    const std::string now = Now();
    _db.Query("UPDATE tokens SET status = 'BURNED', updated_at = ? WHERE token_id IN (?, ?) AND status = 'MINTED'",
              now, firstTokenId, secondTokenId)
        .Run();
    // Read this before the next UPDATE, which replaces the count. Anything but 2 throws, and the
    // rollback restores both tokens.
    if (_db.Changes() != 2) {
        throw ApiError(409, "the tokens changed while being burned");
    }
    _db.Query("UPDATE projects SET burned_count = burned_count + 2 WHERE project_no = ?", project->projectNo).Run();
    // The project was read before burned_count changed, but InsertToken uses only its number, so
    // the old counts do no harm.
    const Token made = InsertToken(*project, player.address, first->level + 1, now);
    BurnResult result;
    result.firstTokenId = LastTwelve(firstTokenId);
    result.secondTokenId = LastTwelve(secondTokenId);
    result.made = View(made);
    tx.Commit();
    return result;
}

// Lists the wallet's unburned tokens, oldest first, optionally for one collection. The transaction
// keeps tokens, projects and orders from the same moment even if another connection writes.
std::vector<TokenView> Store::TokensOf(const std::string& address, const std::optional<std::string>& collection) {
    static const std::string sql = std::string(kTokenColumns) +
                                   "JOIN projects p ON p.project_no = t.project_no "
                                   "WHERE t.owner = ?1 AND t.status = 'MINTED' "
                                   "AND (?2 = '' OR p.collection_address = ?2) ORDER BY t.id";
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    std::vector<Token> tokens;
    {
        // Rows are copied out and the statement ends before View starts its own queries.
        auto s = _db.Query(sql.c_str(), address, collection.value_or(""));
        while (s.Step()) {
            tokens.push_back(ReadToken(s));
        }
    }
    // No collection and an empty one both bind '' above, which turns the filter off, so the empty
    // case has fetched all the wallet's tokens and must drop them.
    if (collection && collection->empty()) {
        tokens.clear(); // an empty collection address names no collection
    }
    std::vector<TokenView> views;
    for (const Token& token : tokens) {
        views.push_back(View(token));
    }
    tx.Commit();
    return views;
}

// Lists a token for sale and returns the new order id. The token stays with the seller, so later
// changes to it are checked again in Buy.
std::int64_t Store::CreateOrder(const Player& player, const std::string& tokenId, std::int64_t priceWei) {
    if (priceWei <= 0) {
        throw ApiError(400, "the price must be above zero");
    }
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    const auto token = TokenById(tokenId);
    if (!token) {
        throw ApiError(404, "unknown token " + tokenId);
    }
    if (token->owner != player.address) {
        throw ApiError(403, "token " + tokenId + " belongs to another wallet");
    }
    if (token->status != "MINTED") {
        throw ApiError(409, "token " + tokenId + " is burned");
    }
    const auto orders = OrdersOfToken(tokenId);
    if (!orders.empty() && orders.back().status == "active") {
        throw ApiError(409, "token " + tokenId + " is already listed");
    }
    const std::string now = Now();
    _db.Query("INSERT INTO orders(token_id, project_no, seller, status, price_wei, created_at, updated_at) "
              "VALUES (?, ?, ?, 'active', ?, ?, ?)",
              tokenId, token->projectNo, player.address, priceWei, now, now)
        .Run();
    // Must be read before another insert on this connection replaces it.
    const std::int64_t orderId = _db.LastInsertId();
    tx.Commit();
    return orderId;
}

// Only the seller may cancel, and a filled order stays filled because its trade has already moved
// the token and the money.
void Store::CancelOrder(const Player& player, std::int64_t orderId) {
    static const std::string sql = std::string(kOrderColumns) + "WHERE order_id = ?";
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    Order order;
    {
        auto s = _db.Query(sql.c_str(), orderId);
        if (!s.Step()) {
            throw ApiError(404, "unknown order " + std::to_string(orderId));
        }
        order = ReadOrder(s);
    }
    if (order.seller != player.address) {
        throw ApiError(403, "order " + std::to_string(orderId) + " belongs to another wallet");
    }
    if (order.status == "filled") {
        throw ApiError(409, "order " + std::to_string(orderId) + " is already filled");
    }
    // Cancelling a cancelled order succeeds again: the game repeats a cancel whose answer it lost.
    if (order.status == "active") {
        _db.Query("UPDATE orders SET status = 'cancelled', updated_at = ? WHERE order_id = ?", Now(), orderId).Run();
    }
    tx.Commit();
}

// Returns the newest orders first, filtered by project, status, both or neither. A pageSize of 0
// gives no rows, and SQLite treats a negative LIMIT as no limit.
std::vector<OrderView> Store::Orders(const std::optional<std::string>& projectId,
                                     const std::optional<std::string>& status, int pageSize) {
    static const std::string sql = std::string("SELECT o.order_id, o.token_id, o.seller, o.status, o.price_wei, "
                                               "o.created_at, o.updated_at, o.project_no FROM orders o "
                                               "JOIN projects p ON p.project_no = o.project_no "
                                               "WHERE (?1 = '' OR p.project_id = ?1) AND (?2 = '' OR o.status = ?2) "
                                               "ORDER BY o.order_id DESC LIMIT ?3");
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    std::vector<OrderView> views;
    // In the SQL '' means no filter, so a filter that is present but empty has to be answered here
    // with an empty list.
    if ((projectId && projectId->empty()) || (status && status->empty())) {
        tx.Commit();
        return views;
    }
    std::vector<std::pair<Order, std::int64_t>> rows;
    {
        auto s = _db.Query(sql.c_str(), projectId.value_or(""), status.value_or(""),
                           static_cast<std::int64_t>(pageSize));
        // Column 7 is project_no, which follows the seven columns ReadOrder uses and has no field
        // set there.
        while (s.Step()) {
            rows.emplace_back(ReadOrder(s), s.Int(7));
        }
    }
    // Remembers projects already loaded, so a page of 50 orders from 2 projects runs the project
    // query twice, not 50 times.
    std::map<std::int64_t, Project> projects;
    for (auto& [order, projectNo] : rows) {
        OrderView view;
        view.order = order;
        if (auto token = TokenById(order.tokenId)) {
            view.token = *token;
        }
        auto found = projects.find(projectNo);
        if (found == projects.end()) {
            found = projects.emplace(projectNo, ProjectByNoLocked(projectNo).value_or(Project{})).first;
        }
        view.project = found->second;
        views.push_back(std::move(view));
    }
    tx.Commit();
    return views;
}

// Moves the price from buyer to seller and the token the other way, closes the order and records
// the trade, all in one transaction. The early returns happen before any write, so the rollback
// that follows them changes nothing.
BuyResult Store::Buy(const Player& buyer, std::int64_t orderId) {
    static const std::string sql = std::string(kOrderColumns) + "WHERE order_id = ?";
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    Order order;
    {
        auto s = _db.Query(sql.c_str(), orderId);
        if (!s.Step()) {
            throw ApiError(404, "unknown order " + std::to_string(orderId));
        }
        order = ReadOrder(s);
    }
    // Trades that cannot go through are answered, not refused: the market goes on with its
    // next order when trade_id is 0.
    if (order.status != "active") {
        return {0, "order is " + order.status};
    }
    // This also guarantees that buyer and seller are different rows for the balance updates below.
    // With one wallet holding 10 and a price of 3, the subtraction would give 7 and the seller's
    // update would then set 13.
    if (order.seller == buyer.address) {
        return {0, "an order cannot be bought by its seller"};
    }
    std::int64_t buyerBalance = 0;
    std::int64_t sellerBalance = 0;
    {
        // Uses the balance stored now, not the one in the buyer argument, which may predate other
        // purchases.
        auto s = _db.Query("SELECT balance_wei FROM players WHERE id = ?", buyer.rowId);
        if (!s.Step()) {
            throw ApiError(401, "unknown player");
        }
        buyerBalance = s.Int(0);
    }
    {
        auto s = _db.Query("SELECT balance_wei FROM players WHERE address = ?", order.seller);
        sellerBalance = s.Step() ? s.Int(0) : 0;
    }
    if (buyerBalance < order.priceWei) {
        return {0, "insufficient balance"};
    }
    // On success sellerBalance already holds the new total: 5 and a price of 3 make 8, which is
    // written as it stands below.
    if (__builtin_add_overflow(sellerBalance, order.priceWei, &sellerBalance)) {
        return {0, "the seller's wallet cannot hold more ETH"};
    }
    const auto token = TokenById(order.tokenId);
    // The order alone does not prove ownership, so the token row decides whether the seller can
    // still deliver.
    if (!token || token->status != "MINTED" || token->owner != order.seller) {
        return {0, "the token is no longer the seller's"};
    }
    const std::string now = Now();
    _db.Query("UPDATE players SET balance_wei = balance_wei - ? WHERE id = ?", order.priceWei, buyer.rowId).Run();
    _db.Query("UPDATE players SET balance_wei = ? WHERE address = ?", sellerBalance, order.seller).Run();
    _db.Query("UPDATE tokens SET owner = ?, updated_at = ? WHERE token_id = ?", buyer.address, now, order.tokenId)
        .Run();
    // Closing the order in the same commit stops a second sale; the UNIQUE order_id in trades also
    // refuses a second trade for it.
    _db.Query("UPDATE orders SET status = 'filled', updated_at = ? WHERE order_id = ?", now, orderId).Run();
    _db.Query("INSERT INTO trades(order_id, buyer, seller, price_wei, created_at) VALUES (?, ?, ?, ?, ?)", orderId,
              buyer.address, order.seller, order.priceWei, now)
        .Run();
    // SQLite numbers these rows from 1, so 0 stays free to mean that no trade took place.
    const std::int64_t tradeId = _db.LastInsertId();
    tx.Commit();
    return {tradeId, "success"};
}

// Suppose wallet A holds token 3 at level 2 and token 7 at level 4, and wallet B holds token 5 at
// level 4. The subquery keeps 7 for A and 5 for B, and B comes first because its id is lower at
// the same level.
std::vector<LeaderRow> Store::Leaderboard(std::int64_t projectNo, int limit) {
    // Each wallet once, with its highest live token (the earliest one on a tie).
    static const std::string sql =
        std::string(kTokenColumns) +
        "WHERE t.project_no = ?1 AND t.status = 'MINTED' AND t.id = ("
        "  SELECT b.id FROM tokens b WHERE b.project_no = ?1 AND b.owner = t.owner AND b.status = 'MINTED' "
        "  ORDER BY b.level DESC, b.id ASC LIMIT 1) "
        "ORDER BY t.level DESC, t.id ASC LIMIT ?2";
    std::lock_guard lock(_mutex);
    // Lets an unknown project number fail with 404, while a known project without live tokens
    // gives an empty list.
    const auto project = ProjectByNoLocked(projectNo);
    if (!project) {
        throw ApiError(404, "unknown project number " + std::to_string(projectNo));
    }
    std::vector<LeaderRow> rows;
    auto s = _db.Query(sql.c_str(), projectNo, static_cast<std::int64_t>(limit));
    while (s.Step()) {
        LeaderRow row;
        row.token = ReadToken(s);
        row.address = row.token.owner;
        row.project = *project;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads only and repairs nothing: findings go into report.problems as text, and an empty list
// means these checks found no mismatch. One transaction keeps all the counts from the same moment.
AuditReport Store::Audit() {
    std::lock_guard lock(_mutex);
    Transaction tx(_db);
    AuditReport report;
    std::vector<Project> projects;
    {
        auto s = _db.Query((std::string(kProjectColumns) + "ORDER BY project_no").c_str());
        while (s.Step()) {
            projects.push_back(ReadProject(s));
        }
    }
    for (const Project& project : projects) {
        ProjectAudit audit;
        audit.project = project;
        // In SQLite a comparison is 1 or 0, so SUM counts the matching rows. SUM over no rows is
        // NULL, which COALESCE turns into 0 for a project without tokens.
        auto s = _db.Query("SELECT COUNT(*), COALESCE(SUM(status = 'MINTED'), 0), COALESCE(SUM(status = 'BURNED'), 0) "
                           "FROM tokens WHERE project_no = ?",
                           project.projectNo);
        if (s.Step()) {
            audit.storedTokens = s.Int(0);
            audit.liveTokens = s.Int(1);
            audit.burnedTokens = s.Int(2);
        }
        const std::string name = "project " + std::to_string(project.projectNo) + ": ";
        if (project.mintedCount != audit.storedTokens) {
            report.problems.push_back(name + "minted_count " + std::to_string(project.mintedCount) + " but " +
                                      std::to_string(audit.storedTokens) + " tokens stored");
        }
        if (project.burnedCount != audit.burnedTokens) {
            report.problems.push_back(name + "burned_count " + std::to_string(project.burnedCount) + " but " +
                                      std::to_string(audit.burnedTokens) + " tokens burned");
        }
        // With 10 tokens stored, 6 live and 3 burned, one has some other status.
        if (audit.liveTokens + audit.burnedTokens != audit.storedTokens) {
            report.problems.push_back(name + "tokens in an unknown state");
        }
        if (project.RemainingCount() < 0) {
            report.problems.push_back(name + "more minted than the supply");
        }
        report.projects.push_back(audit);
    }
    // Each query must return a single number, the count of bad rows, and its text must read well
    // after that number. A new check needs only another pair here.
    const std::pair<const char*, const char*> checks[] = {
        {"SELECT COUNT(*) FROM (SELECT substr(token_id, -12) AS tail FROM tokens GROUP BY tail HAVING COUNT(*) > 1)",
         "token ids share their last 12 characters"},
        {"SELECT COUNT(*) FROM orders o JOIN tokens t ON t.token_id = o.token_id "
         "WHERE o.status = 'active' AND (t.status <> 'MINTED' OR t.owner <> o.seller)",
         "open orders for tokens their seller no longer holds"},
        {"SELECT COUNT(*) FROM tokens t LEFT JOIN players p ON p.address = t.owner WHERE p.id IS NULL",
         "tokens owned by no known wallet"},
        {"SELECT COUNT(*) FROM players WHERE balance_wei < 0", "wallets below zero"},
    };
    for (const auto& [sql, problem] : checks) {
        auto s = _db.Query(sql);
        if (s.Step() && s.Int(0) > 0) {
            report.problems.push_back(std::to_string(s.Int(0)) + " " + problem);
        }
    }
    tx.Commit();
    return report;
}

// Events already stored (by id) are acknowledged again and not stored twice: a batch sent again
// after its answer was lost leaves one row per event.
std::int64_t Store::StoreAnalytics(const std::vector<CollectedEvent>& events) {
    std::lock_guard lock(_mutex);
    // The batch is stored whole or not at all, so a sender that got an error can send the same
    // batch again.
    Transaction tx(_db);
    const std::string now = Now();
    std::int64_t added = 0;
    for (const CollectedEvent& e : events) {
        _db.Query("INSERT OR IGNORE INTO analytics_events(event_id, install, cohort, name, shape, time_ms, payload,"
                  " received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  e.id, e.install, e.cohort, e.name, e.shape, e.timeMs, e.payload, now)
            .Run();
        // An ignored duplicate changes 0 rows and a new event changes 1, so a batch of 3 with 1
        // already stored returns 2.
        added += _db.Changes();
    }
    tx.Commit();
    return added;
}

std::vector<CollectedEvent> Store::AnalyticsEvents() {
    std::lock_guard lock(_mutex);
    std::vector<CollectedEvent> out;
    // Ordered by seq, which grows with each insert, so events come back in the order they were
    // stored, whatever their own time_ms says. The column order must match the fields of
    // CollectedEvent filled below.
    auto rows = _db.Query("SELECT event_id, install, cohort, name, shape, time_ms, payload FROM analytics_events ORDER BY seq");
    while (rows.Step())
        out.push_back({rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3), rows.Int(4), rows.Int(5), rows.Text(6)});
    return out;
}

} // namespace orlo
