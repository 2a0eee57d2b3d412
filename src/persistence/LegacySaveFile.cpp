#include "persistence/LegacySaveFile.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.hpp"
#include "persistence/Save.hpp"
#include "persistence/SavedValueBounds.hpp"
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

// Keeps the damaged file's bytes aside under the first free "<file>.corrupt-<n>" name, unless
// an earlier start already kept these very bytes (the file is tried again at every start).
void KeepCopyAside(platform::Files& files, const std::string& bytes, engine::Log& log) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = std::string(LegacySaveFile::kCopyPrefix) + std::to_string(n);
        if (!files.Exists(name)) {
            if (files.WriteAtomic(name, bytes)) log.Error("The damaged save file is copied to " + name + ".");
            return;
        }
        if (files.Read(name) == bytes) return;
    }
}

// The older version wrote no such values; a damaged or doctored file must not play them.
void CutToBounds(platform::nrbf::SaveData& record, engine::Log& log) {
    record.TotalCoins = SavedValueBounds::Currency(record.TotalCoins, "the save file's TotalCoins", log);
    record.LastUnlockedMinionIndex = SavedValueBounds::LevelIndex(
        record.LastUnlockedMinionIndex, "the save file's LastUnlockedMinionIndex", log);
    record.CurrentLevelProgress = SavedValueBounds::NotNegative(
        record.CurrentLevelProgress, "the save file's CurrentLevelProgress", log);
}

}  // namespace

bool LegacySaveFile::Exists(const platform::Files& files) {
    return files.Exists(Save::kLegacyFile);
}

std::optional<platform::nrbf::SaveData> LegacySaveFile::Read(platform::Files& files, engine::Log& log) {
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
        KeepCopyAside(files, *bytes, log);
        return std::nullopt;
    }
    if (const std::string missing = MissingMembers(*record); !missing.empty()) {
        log.Error("The save file " + name + " is damaged: its record has no " + missing +
                  "; loading the preferences instead (the file is kept as it is).");
        KeepCopyAside(files, *bytes, log);
        return std::nullopt;
    }
    CutToBounds(*record, log);
    return std::move(*record);
}
