#pragma once

#include <cstdint>

namespace game {

// The key byte of the content blob. The stand-in server packs blobs with the same value, so this
// is the one place that holds it.
inline constexpr std::uint8_t ContentKeyByte = 0xA7;

}  // namespace game
