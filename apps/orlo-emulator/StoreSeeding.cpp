/*
 * Fills a store with sellers through its own public operations, then notes in the meta table that
 * it did. The marker is read before anything is written and set after the last order, so a run
 * that throws midway leaves none behind.
 */
#include "Store.hpp"

#include <string>

namespace orlo {

namespace {

constexpr const char* kSeededKey = "seeded_traders";
constexpr std::int64_t kWeiPerMilliEth = 1'000'000'000'000'000;

} // namespace

int Store::SeedTraders(int traders) {
    {
        // Held for this block alone: the public operations called below lock the same
        // non-recursive mutex themselves.
        std::lock_guard lock(_mutex);
        auto s = _db.Query("SELECT value FROM meta WHERE key = ?", kSeededKey);
        if (s.Step()) {
            return 0;
        }
    }
    const auto projects = Projects();
    if (projects.empty() || traders <= 0) {
        return 0;
    }
    const Project& project = projects.front();
    for (int i = 0; i < traders; ++i) {
        const Player seller = CreatePlayer("Trader " + std::to_string(i + 1)).player;
        // A level-1 token and a level-2 one (two merged), both on sale at a few thousandths of ETH.
        const TokenView single = Mint(seller, project.projectId);
        const TokenView a = Mint(seller, project.projectId);
        const TokenView b = Mint(seller, project.projectId);
        const BurnResult merged = Burn(seller, project.projectId, a.token.tokenId, b.token.tokenId);
        // Traders 1, 2 and 3 ask 1, 2 and 3 thousandths here and 3, 4 and 5 below; trader 4 starts
        // over.
        CreateOrder(seller, single.token.tokenId, kWeiPerMilliEth * (1 + i % 3));
        CreateOrder(seller, merged.made.token.tokenId, kWeiPerMilliEth * (3 + i % 3));
    }
    std::lock_guard lock(_mutex);
    _db.Query("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", kSeededKey, std::to_string(traders)).Run();
    return traders;
}

} // namespace orlo
