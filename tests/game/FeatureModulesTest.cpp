#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/DevTools.hpp"
#include "scenes/GameFeatures.hpp"
#include "scenes/GameScene.hpp"
#include "GameFixture.hpp"

namespace {

// Features join the game scene by one entry each; two of them naming the same developer action or
// writing the same dump field would silently hide one of them, so the list refuses both.
TEST(FeatureModules, NoTwoFeaturesShareANameAnActionOrADumpField) {
    std::set<std::string> names;
    for (const feature::Module& module : scenes::GameFeatures())
        EXPECT_TRUE(names.insert(module.name).second) << "two features named " << module.name;

    std::set<std::string> actions;
    for (const auto& action : scenes::GameDevActions())
        EXPECT_TRUE(actions.insert(action.name).second) << "two developer actions named " << action.name;

    GameFixture f;
    scenes::BuildGameScene(f.scene);
    f.Frames(1);
    // The fields the game's own dump writes before the features add theirs.
    std::map<std::string, std::string> owner;
    for (const char* field : {"TotalCoins", "CoinsSec", "TotalGems", "TotalGold", "TotalStars", "LastUnlockedMinion",
                              "cells", "upgrades", "nft", "dropTimer", "tutorial"})
        owner[field] = "the game";
    for (const feature::Module& module : scenes::GameFeatures()) {
        if (!module.dump) continue;
        nlohmann::json out = nlohmann::json::object();
        module.dump(f.scene, out);
        EXPECT_FALSE(out.empty()) << module.name << " dumps nothing";
        for (const auto& [field, value] : out.items()) {
            auto [it, fresh] = owner.emplace(field, module.name);
            EXPECT_TRUE(fresh) << module.name << " writes \"" << field << "\", which " << it->second << " writes";
        }
    }
    nlohmann::json whole = nlohmann::json::object();
    scenes::DumpGameState(f.scene, whole);
    for (const auto& [field, by] : owner) EXPECT_TRUE(whole.contains(field)) << field << " of " << by;
}

}  // namespace
