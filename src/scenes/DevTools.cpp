#include "scenes/DevTools.hpp"

#include "core/Cell.hpp"
#include "core/CellItem.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "scenes/NftDev.hpp"
#include "scenes/UpgradesPanel.hpp"

namespace scenes {

namespace {

GameManager& RequireGameManager(engine::Scene& scene) {
    auto* gm = scene.Get<GameManager>();
    if (!gm) throw DevError("this scene has no wallet (GameManager)");
    return *gm;
}

int RequireInt(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer())
        throw DevError(std::string("needs a whole number \"") + key + "\"");
    return it->get<int>();
}

Map& RequireMap(engine::Scene& scene) {
    auto* map = scene.Get<Map>();
    if (!map) throw DevError("this scene has no board (Map)");
    return *map;
}

}  // namespace

const std::vector<DevAction>& GameDevActions() {
    static const std::vector<DevAction> actions{
        {"set_coins", "amount: sets the coin total and shows it",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& gm = RequireGameManager(s);
             gm.TotalCoins = RequireNumber(a, "amount");
             gm.AddCoins(0);  // shows the total exactly as a payout does
         }},
        {"add_coins", "amount: adds coins (negative to spend)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).AddCoins(RequireNumber(a, "amount"));
         }},
        {"add_gems", "amount: adds gems",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).AddGems(RequireNumber(a, "amount"));
         }},
        {"set_gold", "value: sets the gold (gun parts)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).TotalGold = RequireInt(a, "value");
         }},
        {"set_stars", "value: sets the stars (tanks built)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).TotalStars = RequireInt(a, "value");
         }},
        {"spawn", "level, cell: places a minion as a drop does (it shows on the next frame)",
         [](engine::Scene& s, const nlohmann::json& a) {
             int level = RequireInt(a, "level");
             int index = RequireInt(a, "cell");
             Cell* cell = RequireMap(s).CellAt(index);
             auto* minions = s.Get<MinionsManager>();
             if (!cell || !minions) throw DevError("there is no cell " + std::to_string(index));
             if (level < 0 || level >= MinionsManager::kLevelCount)
                 throw DevError("level must be 0.." + std::to_string(MinionsManager::kLevelCount - 1));
             minions->SpawnMinionExecute(*cell, level, 0.f);
         }},
        {"open_upgrades", "opens the upgrades panel as its button does",
         [](engine::Scene& s, const nlohmann::json&) { DevOpenUpgrades(s); }},
        {"buy_upgrade", "index (list position) or key (name), max (bool): buys as a tap on its row",
         [](engine::Scene& s, const nlohmann::json& a) { DevBuyUpgrade(s, a); }},
        {"nft_enter", "opens the NFT layer as the main screen's wallet button does",
         [](engine::Scene& s, const nlohmann::json&) { DevEnterNft(s); }},
        {"nft_merge_bot", "on (bool, default true): runs or stops the NFT board's merge bot",
         [](engine::Scene& s, const nlohmann::json& a) { DevMergeBot(s, a); }},
        {"nft_reset_airdrops", "refills the NFT board's free mints to 5/5",
         [](engine::Scene& s, const nlohmann::json&) { DevResetAirdrops(s); }},
        {"reachability", "online (bool): switches the device's network reachability (NFT offline panel)",
         [](engine::Scene& s, const nlohmann::json& a) { DevReachability(s, a); }},
    };
    return actions;
}

void DumpGameState(engine::Scene& scene, nlohmann::json& out) {
    if (auto* gm = scene.Get<GameManager>()) {
        out["TotalCoins"] = gm->TotalCoins;
        out["CoinsSec"] = gm->CoinsSec;
        out["TotalGems"] = gm->TotalGems;
        out["TotalGold"] = gm->TotalGold;
        out["TotalStars"] = gm->TotalStars;
    } else {
        for (const char* key : {"TotalCoins", "CoinsSec", "TotalGems", "TotalGold", "TotalStars"})
            out[key] = nullptr;
    }
    auto* minions = scene.Get<MinionsManager>();
    out["LastUnlockedMinion"] = minions ? nlohmann::json(minions->LastUnlockedMinion) : nlohmann::json();
    nlohmann::json cells = nlohmann::json::array();
    if (auto* map = scene.Get<Map>()) {
        for (const Cell* cell : map->Cells) {
            const CellItem* item = cell->Item();
            nlohmann::json entry{{"index", cell->CellIndex}, {"IsEmpty", cell->IsEmpty}};
            entry["item"] = item ? nlohmann::json(std::string(item->ItemKind())) : nlohmann::json();
            entry["level"] = item && item->ItemLevel() >= 0 ? nlohmann::json(item->ItemLevel()) : nlohmann::json();
            cells.push_back(std::move(entry));
        }
    }
    out["cells"] = std::move(cells);
    out["upgrades"] = DumpUpgrades(scene);
    out["nft"] = DumpNft(scene);
}

std::optional<std::string> CellNodePath(engine::Scene& scene, int index) {
    auto* map = scene.Get<Map>();
    Cell* cell = map ? map->CellAt(index) : nullptr;
    if (!cell) return std::nullopt;
    return cell->GetNode()->Path();
}

double RequireNumber(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number())
        throw DevError(std::string("needs a number \"") + key + "\"");
    return it->get<double>();
}

}  // namespace scenes
