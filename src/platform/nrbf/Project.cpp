/*
 * Converts a saved project between its byte stream, the parsed document and the plain struct.
 * Reading goes from the bytes through Reader to FromGraph, which keeps the parsed document in
 * source. Writing goes through ToGraph, which merges the fields with that document, and then to
 * Writer.
 */
#include "platform/nrbf/Project.hpp"

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/RecordBuilder.hpp"
#include "platform/nrbf/Writer.hpp"

namespace platform::nrbf {

// The document pointer must not be null, because it is dereferenced at once. A root that is not a
// class, or has another class name, is returned as the error.
Result<Project> Project::FromGraph(std::shared_ptr<const Document> document) {
    auto root = RecordRoot(*document, ClassName);
    if (!root) return root.error();
    const ClassObject& c = **root;
    Project p;
    p.project_id = c.GetString("project_id");
    p.project_no = c.GetInt("project_no");
    p.project_name = c.GetString("project_name");
    p.project_description = c.GetString("project_description");
    p.project_icon_url = c.GetString("project_icon_url");
    p.collection_address = c.GetString("collection_address");
    p.total_supply = c.GetInt("total_supply");
    p.minted_count = c.GetInt("minted_count");
    p.is_live = c.GetBool("is_live");
    p.remaining_count = c.GetInt("remaining_count");
    p.burned_count = c.GetInt("burned_count");
    // Moved last: c points into this document, and the reads above need it.
    p.source = std::move(document);
    return p;
}

// With a null source, the order of these calls becomes the member order.
Document Project::ToGraph() const {
    RecordBuilder b(source.get(), ClassName);
    b.SetString("project_id", project_id);
    b.SetInt("project_no", project_no);
    b.SetString("project_name", project_name);
    b.SetString("project_description", project_description);
    b.SetString("project_icon_url", project_icon_url);
    b.SetString("collection_address", collection_address);
    b.SetInt("total_supply", total_supply);
    b.SetInt("minted_count", minted_count);
    b.SetBool("is_live", is_live);
    b.SetInt("remaining_count", remaining_count);
    b.SetInt("burned_count", burned_count);
    return b.Finish();
}

Result<Project> Project::Read(std::span<const std::uint8_t> bytes) {
    auto doc = Reader::Read(bytes);
    if (!doc) return doc.error();
    return FromGraph(std::make_shared<const Document>(std::move(*doc)));
}

Result<std::vector<std::uint8_t>> Project::Write() const { return Writer::Write(ToGraph()); }

}  // namespace platform::nrbf
