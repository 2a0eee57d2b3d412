/*
 * Decodes PNG and JPEG bytes held in memory into RGBA pictures of four bytes a pixel. DecodeNow
 * limits the file size and picks a decoder by format name; both decoders check the dimensions from
 * the header before they allocate pixels. A failure comes back as a null picture with a message.
 * The JPEG side turns libjpeg's error callback into a jump back to JpegRun, and DecodeJpeg then
 * frees the decoder on success and failure alike.
 */
#include "platform/pictures/FilePictureDecoder.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace platform {

namespace {

std::string CheckSize(long long width, long long height) {
    if (width <= 0 || height <= 0) return "the picture has no pixels";
    // The sides are tested first, so the product is formed only from two bounded numbers. An empty
    // result means the size is accepted.
    if (width > PictureDecoder::kMostSide || height > PictureDecoder::kMostSide ||
        width * height > PictureDecoder::kMostPixels) {
        return "the picture is too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    }
    return {};
}

PictureDecoder::Result DecodePng(std::string_view bytes, engine::Picture picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified reader expects a zeroed structure with its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {nullptr, std::string("the PNG cannot be read: ") + image.message};
    if (std::string why = CheckSize(image.width, image.height); !why.empty()) {
        png_image_free(&image);
        return {nullptr, why};
    }
    // Set between the two read calls: libpng converts the picture to this format, and
    // PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::string why = std::string("the PNG cannot be decoded: ") + image.message;
        png_image_free(&image);
        return {nullptr, why};
    }
    return {std::make_shared<const engine::Picture>(std::move(picture)), {}};
}

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to base, and JpegFail casts it to
    // the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return, and its default handler ends the process. The
// message is formatted before the jump, while the error details are at hand.
void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr) {}  // warnings of a damaged file are not printed

// Everything the decoder touches after setjmp lives in `state`, outside this function's frame,
// so a jump back leaves nothing half-built behind.
struct JpegState {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::string error;
};

bool JpegRun(JpegState& s, std::string_view bytes, engine::Picture& picture) {
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = JpegFail;
    s.errors.base.output_message = JpegQuiet;
    // Gives 0 when first passed and 1 after a jump from JpegFail. It has to precede
    // jpeg_create_decompress, which can already fail.
    if (setjmp(s.errors.jump)) {
        s.error = std::string("the JPEG cannot be decoded: ") + s.errors.message;
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) {
        s.error = "the JPEG has no picture";
        return false;
    }
    s.error = CheckSize(s.info.image_width, s.info.image_height);
    if (!s.error.empty()) return false;
    s.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&s.info);
    // The output size is valid only once decompression has started.
    picture.width = static_cast<int>(s.info.output_width);
    picture.height = static_cast<int>(s.info.output_height);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    while (s.info.output_scanline < s.info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which also places the row: at width 100,
        // row 2 starts at byte 800.
        JSAMPROW row = picture.rgba.data() + static_cast<std::size_t>(s.info.output_scanline) * picture.width * 4;
        jpeg_read_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

PictureDecoder::Result DecodeJpeg(std::string_view bytes, engine::Picture picture) {
    auto state = std::make_unique<JpegState>();
    // Zeroed so that jpeg_destroy_decompress can run even when creating the decoder failed.
    std::memset(&state->info, 0, sizeof state->info);
    std::memset(&state->errors, 0, sizeof state->errors);
    picture.rgba.reserve(4);  // the buffer exists before any jump
    const bool ok = JpegRun(*state, bytes, picture);
    jpeg_destroy_decompress(&state->info);
    if (!ok) return {nullptr, state->error};
    return {std::make_shared<const engine::Picture>(std::move(picture)), {}};
}

}  // namespace

PictureDecoder::Result FilePictureDecoder::DecodeNow(std::string_view format, std::string_view bytes,
                                                     std::string source) {
    if (bytes.size() > kMostBytes)
        return {nullptr, "the picture file is too large (" + std::to_string(bytes.size()) + " bytes)"};
    engine::Picture picture;
    picture.source = std::move(source);
    // Format names are matched exactly, so "jpg" or "PNG" ends in the error below.
    if (format == "png") return DecodePng(bytes, std::move(picture));
    if (format == "jpeg") return DecodeJpeg(bytes, std::move(picture));
    return {nullptr, "pictures of the format \"" + std::string(format) + "\" are not decoded"};
}

// Decodes on the calling thread and calls done before returning; an empty done is skipped.
void FilePictureDecoder::Decode(std::string_view format, std::string_view bytes, std::string source, Done done) {
    Result result = DecodeNow(format, bytes, std::move(source));
    if (done) done(std::move(result));
}

}  // namespace platform
