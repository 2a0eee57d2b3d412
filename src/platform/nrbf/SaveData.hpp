#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// The legacy save file's record (class "SaveData" of the game's library). Board lists hold the
// minions first, then boxes, mystery boxes and free-minion boxes.
struct SaveData {
    double TotalCoins = 0;
    double CPS = 0;
    std::vector<std::int32_t> AllMinionsIndexes;
    std::vector<std::int32_t> AllMinionsCellsIndexes;
    std::int32_t CurrentLevel = 0;
    std::int32_t CurrentLevelProgress = 0;
    std::int32_t LastUnlockedMinionIndex = 0;
    std::vector<std::int32_t> HowManyWasBoughtLst;
    std::int32_t MysteryBoxesCount = 0;
    std::vector<std::int32_t> AchievementsCurrLevelLst;
    std::vector<std::int32_t> AchievementsCurrPointsLst;
    std::vector<bool> AchievementsRewardAvailableLst;

    // The document this record was read from: members this build does not know are written back.
    std::shared_ptr<const Document> source;

    static constexpr std::string_view ClassName = "SaveData";

    // Missing members keep their defaults; a root of another class is an error.
    static Result<SaveData> FromGraph(std::shared_ptr<const Document> document);
    Document ToGraph() const;

    static Result<SaveData> Read(std::span<const std::uint8_t> bytes);
    Result<std::vector<std::uint8_t>> Write() const;
};

}  // namespace platform::nrbf
