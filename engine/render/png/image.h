#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The UI's Image graphic has the same name; the inline namespace gives this one a symbol name of its
// own, so that the two never share an inline member's symbol in one program. A file that sees both
// names this one raster::Image.
inline namespace raster {

// RGBA8 pixels, rows from top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, std::vector<std::uint8_t> pixels);

    bool Empty() const { return width == 0 || height == 0; }
    // Pixel (x, y) with y counted from the top row; throws ArgumentOutOfRangeError outside.
    std::uint32_t PixelAt(int x, int y) const;  // 0xRRGGBBAA

    static Image ReadPng(const std::filesystem::path& path);
    void WritePng(const std::filesystem::path& path) const;
};

}  // namespace raster

}  // namespace engine
