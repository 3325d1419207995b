#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from top to bottom.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RasterImage() = default;
    RasterImage(int width, int height);  // transparent black
    RasterImage(int width, int height, std::vector<std::uint8_t> pixels);

    bool Empty() const { return width == 0 || height == 0; }
    // Pixel (x, y) with y counted from the top row; throws ArgumentOutOfRangeError outside.
    std::uint32_t PixelAt(int x, int y) const;  // 0xRRGGBBAA

    static RasterImage ReadPng(const std::filesystem::path& path);
    void WritePng(const std::filesystem::path& path) const;
};

}  // namespace engine
