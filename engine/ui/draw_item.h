#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// What one graphic asks the renderer to draw: a quad (an image) or a block of text, in world space,
// with the colour already multiplied by the canvas groups' and the renderer's alpha.
struct DrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    std::array<Vector3, 4> corners{};  // lower left, upper left, upper right, lower right
    Color color;
    std::string material;

    // Quads.
    std::string sprite;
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
