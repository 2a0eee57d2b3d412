#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nft/Grid.hpp"

namespace engine {
class Log;
}

namespace Vantor {

// The NFT scene's values, read from assets/nft-board.json: the grid's pattern table and the
// board's and sign-in's timings.
struct BoardSettings {
    std::vector<GridPattern> patterns;
    double mintingDelay = 1;
    int defaultProjectNo = 0;
    float loadingTime = 1;

    // Errors name the key and what is wrong.
    static std::optional<BoardSettings> Parse(std::string_view text, std::string* error);
    // The file in the assets folder; a missing or bad file is logged and the built-in values
    // are used.
    static BoardSettings Load(const std::string& assetsDir, engine::Log& log);
    static BoardSettings BuiltIn();
};

}  // namespace Vantor
