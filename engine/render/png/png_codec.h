#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/png/image.h"

namespace engine {

// Our own PNG reader and writer. Writing uses stored deflate blocks (no compression): screenshots
// and test images need correctness, not size. Reading takes 8-bit grey, grey+alpha, RGB, RGBA and
// palette images (with tRNS), not interlaced; anything else throws FormatError.
class PngCodec {
public:
    static constexpr int MaxDimension = 16384;

    static std::vector<std::uint8_t> Encode(const Image& image);
    static Image Decode(std::span<const std::uint8_t> bytes);
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace engine
