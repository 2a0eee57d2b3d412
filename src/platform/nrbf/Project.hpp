/*
 * Holds one project record as plain fields, together with the document it was read from. FromGraph
 * and ToGraph are the two halves of the conversion, and Read and Write wrap them for raw bytes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// The current NFT project in "vantor_project.bin" (class "Project").
struct Project {
    std::string project_id;
    std::int32_t project_no = 0;
    std::string project_name;
    std::string project_description;
    std::string project_icon_url;
    std::string collection_address;
    std::int32_t total_supply = 0;
    std::int32_t minted_count = 0;
    bool is_live = false;
    std::int32_t remaining_count = 0;
    std::int32_t burned_count = 0;

    // Null for a record that was not read from a stream; otherwise ToGraph takes members without a
    // field here from it.
    std::shared_ptr<const Document> source;

    static constexpr std::string_view ClassName = "Project";

    static Result<Project> FromGraph(std::shared_ptr<const Document> document);
    Document ToGraph() const;

    static Result<Project> Read(std::span<const std::uint8_t> bytes);
    Result<std::vector<std::uint8_t>> Write() const;
};

}  // namespace platform::nrbf
