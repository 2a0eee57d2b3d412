/*
 * Gives the headless host its levers on a running game: a table of named developer actions that
 * change the state, and a JSON dump that reads it back. An action checks its arguments and the
 * components it needs, throws a DevError with a readable reason if something does not fit, and
 * otherwise goes through the game's own components. The actions get the scene as an argument and
 * keep no state, so one table serves whichever scene is running. Feature modules extend both
 * sides, adding their actions and dump fields after the ones written here.
 */
#include "scenes/DevTools.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Cell.hpp"
#include "core/CellItem.hpp"
#include "core/Clicker.hpp"
#include "core/CratesManager.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "scenes/GameFeatures.hpp"
#include "scenes/NftDev.hpp"
#include "scenes/SceneCatalog.hpp"
#include "scenes/UpgradesPanel.hpp"
#include "tutorial/TutorialManager.hpp"

namespace scenes {

// The two constants live in different headers but have to agree; a change to one of them alone
// stops the build here.
static_assert(kFirstScene == feature::kSplashSceneIndex);

namespace {

// Turns a missing component into an error that names the feature, so the actions can use the
// reference without a null check. RequireMap does the same for the board.
GameManager& RequireGameManager(engine::Scene& scene) {
    auto* gm = scene.Get<GameManager>();
    if (!gm) throw MissingFeature(scene, "wallet (GameManager)");
    return *gm;
}

Map& RequireMap(engine::Scene& scene) {
    auto* map = scene.Get<Map>();
    if (!map) throw MissingFeature(scene, "board (Map)");
    return *map;
}

// A cell that can take a new item now, or a refusal that says why it cannot.
Cell& RequireFreeCell(engine::Scene& scene, int index) {
    // The checks run from the most specific refusal to the least, so the caller hears the real
    // reason: no such cell, cell not in play, a named item, other items, and last a mere
    // reservation.
    Cell* cell = RequireMap(scene).CellAt(index);
    const std::string name = "cell " + std::to_string(index);
    if (!cell) throw DevError("there is no " + name);
    if (!cell->GetNode()->ActiveInHierarchy()) throw DevError(name + " is not in play on this board");
    if (const CellItem* item = cell->Item())
        throw DevError(name + " already holds a " + std::string(item->ItemKind()));
    // Reached when Item() has nothing to name but the cell still holds something.
    if (cell->HoldsAnyItem()) throw DevError(name + " already holds items");
    // Nothing lies in the cell at this point, yet its flag says taken: a spawn has claimed it and
    // the minion has not landed. A second spawn here would put two items in one cell.
    if (!cell->IsEmpty)
        throw DevError(name + " is reserved: a minion is on its way there (it lands on the next frame)");
    return *cell;
}

// Levels count from 0, so the highest one accepted is kLevelCount - 1.
int RequireLevel(const nlohmann::json& args) {
    return RequireInt(args, "level", 0, MinionsManager::kLevelCount - 1);
}


// Builds the list once for GameDevActions. The lambdas capture nothing and fetch their components
// from the scene at each call, so a component added or replaced later is still found.
std::vector<DevAction> MakeGameDevActions() {
    std::vector<DevAction> actions{
        {"set_coins", "amount (a number, \"NaN\", \"Infinity\" or \"-Infinity\"): sets the coin total and shows it",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& gm = RequireGameManager(s);
             // Assigned, not added as a difference: once the total is NaN or Infinity, adding a
             // finite amount could not bring it back to a normal number.
             gm.TotalCoins = RequireAmount(a, "amount");
             gm.AddCoins(0);  // shows the total exactly as a payout does
         }},
        {"add_coins", "amount: adds coins (negative to spend)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).AddCoins(RequireAmount(a, "amount"));
         }},
        {"add_gems", "amount: adds gems",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).AddGems(RequireAmount(a, "amount"));
         }},
        {"set_gold", "value: sets the gold (gun parts)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).TotalGold = RequireInt(a, "value");
         }},
        {"set_stars", "value: sets the stars (tanks built)",
         [](engine::Scene& s, const nlohmann::json& a) {
             RequireGameManager(s).TotalStars = RequireInt(a, "value");
         }},
        {"spawn", "level, cell: places a minion as a drop does (it shows on the next frame); a taken or "
                  "reserved cell is refused",
         [](engine::Scene& s, const nlohmann::json& a) {
             // Level, manager and cell are checked before anything is spawned, so a refused call
             // leaves the board as it was.
             int level = RequireLevel(a);
             auto* minions = s.Get<MinionsManager>();
             if (!minions) throw MissingFeature(s, "minions (MinionsManager)");
             Cell& cell = RequireFreeCell(s, RequireInt(a, "cell"));
             minions->SpawnMinionExecute(cell, level, 0.f);
         }},
        {"spawn_crate", "level, shop (bool), cell (optional; default: a free cell as a bought box picks): "
                        "drops a box that opens into that level",
         [](engine::Scene& s, const nlohmann::json& a) {
             int level = RequireLevel(a);
             bool shop = RequireBool(a, "shop");
             auto* crates = s.Get<CratesManager>();
             if (!crates) throw MissingFeature(s, "boxes (CratesManager)");
             // With a cell given, the box goes exactly there and the return keeps a second one
             // from being dropped below.
             if (a.contains("cell")) {
                 crates->SpawnCrateInCell(RequireFreeCell(s, RequireInt(a, "cell")), level, shop);
                 return;
             }
             // SpawnCrate is not told a cell, so a full board is looked for first and reported as
             // an error. A cell counts as free when both its IsEmpty flag and its contents say so;
             // a reserved cell fails on the flag alone.
             const auto& cells = RequireMap(s).Cells;
             if (std::none_of(cells.begin(), cells.end(), [](const Cell* c) { return c->IsEmpty && c->IsReallyEmpty(); }))
                 throw DevError("the board has no free cell for a box");
             crates->SpawnCrate(level, shop);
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
        {"nft_switch_project",
         "project_id (text) or index (position in the service's project list): makes that live project the "
         "NFT board's current one, as a tap in the project list does (once the list has come)",
         [](engine::Scene& s, const nlohmann::json& a) { DevSwitchProject(s, a); }},
        {"nft_press", "node (path): taps a shown button of the NFT layer, as a finger does",
         [](engine::Scene& s, const nlohmann::json& a) { DevPress(s, a); }},
        {"nft_sell", "cell (board cell index): puts that cell's NFT on the market cell, as a drag there does",
         [](engine::Scene& s, const nlohmann::json& a) { DevSell(s, a); }},
        {"reachability", "online (bool): switches the device's network reachability (NFT offline panel)",
         [](engine::Scene& s, const nlohmann::json& a) { DevReachability(s, a); }},
    };
    // Modules append to the same list after the built-in actions. Either callback of a module may
    // be unset, which is why it is tested before the call here and in DumpGameState.
    for (const feature::Module& module : GameFeatures())
        if (module.addDevActions) module.addDevActions(actions);
    return actions;
}

}  // namespace

