#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// The NFT player's record in "vantor_data.bin" (class "UserData"). The two secrets are whatever
// the caller puts here: encrypting them at rest is the account's job, not the file format's.
// A null string in a file reads as empty.
struct UserData {
    std::string username;
    std::string user_id;
    std::string user_token;
    std::string address;
    std::string private_key;
    bool notification_on = true;
    std::int32_t last_minted_level = 0;
    std::int32_t highest_minted_level = 0;
    std::int32_t total_airdrop_count = 0;

    std::shared_ptr<const Document> source;

    static constexpr std::string_view ClassName = "UserData";

    static Result<UserData> FromGraph(std::shared_ptr<const Document> document);
    Document ToGraph() const;

    static Result<UserData> Read(std::span<const std::uint8_t> bytes);
    Result<std::vector<std::uint8_t>> Write() const;
};

}  // namespace platform::nrbf
