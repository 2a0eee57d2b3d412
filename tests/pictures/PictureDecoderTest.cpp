/*
 * Builds small PNG and JPEG files in memory with libpng and libjpeg and feeds them to
 * FilePictureDecoder, so the tests need no picture files on disk. Good files go through DecodeNow
 * and single pixels are compared with the values the makers put in. Damaged, mislabelled or
 * oversized files must give an empty picture and an error text that names the cause. The last test
 * goes through Decode and its callback instead of the returned result.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/pictures/FilePictureDecoder.hpp"

// Downloaded pictures into pixels: good files decode, anything else is no picture with a reason.
namespace {

using platform::FilePictureDecoder;

// A w x h PNG whose pixel (x, y) is (x * 40, y * 40, 200, 255 - x).
std::string MakePng(int w, int h) {
    // The size_t cast comes first so that the whole product is computed in size_t, not int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // The encoder runs twice: with a null buffer it only reports in size how much memory is
    // needed, and the second call writes into a string of that length. The row stride of 0 means
    // tightly packed rows.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so the string is trimmed to the exact
    // file.
    out.resize(size);
    return out;
}

// A w x h JPEG of one colour.
std::string MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // failures through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and stores its address and length here. Both are
    // final only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from the input colour space, so in_color_space must be set before
    // this call, and the quality after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    // One row serves for the whole picture. jpeg_write_scanlines advances next_scanline, which
    // ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A 1 x 1 PNG whose header claims w x h.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string png = MakePng(1, 1);
    // The width starts at byte 16, after the 8-byte signature and the header chunk's length and
    // type, and the height follows at 20. Both are big-endian: 5000 is 0x1388 and becomes 00 00 13
    // 88.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    // The header chunk's checksum, over its type and its 13 bytes.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    // Without a matching checksum the file would be refused as damaged, before its size could be
    // the reason.
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

TEST(PictureDecoder, PngAndJpegDecodeToStraightRgba) {
    auto png = FilePictureDecoder::DecodeNow("png", MakePng(5, 3), "http://pictures/a.png");
    ASSERT_TRUE(png.picture) << png.error;
    EXPECT_EQ(png.picture->source, "http://pictures/a.png");
    ASSERT_EQ(png.picture->width, 5);
    ASSERT_EQ(png.picture->height, 3);
    ASSERT_EQ(png.picture->rgba.size(), 5u * 3 * 4);
    // The index is (2 * 5 + 4) * 4 = 56. MakePng gives that pixel 4 * 40 = 160, 2 * 40 = 80, 200
    // and 255 - 4 = 251. Rows stored bottom-up would show green 0 here, and an alpha multiplied
    // into the colours would lower them.
    const std::uint8_t* p = &png.picture->rgba[(2 * 5 + 4) * 4];  // x 4, y 2 (rows from the top)
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{160, 80, 200, 251}));

    auto jpeg = FilePictureDecoder::DecodeNow("jpeg", MakeJpeg(16, 8, 250, 20, 20), "b.jpg");
    ASSERT_TRUE(jpeg.picture) << jpeg.error;
    EXPECT_EQ(jpeg.picture->width, 16);
    EXPECT_EQ(jpeg.picture->height, 8);
    const std::uint8_t* q = &jpeg.picture->rgba[(4 * 16 + 8) * 4];
    // JPEG is lossy, so the colours may be off by up to 6. It carries no alpha, so the decoder has
    // to fill in exactly 255.
    EXPECT_NEAR(q[0], 250, 6);
    EXPECT_NEAR(q[1], 20, 6);
    EXPECT_EQ(q[3], 255);
}

TEST(PictureDecoder, HostileOrBrokenFilesAreNoPictureWithAReason) {
    const std::string png = MakePng(8, 8), jpeg = MakeJpeg(16, 16, 1, 2, 3);
    struct Case {
        const char* what;
        const char* format;
        std::string bytes;
        const char* reason;
    };
    // The format name selects the decoder, so PNG bytes passed as "jpeg" must fail with a JPEG
    // reason. The 4097 x 1 header has few pixels and can only be refused for its long side. The
    // last case is a good PNG followed by kMostBytes zeros: a decoder that ignored the total
    // length could still find a picture in it.
    const std::vector<Case> cases{
        {"cut-off PNG", "png", png.substr(0, png.size() / 2), "PNG"},
        {"cut-off JPEG", "jpeg", jpeg.substr(0, jpeg.size() / 3), "JPEG"},
        {"PNG bytes named JPEG", "jpeg", png, "JPEG"},
        {"noise", "png", std::string(64, '\x5a'), "PNG"},
        {"empty", "png", std::string(), "PNG"},
        {"too many pixels", "png", PngHeader(5000, 5000), "too large"},
        {"a side too long", "png", PngHeader(4097, 1), "too large"},
        {"an unknown format", "gif", "GIF89a", "not decoded"},
        {"a file too large", "png", png + std::string(FilePictureDecoder::kMostBytes, '\0'), "too large"},
    };
    for (const Case& c : cases) {
        auto result = FilePictureDecoder::DecodeNow(c.format, c.bytes, "x");
        EXPECT_FALSE(result.picture) << c.what;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(PictureDecoder, TheCallbackRunsOnceWithTheResult) {
    FilePictureDecoder decoder;
    int calls = 0;
    decoder.Decode("png", MakePng(2, 2), "u", [&](platform::PictureDecoder::Result r) {
        ++calls;
        EXPECT_TRUE(r.picture);
    });
    // The count is read right after Decode, so the callback must have run before Decode returned.
    // A later call would also write to a local that no longer exists.
    EXPECT_EQ(calls, 1);
}

}  // namespace
