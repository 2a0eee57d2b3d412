#pragma once

#include "platform/nrbf/UserData.hpp"

namespace Vantor {

// The stored player record of the NFT layer is the data file's own record. `user_token` and
// `private_key` are secrets: sealed at rest, never logged.
using UserData = platform::nrbf::UserData;

}  // namespace Vantor
