#pragma once

#include <string_view>
#include <vector>

namespace GameAnalytics {

// The four shapes an event has on the wire.
enum class Shape { Plain = 1, Value = 2, StringParam = 3, Dictionary = 4 };

// One event of the catalogue the dashboards depend on: its name (or, with `prefix`, the start of
// a family of names such as "show_round_booster_<type>"), its shape and its parameter keys.
struct CatalogueEntry {
    std::string_view name;
    Shape shape;
    std::vector<std::string_view> keys;
    bool prefix = false;
};

const std::vector<CatalogueEntry>& Catalogue();
// The entry of an event's name (an exact name first, then the longest prefix); nullptr when the
// name is not in the catalogue.
const CatalogueEntry* FindInCatalogue(std::string_view name);

}  // namespace GameAnalytics
