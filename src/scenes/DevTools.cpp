#include "scenes/DevTools.hpp"

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"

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
    out["LastUnlockedMinion"] = nullptr;
    out["cells"] = nlohmann::json::array();
}

std::optional<std::string> CellNodePath(engine::Scene& /*scene*/, int /*index*/) {
    return std::nullopt;
}

double RequireNumber(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number())
        throw DevError(std::string("needs a number \"") + key + "\"");
    return it->get<double>();
}

}  // namespace scenes
