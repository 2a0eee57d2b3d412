/*
 * Converts the player record between its struct, a document graph and stream bytes. Read parses
 * the bytes and passes the document to FromGraph, which checks the root's class and copies the
 * members out by name; Write takes the opposite path through ToGraph and Writer. Both directions
 * must use the same member names and types, or a value is lost between saving and loading.
 */
#include "platform/nrbf/UserData.hpp"

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/RecordBuilder.hpp"
#include "platform/nrbf/Writer.hpp"

namespace platform::nrbf {

Result<UserData> UserData::FromGraph(std::shared_ptr<const Document> document) {
    auto root = RecordRoot(*document, ClassName);
    if (!root) return root.error();
    const ClassObject& c = **root;
    UserData u;
    u.username = c.GetString("username");
    u.user_id = c.GetString("user_id");
    u.user_token = c.GetString("user_token");
    u.address = c.GetString("address");
    u.private_key = c.GetString("private_key");
    // The fallback repeats the struct's own default, so a file without this member leaves
    // notifications on.
    u.notification_on = c.GetBool("notification_on", true);
    u.last_minted_level = c.GetInt("last_minted_level");
    u.highest_minted_level = c.GetInt("highest_minted_level");
    u.total_airdrop_count = c.GetInt("total_airdrop_count");
    u.source = std::move(document);
    return u;
}

Document UserData::ToGraph() const {
    // With no source document, as in a newly made record, the builder gets a null pointer.
    RecordBuilder b(source.get(), ClassName);
    b.SetString("username", username);
    b.SetString("user_id", user_id);
    b.SetString("user_token", user_token);
    b.SetString("address", address);
    b.SetString("private_key", private_key);
    b.SetBool("notification_on", notification_on);
    b.SetInt("last_minted_level", last_minted_level);
    b.SetInt("highest_minted_level", highest_minted_level);
    b.SetInt("total_airdrop_count", total_airdrop_count);
    return b.Finish();
}

Result<UserData> UserData::Read(std::span<const std::uint8_t> bytes) {
    auto doc = Reader::Read(bytes);
    // A parse error goes back unchanged, with the byte offset Reader gave it.
    if (!doc) return doc.error();
    return FromGraph(std::make_shared<const Document>(std::move(*doc)));
}

Result<std::vector<std::uint8_t>> UserData::Write() const { return Writer::Write(ToGraph()); }

}  // namespace platform::nrbf
