#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nft/ServiceRecords.hpp"
#include "nft/UserData.hpp"

// The NFT data files' bytes: one MS-NRBF stream whose root is a class record UserData or
// Project, written and read by the shared reader and writer of the saved game.
namespace Vantor {

std::string EncodeUserDataFile(const UserData& data);
std::optional<UserData> DecodeUserDataFile(std::string_view bytes, std::string* error);
std::string EncodeProjectFile(const Project& project);
std::optional<Project> DecodeProjectFile(std::string_view bytes, std::string* error);

}  // namespace Vantor