// The static is filled on the first call and reused afterwards, so the returned reference stays
// valid for the rest of the program.
const std::vector<DevAction>& GameDevActions() {
    static const std::vector<DevAction> actions = MakeGameDevActions();
    return actions;
}

// Fixed keys are written even when their component is absent, with null as the value, so a reader
// can tell a missing feature from a balance of zero.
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
    // A default-constructed json is null; both branches are spelled as json because the
    // conditional needs one common type.
    out["LastUnlockedMinion"] = minions ? nlohmann::json(minions->LastUnlockedMinion) : nlohmann::json();
    nlohmann::json cells = nlohmann::json::array();
    if (auto* map = scene.Get<Map>()) {
        for (const Cell* cell : map->Cells) {
            const CellItem* item = cell->Item();
            nlohmann::json entry{{"index", cell->CellIndex}, {"IsEmpty", cell->IsEmpty}};
            entry["item"] = item ? nlohmann::json(std::string(item->ItemKind())) : nlohmann::json();
            // Level 0 is a real level and is written as 0; a negative ItemLevel, as well as an
            // empty cell, gives null.
            entry["level"] = item && item->ItemLevel() >= 0 ? nlohmann::json(item->ItemLevel()) : nlohmann::json();
            cells.push_back(std::move(entry));
        }
    }
    out["cells"] = std::move(cells);
    out["upgrades"] = DumpUpgrades(scene);
    out["nft"] = DumpNft(scene);
    if (const auto* clicker = scene.Get<Clicker>())
        out["dropTimer"] = {{"running", clicker->_isActivated},
                            {"timeLeft", clicker->_currTimer},
                            {"interval", clicker->_destinationSeconds},
                            {"fill", clicker->SliderFill()},
                            {"fasterTicket", clicker->fasterTicketActivated}};
    else
        out["dropTimer"] = nullptr;
    if (const auto* tutorial = scene.Get<TutorialManager>()) {
        const auto* panel = scene.Get<TutorialAnimationPanel>();
        // The step is written as the enum's number. The animation panel is a component of its own,
        // so without it panelRunning is false while the rest of the tutorial is still reported.
        out["tutorial"] = {{"step", static_cast<int>(tutorial->currentStep)},
                           {"active", tutorial->_isTutorialActive},
                           {"timer", tutorial->_timer},
                           {"fingerHint", tutorial->FingerHintRunning()},
                           {"autoMerged", tutorial->_minionsWithTimerMerged},
                           {"panelRunning", panel && panel->running}};
    } else {
        out["tutorial"] = nullptr;
    }
    // Modules write into the finished object, so a module that reuses one of the keys above
    // replaces its value.
    for (const feature::Module& module : GameFeatures())
        if (module.dump) module.dump(scene, out);
}

bool HasBoard(engine::Scene& scene) { return scene.Get<Map>() != nullptr; }

std::optional<std::string> CellNodePath(engine::Scene& scene, int index) {
    auto* map = scene.Get<Map>();
    // A scene without a board and an index that CellAt does not know end the same way, as an empty
    // result rather than an error.
    Cell* cell = map ? map->CellAt(index) : nullptr;
    if (!cell) return std::nullopt;
    return cell->GetNode()->Path();
}

}  // namespace scenes
