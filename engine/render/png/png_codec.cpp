/*
 * Converts between RasterImage and PNG bytes in memory with libpng's simplified API. Both
 * directions keep the library's png_image in an ImageState, set its format to RGBA and use tightly
 * packed rows, which is how RasterImage stores its pixels. Failures leave as exceptions, and the
 * ImageState destructor cleans up on those paths too.
 */
#include "engine/render/png/png_codec.h"

#include <png.h>

#include <string>

#include "engine/base/errors.h"

namespace engine {

namespace {

// libpng's own message wins when there is one; what covers failures found by the checks here.
[[noreturn]] void Bad(const png_image& image, const std::string& what) {
    const std::string reason = image.message[0] ? std::string(image.message) : what;
    throw FormatError("Invalid PNG: " + reason);
}

// Frees libpng's state however the decode ends.
struct ImageState {
    png_image image{};
    // libpng refuses a structure whose version is not set, so this has to precede any call.
    ImageState() { image.version = PNG_IMAGE_VERSION; }
    ~ImageState() { png_image_free(&image); }
    // A copy would share the library's state and free it twice.
    ImageState(const ImageState&) = delete;
    ImageState& operator=(const ImageState&) = delete;
};

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(const RasterImage& image) {
    if (image.Empty()) throw ArgumentOutOfRangeError("An image without pixels cannot be written as PNG");
    if (image.width > MaxDimension || image.height > MaxDimension)
        throw ArgumentOutOfRangeError("The image is too large to write as PNG");
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // libpng gets a bare pointer and reads as many bytes as width and height imply, so a shorter
    // buffer would be overrun.
    if (image.pixels.size() != expected)
        throw ArgumentOutOfRangeError("The image holds " + std::to_string(image.pixels.size()) + " bytes, expected " +
                                      std::to_string(expected));
    ImageState state;
    state.image.width = static_cast<png_uint_32>(image.width);
    state.image.height = static_cast<png_uint_32>(image.height);
    state.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&state.image, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        throw InvalidOperationError(std::string("Cannot encode the PNG: ") + state.image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&state.image, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw InvalidOperationError(std::string("Cannot encode the PNG: ") + state.image.message);
    // The second call sets size to the bytes actually written.
    bytes.resize(size);
    return bytes;
}

RasterImage PngCodec::Decode(std::span<const std::uint8_t> bytes) {
    ImageState state;
    // Only the header is read here, which gives the size before any pixel is decoded.
    if (bytes.empty() || !png_image_begin_read_from_memory(&state.image, bytes.data(), bytes.size()))
        Bad(state.image, "not a PNG file");
    // Checked before anything is allocated for the pixels.
    if (state.image.width == 0 || state.image.height == 0 || state.image.width > MaxDimension ||
        state.image.height > MaxDimension)
        Bad(state.image, "the size " + std::to_string(state.image.width) + "x" + std::to_string(state.image.height) +
                             " is outside 1 to " + std::to_string(MaxDimension));
    // Set after the header is read, because that step fills in the file's own format; libpng then
    // converts to this one.
    state.image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel: at 16384 on both sides this is 1 GiB.
    RasterImage image(static_cast<int>(state.image.width), static_cast<int>(state.image.height));
    // The stride of 0 means rows without padding, top row first.
    if (!png_image_finish_read(&state.image, nullptr, image.pixels.data(), 0, nullptr))
        Bad(state.image, "the image data is damaged");
    return image;
}

}  // namespace engine
