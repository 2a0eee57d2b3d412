#include "persistence/LegacySaveFile.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.hpp"
#include "persistence/Save.hpp"
#include "platform/nrbf/ClassObject.hpp"
#include "platform/Files.hpp"

namespace {

// The members this game loads. The older version wrote every one of them, so a record without
// one (a flipped bit in its name is enough) is damaged: loading it would start the player from
// nothing where the file holds their game.
constexpr std::string_view kRequiredMembers[] = {
    "TotalCoins",           "AllMinionsIndexes",        "AllMinionsCellsIndexes",
    "CurrentLevel",         "CurrentLevelProgress",     "LastUnlockedMinionIndex",
    "HowManyWasBoughtLst",  "AchievementsCurrLevelLst", "AchievementsCurrPointsLst",
    "AchievementsRewardAvailableLst",
};

// The required members the record's root lacks, joined for the log ("" when none).
std::string MissingMembers(const platform::nrbf::SaveData& record) {
    const platform::nrbf::ClassObject* root = record.source ? record.source->RootClass() : nullptr;
    std::string missing;
    for (std::string_view name : kRequiredMembers) {
        if (root && root->Find(name)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return missing;
}

}  // namespace

bool LegacySaveFile::Exists(const platform::Files& files) {
    return files.Exists(Save::kLegacyFile);
}

std::optional<platform::nrbf::SaveData> LegacySaveFile::Read(const platform::Files& files,
                                                              engine::Log& log) {
    const std::string name(Save::kLegacyFile);
    std::optional<std::string> bytes = files.Read(name);
    if (!bytes) {
        log.Error("The save file " + name + " could not be read; loading the preferences instead.");
        return std::nullopt;
    }
    auto record = platform::nrbf::SaveData::Read(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!record) {
        log.Error("The save file " + name + " is damaged: " + record.error().What() +
                  "; loading the preferences instead (the file is kept as it is).");
        return std::nullopt;
    }
    if (const std::string missing = MissingMembers(*record); !missing.empty()) {
        log.Error("The save file " + name + " is damaged: its record has no " + missing +
                  "; loading the preferences instead (the file is kept as it is).");
        return std::nullopt;
    }
    return std::move(*record);
}
