// The README's pictures are files of the repository (a link that names a moved or missing file
// shows a broken image), real PNG files, and small enough to keep the repository light.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("MW_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadmePictures, EveryPictureIsASmallPngOfTheRepository) {
    constexpr std::uintmax_t kLargest = 200 * 1024;
    const std::string readme = Read(SourceDir() / "README.md");
    ASSERT_FALSE(readme.empty()) << "no README.md in " << SourceDir();
    const std::regex picture(R"(!\[[^\]]*\]\(([^)\s]+)\))");
    int pictures = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator(); ++it) {
        const std::filesystem::path file = SourceDir() / (*it)[1].str();
        ++pictures;
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_EQ(Read(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file << " is not a PNG";
        EXPECT_LE(std::filesystem::file_size(file), kLargest) << file;
    }
    EXPECT_GE(pictures, 1) << "the README shows the game";
}

}  // namespace
