#pragma once

#include "feature/Module.hpp"

namespace Vantor {

// The NFT layer's hooks in the classic game: the background account, the wallet button on the
// board, the NFT pack offer of the discovery screen and its unpacking screen.
feature::Module NftClassicModule();

}  // namespace Vantor
