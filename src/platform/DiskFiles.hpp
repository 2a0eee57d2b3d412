#pragma once

#include <filesystem>
#include <optional>

#include "platform/Files.hpp"

namespace engine {
class Log;
}

namespace platform {

// Files in a folder on disk. Writes go to a temporary file in the same folder that is synced and
// then renamed over the target, so a crash leaves either the old file or the new one.
class DiskFiles final : public Files {
public:
    DiskFiles(std::filesystem::path folder, engine::Log& log);

    // $XDG_DATA_HOME/mergeworks, or ~/.local/share/mergeworks when that is not set.
    static std::filesystem::path DefaultFolder();

    std::string DataPath() const override { return _folder.string(); }
    std::optional<std::string> Read(std::string_view name) const override;
    bool WriteAtomic(std::string_view name, std::string_view bytes) override;
    bool Delete(std::string_view name) override;
    bool Exists(std::string_view name) const override;

private:
    // The full path of a name, or nullopt (logged) when it is empty or climbs out with "..".
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;

    std::filesystem::path _folder;
    engine::Log& _log;
};

}  // namespace platform
