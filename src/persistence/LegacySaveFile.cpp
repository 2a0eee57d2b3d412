#include "persistence/LegacySaveFile.hpp"

#include <cstdint>
#include <span>
#include <string>

#include "engine/Log.hpp"
#include "persistence/Save.hpp"
#include "platform/Files.hpp"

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
    return std::move(*record);
}
