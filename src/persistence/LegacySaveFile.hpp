#pragma once

#include <optional>
#include <string_view>

#include "platform/nrbf/SaveData.hpp"

namespace engine {
class Log;
}
namespace platform {
class Files;
}

// The older version's save file, "/savedata.dat" in the data folder: one SaveData record in the
// .NET binary object format. This version never writes it.
class LegacySaveFile {
public:
    static constexpr std::string_view kCopyPrefix = "/savedata.dat.corrupt-";

    static bool Exists(const platform::Files& files);
    // The record, or nullopt with a logged error naming what is wrong when the file cannot be
    // read, is not a save of the older version, or lacks a member this game loads. A damaged
    // file stays where it is, and a copy of it is kept aside as "/savedata.dat.corrupt-<n>"
    // (once: a copy with the same bytes is not made again). Values the game cannot hold are
    // cut to its bounds, with a logged error: the highest level within the level table, the
    // coins finite and not negative.
    static std::optional<platform::nrbf::SaveData> Read(platform::Files& files, engine::Log& log);
};
