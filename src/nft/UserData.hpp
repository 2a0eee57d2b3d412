#pragma once

#include <string>

namespace Vantor {

// The stored player record of the NFT layer, fields in their stored order. `user_token` and
// `private_key` are secrets: sealed at rest, never logged.
struct UserData {
    std::string username;
    std::string user_id;
    std::string user_token;
    std::string address;
    std::string private_key;
    bool notification_on = true;
    int last_minted_level = 0;
    int highest_minted_level = 0;
    int total_airdrop_count = 0;
};

}  // namespace Vantor
