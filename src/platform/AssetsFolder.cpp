#include "platform/AssetsFolder.hpp"

#include <cstdlib>

namespace platform {

std::string DefaultAssetsFolder() {
    if (const char* env = std::getenv("MW_ASSETS_DIR"); env && *env) return env;
#ifdef MW_DEFAULT_ASSETS_DIR
    return MW_DEFAULT_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace platform
