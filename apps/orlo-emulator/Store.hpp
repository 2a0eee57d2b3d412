#pragma once

#include "SqliteDb.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orlo {

struct Player {
    std::int64_t rowId = 0;
    std::string userId;
    std::string username;
    std::string address;
    std::int64_t balanceWei = 0;
};

// What player creation hands out once: the token and the private key are not kept in the clear.
struct NewPlayer {
    Player player;
    std::string userToken;
    std::string privateKey;
};

struct Project {
    std::int64_t projectNo = 0;
    std::string projectId;
    std::string name;
    std::string description;
    std::string collectionAddress;
    std::int64_t totalSupply = 0;
    std::int64_t mintedCount = 0;
    std::int64_t burnedCount = 0;
    bool isLive = true;
    std::int64_t RemainingCount() const { return totalSupply - mintedCount; }
};

struct Order {
    std::int64_t orderId = 0;
    std::string tokenId;
    std::string seller;
    std::string status; // "active", "cancelled" or "filled"
    std::int64_t priceWei = 0;
    std::string createdAt;
    std::string updatedAt;
};

struct Token {
    std::int64_t rowId = 0;
    std::string tokenId;
    std::int64_t projectNo = 0;
    std::string owner;
    int level = 1;
    std::string status; // "MINTED" or "BURNED"
    std::string createdAt;
    std::string updatedAt;
};

// A token with what its answers carry besides: the project's counters and the token's orders.
struct TokenView {
    Token token;
    Project project;
    std::vector<Order> orders; // oldest first: the last one is the current order
    bool OnSale() const { return !orders.empty() && orders.back().status == "active"; }
};

struct OrderView {
    Order order;
    Token token;
    Project project;
};

struct BurnResult {
    std::string firstTokenId;
    std::string secondTokenId;
    TokenView made;
};

struct BuyResult {
    std::int64_t tradeId = 0; // 0 when the trade did not go through
    std::string status;
};

struct LeaderRow {
    std::string address;
    Token token;
    Project project;
};

// The counters of one project against the rows actually stored.
struct ProjectAudit {
    Project project;
    std::int64_t storedTokens = 0;
    std::int64_t liveTokens = 0;
    std::int64_t burnedTokens = 0;
};

struct AuditReport {
    std::vector<ProjectAudit> projects;
    std::vector<std::string> problems; // empty when every counter matches the rows
};

// The emulator's state in SQLite. One connection behind one mutex; every public operation runs
// as one transaction, so a burn, a trade or a mint is all-or-nothing even under concurrent
// requests. Operations that refuse throw ApiError.
// One analytics event as the collector keeps it: its envelope's fields, and the envelope whole.
struct CollectedEvent {
    std::string id;
    std::string install;
    std::string cohort;  // empty: none
    std::string name;
    std::int64_t shape = 0;
    std::int64_t timeMs = 0;
    std::string payload;
};

class Store {
public:
    bool Open(const std::string& path, std::string* error);

    // Adds the demo collections when the store has no project yet.
    void SeedProjects(const std::string& tenantId);
    // Adds `traders` players, each with a few tokens of the first project on sale, once per
    // store (a marker in the store's meta table remembers it). Answers the players added.
    int SeedTraders(int traders);
    Project AddProject(const std::string& tenantId, const std::string& name, const std::string& description,
                       std::int64_t totalSupply);

    NewPlayer CreatePlayer(const std::string& username);
    std::optional<Player> PlayerByToken(const std::string& userToken);
    std::optional<Player> PlayerByAddress(const std::string& address);
    std::int64_t TopUp(const Player& player, std::int64_t wei);

    std::vector<Project> Projects();
    std::optional<Project> ProjectByNo(std::int64_t projectNo);

    TokenView Mint(const Player& player, const std::string& projectId);
    BurnResult Burn(const Player& player, const std::string& projectId, const std::string& firstTokenId,
                    const std::string& secondTokenId);
    // Live tokens of a wallet, oldest first; with a collection address, of that collection only.
    std::vector<TokenView> TokensOf(const std::string& address, const std::optional<std::string>& collection);

    std::int64_t CreateOrder(const Player& player, const std::string& tokenId, std::int64_t priceWei);
    void CancelOrder(const Player& player, std::int64_t orderId);
    std::vector<OrderView> Orders(const std::optional<std::string>& projectId, const std::optional<std::string>& status,
                                  int pageSize);
    BuyResult Buy(const Player& buyer, std::int64_t orderId);

    std::vector<LeaderRow> Leaderboard(std::int64_t projectNo, int limit);

    AuditReport Audit();

    // The analytics collector: answers how many of `events` were new.
    std::int64_t StoreAnalytics(const std::vector<CollectedEvent>& events);
    std::vector<CollectedEvent> AnalyticsEvents();

private:
    class Transaction;

    void CreateSchema();
    std::string Meta(const std::string& key);
    std::optional<Project> ProjectWhere(const char* sql, const std::string& value);
    std::optional<Project> ProjectByNoLocked(std::int64_t projectNo);
    std::optional<Token> TokenById(const std::string& tokenId);
    std::vector<Order> OrdersOfToken(const std::string& tokenId);
    TokenView View(const Token& token);
    Token InsertToken(const Project& project, const std::string& owner, int level, const std::string& now);

    std::mutex _mutex;
    SqliteDb _db;
    std::string _tokenIdPrefix;
};

} // namespace orlo
