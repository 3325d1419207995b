#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers. Layer 0 is "Default"; the game names the others at start.
class Layers {
public:
    static constexpr int Count = 32;

    static void Set(int layer, std::string_view name);
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // The bit mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void Reset();

private:
    static std::array<std::string, Count>& Names();
};

}  // namespace engine
