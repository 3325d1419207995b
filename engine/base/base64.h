#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view text);
    // FormatError on a length that is not a multiple of 4, a character outside the alphabet, or
    // padding anywhere but the end.
    static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace engine
