# Settings of the browser build (Debian's emscripten).

# <coroutine> over the toolchain's <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

# nlohmann-json from a folder that holds only its headers: the system include folder itself
# must stay out of the browser build (its C library headers are not the toolchain's).
find_path(MW_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(mw_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${mw_json_include})
file(CREATE_LINK ${MW_NLOHMANN_DIR}/nlohmann ${mw_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${mw_json_include}
                      INTERFACE_INCLUDE_DIRECTORIES ${mw_json_include})

# Sources that only the native hosts can build (they need SQLite, curl or libsodium).
set(MW_NATIVE_ONLY_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/SqlitePrefs.cpp
                           ${PROJECT_SOURCE_DIR}/src/platform/SqliteEventOutbox.cpp)

# The game reports bad input by throwing: the browser build keeps C++ exceptions on, as
# WebAssembly's own exceptions (emscripten's default, exceptions through JavaScript, makes
# every call that may throw a trip through JavaScript and a frame several times slower).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Toolchain-only warnings: clang 14 flags the coroutine names that the shim above brings from
# std::experimental, and counts a private helper named like a component's virtual Start() as
# hiding it (g++ builds the same code with its warnings as errors).
set(MW_TOOLCHAIN_WARNING_FLAGS -Wno-deprecated-experimental-coroutine -Wno-overloaded-virtual)

# WebAssembly's 128-bit vector instructions, for the pixel loops of the software canvas (every
# browser the game targets has them).
add_compile_options(-msimd128)
add_link_options(-msimd128)
