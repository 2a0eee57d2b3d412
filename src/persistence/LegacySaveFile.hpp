#pragma once

#include <optional>

#include "platform/nrbf/SaveData.hpp"

namespace engine {
class Log;
}
namespace platform {
class Files;
}

// The older version's save file, "/savedata.dat" in the data folder: one SaveData record in the
// .NET binary object format. Read only; this version never writes it.
class LegacySaveFile {
public:
    static bool Exists(const platform::Files& files);
    // The record, or nullopt with a logged error naming what is wrong when the file cannot be
    // read, is not a save of the older version, or lacks a member this game loads.
    static std::optional<platform::nrbf::SaveData> Read(const platform::Files& files,
                                                         engine::Log& log);
};
