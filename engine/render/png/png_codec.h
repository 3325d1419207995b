#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/png/image.h"

namespace engine {

// PNG through libpng. Reading takes every standard PNG (any bit depth, colour type and
// interlacing) and gives 8-bit RGBA; writing compresses RGBA. A malformed file throws
// FormatError.
class PngCodec {
public:
    static constexpr int MaxDimension = 16384;

    static std::vector<std::uint8_t> Encode(const RasterImage& image);
    static RasterImage Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
