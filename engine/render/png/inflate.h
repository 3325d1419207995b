#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// zlib streams (RFC 1950 around RFC 1951 deflate), enough to read image files. Malformed input,
// a bad checksum or output beyond maxOutput throws FormatError.
class Inflate {
public:
    static std::vector<std::uint8_t> Zlib(std::span<const std::uint8_t> stream, std::size_t maxOutput);
    static std::vector<std::uint8_t> Raw(std::span<const std::uint8_t> deflate, std::size_t maxOutput,
                                         std::size_t* consumed = nullptr);
};

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

}  // namespace engine
