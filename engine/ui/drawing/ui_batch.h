#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera_data.h"

namespace engine {

class GlyphAtlas;
class SpriteAtlas;
class Texture;

// Triangles in world space that one draw can take: one material, one texture, one clip.
struct UiBatch {
    // The texture: a glyph atlas's, else a sprite atlas's, else a raw image's own, else plain white.
    const SpriteAtlas* atlas = nullptr;
    GlyphAtlas* glyphs = nullptr;
    std::shared_ptr<Texture> texture;
    std::string material;
    std::optional<RectInt> clip;  // pixels of the target, as the device's scissor
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    bool SameState(const SpriteAtlas* a, const GlyphAtlas* g, const Texture* t, const std::string& m,
                   const std::optional<RectInt>& c) const {
        return atlas == a && glyphs == g && texture.get() == t && material == m && clip == c;
    }
};

struct UiDrawStats {
    int canvases = 0;
    int draws = 0;
    int items = 0;   // images and labels drawn
    int glyphs = 0;  // characters with pixels
    std::size_t vertices = 0;
};

}  // namespace engine
