#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The persistent data folder. Names are relative to it and written as the game writes them,
// "/savedata.dat" or "/SaveGame/user.dat"; a name that would leave the folder is refused with a
// logged error.
class Files {
public:
    virtual ~Files() = default;

    // The folder itself, without a trailing slash.
    virtual std::string DataPath() const = 0;
    // The whole file, bytes as they are; nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Replaces the file as a whole or not at all (parent folders are created); false with a
    // logged error when it could not.
    virtual bool WriteAtomic(std::string_view name, std::string_view bytes) = 0;
    // True when the file is gone afterwards (also when it never existed).
    virtual bool Delete(std::string_view name) = 0;
    virtual bool Exists(std::string_view name) const = 0;
};

}  // namespace platform
