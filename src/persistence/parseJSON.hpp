#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Log;
}

// One A/B cohort of a configuration document: its name, its share of the test population in
// percent, and the keys it sets.
struct ABTest {
    std::string id;
    float CohortWeight = 0;
    std::vector<std::pair<std::string, std::string>> Paramethers;
};

// A configuration record: the 56 keys with their value texts, created with the built-in
// defaults. Only those keys can be set; a document cannot add keys.
class parseJSON {
public:
    parseJSON();

    std::vector<std::pair<std::string, std::string>> Paramethers;  // in the keys' order
    std::optional<std::vector<ABTest>> aBTests;                    // absent until a document has tests

    // The value text of a key, or "" for a key outside the 56.
    std::string GetValue(std::string_view key) const;
    bool HasValue(std::string_view key) const;
    void SetParamether(std::string_view key, std::string value);  // ignored for unknown keys
};

// Reads a configuration document ({"DefaultValues": {...}, "ABTests": [{"id", "CohortWeight",
// "values"}]}) into the record. A malformed document is logged, leaves the record as it was and
// answers false. `debug`, when given, gets the record's values.
bool ProcessJson(parseJSON& record, std::string_view document, engine::Log& log,
                 std::string* debug = nullptr);

// What keeps a downloaded or cached document from being used: not JSON, not an object, no
// "DefaultValues" object, an "ABTests" that is not a list of cohorts with an id. nullopt when
// the document has the expected shape.
std::optional<std::string> ConfigDocumentProblem(std::string_view document);

// A JSON document never holds a raw NUL byte, but the JSON reader stops at one and takes the
// text before it as the whole document ("{...}\0garbage" would pass). The problem to report
// ("a NUL byte at byte 12"), or nullopt when there is none.
std::optional<std::string> NulByteProblem(std::string_view document);
