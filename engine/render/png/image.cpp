/*
 * Holds the pixel buffer's size rule and moves images between memory and PNG files. Both sized
 * constructors go through CheckedPixelBytes, so a freshly built image has exactly four bytes per
 * pixel. ReadPng and WritePng do the file handling and leave the format itself to PngCodec.
 */
#include "engine/render/png/image.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/errors.h"
#include "engine/render/png/png_codec.h"

namespace engine {

namespace {

std::size_t CheckedPixelBytes(int width, int height) {
    // Must come before the casts, which would turn a negative size into a huge one. Widening each
    // factor first keeps the product out of int arithmetic.
    if (width < 0 || height < 0)
        throw ArgumentOutOfRangeError("Image size must not be negative");
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

RasterImage::RasterImage(int width, int height) : width(width), height(height), pixels(CheckedPixelBytes(width, height), 0) {}

RasterImage::RasterImage(int width, int height, std::vector<std::uint8_t> pixels)
    : width(width), height(height), pixels(std::move(pixels)) {
    // The parameter of the same name has been moved from by now, so the member has to be measured.
    if (this->pixels.size() != CheckedPixelBytes(width, height))
        throw ArgumentOutOfRangeError("Image pixels hold " + std::to_string(this->pixels.size()) + " bytes, expected " +
                                      std::to_string(CheckedPixelBytes(width, height)));
}

std::uint32_t RasterImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw ArgumentOutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the image");
    // Four bytes per pixel, row by row: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

RasterImage RasterImage::ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw KeyNotFoundError("Cannot open image file " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return PngCodec::Decode(bytes);
    } catch (const FormatError& e) {
        // Rethrown with the path in front, since the decoder sees only bytes.
        throw FormatError(path.string() + ": " + e.what());
    }
}

void RasterImage::WritePng(const std::filesystem::path& path) const {
    // Encoding comes before any file is opened, so an image that cannot be encoded leaves the disk
    // untouched.
    const auto bytes = PngCodec::Encode(*this);
    // Written beside the target first so that a failed write never leaves half a file under the real name.
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw InvalidOperationError("Cannot write image file " + path.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a late write error shows in the test below,
        // before the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            // The error code overload does not throw on a failed removal, which would hide the
            // write error.
            std::filesystem::remove(temporary, ignored);
            throw InvalidOperationError("Cannot write image file " + path.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw InvalidOperationError("Cannot write image file " + path.string());
    }
}

}  // namespace engine
