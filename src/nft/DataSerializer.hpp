#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "nft/ServiceRecords.hpp"
#include "nft/UserData.hpp"

namespace engine {
class Log;
}

namespace platform {
class Files;
class Prefs;
class SecretBox;
namespace nrbf {
class Document;
}
}  // namespace platform

namespace Vantor {

// The NFT layer's file store: one MS-NRBF record per file, "/SaveGame/" + name + ".bin" under the
// data folder, through the saved game's shared reader and writer (members a record does not know,
// from another version of the game, are written back as they were read). The two secrets of a
// UserData are sealed with the secret box in the file; files written before that, with the
// secrets in the clear, are still read.
class DataSerializer {
public:
    static constexpr std::string_view kFolder = "/SaveGame/";

    DataSerializer(platform::Files* files, platform::Prefs* prefs,
                   const platform::SecretBox* secrets, engine::Log& log);

    static std::string PathOf(std::string_view fileName);

    // Creates or replaces the file; false (logged) when it could not be written.
    bool Save(const UserData& data, std::string_view fileName);
    bool Save(const Project& project, std::string_view fileName);
    // Nothing when the file does not exist. A file that cannot be read is logged, kept beside as
    // <name>.bin.damaged-<n> and removed, so the record counts as absent and nothing is lost.
    std::optional<UserData> LoadUserData(std::string_view fileName);
    std::optional<Project> LoadProject(std::string_view fileName);
    bool IsFileExists(std::string_view fileName) const;
    // Every preference key (the classic game's too), then every file of the folder.
    void Reset();

private:
    template <typename Record>
    bool WriteRecord(const std::string& path, Record& record);
    std::optional<std::string> ReadFile(std::string_view fileName) const;
    void SetAside(std::string_view fileName, const std::string& bytes, const std::string& why);

    platform::Files* _files;
    platform::Prefs* _prefs;
    const platform::SecretBox* _secrets;
    engine::Log& _log;
    // Sealed secrets that did not open (another key): written back unchanged while the record
    // still has no clear value for them, so they are not lost should the key come back.
    std::map<std::string, std::string> _unopened;
    // The stream each file was read from, per path.
    std::map<std::string, std::shared_ptr<const platform::nrbf::Document>> _sources;
};

}  // namespace Vantor
