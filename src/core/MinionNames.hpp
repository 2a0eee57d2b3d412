#pragma once

#include <array>
#include <string>
#include <string_view>

// The 101 base names of the levels; they repeat every 101 levels.
namespace MinionNames {

constexpr int kBaseCount = 101;
extern const std::array<std::string_view, kBaseCount> namesArray;

// The localisation term of level index L: "(L + 1). " and base name L mod 101 ("102. Cold Cobra").
std::string Term(int level);
// The base name itself, the fallback text of a term.
std::string_view BaseName(int level);

}  // namespace MinionNames
