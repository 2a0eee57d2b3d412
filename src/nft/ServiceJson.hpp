#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nft/ServiceRecords.hpp"

// JSON text of the service's records. Decoding ignores unknown members and gives missing or null
// members their empty value; a member of the wrong kind (an object where a number belongs, a
// fraction for an integer...) fails the whole answer with an error naming the member. Numbers in
// string members and decimal text in integer members are accepted as the same value.
namespace Vantor {

// A JSON object answer; nullopt with `error` set when the text is not one.
template <typename T>
std::optional<T> DecodeObject(std::string_view text, std::string* error = nullptr);
// A top-level JSON array of objects.
template <typename T>
std::optional<std::vector<T>> DecodeArray(std::string_view text, std::string* error = nullptr);

// Request bodies: a JSON object with the record's members in field order.
std::string EncodeBody(const PostUserCreation& record);
std::string EncodeBody(const PostMint& record);
std::string EncodeBody(const PostBurn& record);
std::string EncodeBody(const PostCreateOrder& record);
std::string EncodeBody(const OrderId& record);

}  // namespace Vantor
