#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    // The digest as lower-case hexadecimal, two digits per byte.
    static std::string HexDigest(std::span<const std::uint8_t> bytes);
    static std::string HexDigest(std::string_view text);
};

}  // namespace engine
