/*
 * Picks the assets folder: the build-time path if defined and an existing directory, otherwise a
 * relative one.
 */
#include "platform/AssetsFolder.hpp"

#include <filesystem>
#include <system_error>

namespace platform {

std::string DefaultAssetsFolder() {
#ifdef MW_DEFAULT_ASSETS_DIR
    // With an error code, a failed check counts as no directory instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(MW_DEFAULT_ASSETS_DIR, ec)) return MW_DEFAULT_ASSETS_DIR;
#endif
    return "assets";
}

}  // namespace platform
