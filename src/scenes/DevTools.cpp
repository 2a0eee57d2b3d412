#include "scenes/DevTools.hpp"

#include "engine/Scene.hpp"

namespace scenes {

const std::vector<DevAction>& GameDevActions() {
    static const std::vector<DevAction> actions{};
    return actions;
}

void DumpGameState(engine::Scene& /*scene*/, nlohmann::json& out) {
    for (const char* key : {"TotalCoins", "CoinsSec", "TotalGems", "TotalGold", "TotalStars",
                            "LastUnlockedMinion"})
        out[key] = nullptr;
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
