/*
 * Converts a premultiplied bitmap to straight-alpha rows in memory, then hands them to libpng to
 * encode into a file. All buffers are filled before the setjmp point, because libpng reports its
 * errors by jumping back there. Each failure returns false with a reason, and the file may by then
 * have been created or partly written.
 */
#include "PngFile.hpp"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

namespace desktop {

bool WritePng(const std::string& path, const render::Bitmap& bitmap, std::string& error) {
    if (bitmap.Empty()) {
        error = "nothing to write: the picture is empty";
        return false;
    }
    // The smart pointer closes the file on every return below, including the one reached by a
    // libpng jump.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "out of memory while writing " + path;
        return false;
    }
    // Rows in straight alpha, prepared before libpng may jump back here.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        auto& row = rows[static_cast<std::size_t>(y)];
        row.resize(static_cast<std::size_t>(bitmap.width) * 4);
        const std::uint32_t* src = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            std::uint32_t p = src[x], a = render::PixelA(p);
            // Undoes the premultiplication, rounding to nearest: c = 64 with a = 128 gives (16320
            // + 64) / 128 = 128. Zero alpha would divide by zero, and the cap keeps a colour
            // larger than its alpha within a byte.
            auto un = [a](std::uint32_t c) { return static_cast<png_byte>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a)); };
            row[static_cast<std::size_t>(x) * 4 + 0] = un(render::PixelR(p));
            row[static_cast<std::size_t>(x) * 4 + 1] = un(render::PixelG(p));
            row[static_cast<std::size_t>(x) * 4 + 2] = un(render::PixelB(p));
            row[static_cast<std::size_t>(x) * 4 + 3] = static_cast<png_byte>(a);
        }
    }
    std::vector<png_bytep> pointers;
    // These point into the rows, which must not be resized or freed until png_write_png returns.
    for (auto& row : rows) pointers.push_back(row.data());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed while writing " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may only show when buffered bytes are flushed, and the result of the automatic
    // fclose is not looked at.
    if (std::fflush(file.get()) != 0) {
        error = "cannot finish writing " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
