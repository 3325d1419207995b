#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Texture;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// What one graphic asks the renderer to draw: a quad (an image, a raw image) or a block of text, in world space,
// with the colour already multiplied by the canvas groups' and the renderer's alpha.
struct DrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    std::array<Vector3, 4> corners{};  // lower left, upper left, upper right, lower right
    Color color;
    std::string material;

    // Quads: a sprite of the atlases, or a texture of its own (a raw image) with its part of it.
    std::string sprite;
    std::shared_ptr<Texture> texture;
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillCenter = true;
    bool preserveAspect = false;

    // Texts.
    std::vector<TextRun> runs;
    float fontSize = 0;
    bool gradient = false;
    std::array<Color, 4> gradientColors{};  // top left, top right, bottom left, bottom right
};

}  // namespace engine
