#pragma once

#include <span>
#include <string_view>

namespace engine {

struct BuiltinShaderSource {
    std::string_view name;  // as a source name in error messages
    std::string_view text;
};

// The shaders the engine itself draws with: the UI, blits and plain unlit geometry.
std::span<const BuiltinShaderSource> BuiltinShaderSources();

// The render state and both stages of a blit pass up to the fragment's main: a full-target quad
// with its uv in v_UV, drawing into o_Color.
std::string_view BlitPassStages();

}  // namespace engine
