#include "nft/RecordCodec.hpp"

namespace Vantor {

// Replaced by the shared MS-NRBF mappings as soon as they land.
std::string EncodeUserDataFile(const UserData&) { return {}; }
std::optional<UserData> DecodeUserDataFile(std::string_view, std::string* error) {
    if (error) *error = "no reader";
    return std::nullopt;
}
std::string EncodeProjectFile(const Project&) { return {}; }
std::optional<Project> DecodeProjectFile(std::string_view, std::string* error) {
    if (error) *error = "no reader";
    return std::nullopt;
}

}  // namespace Vantor
