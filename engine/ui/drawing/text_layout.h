#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"

namespace engine {

// One character placed in a label's rect: the pen position on its baseline in rect units from the
// rect's lower-left corner.
struct PlacedGlyph {
    char32_t codePoint = 0;
    float size = 0;
    bool bold = false;
    bool italic = false;
    Color color;
    Vector2 pen{0.0f};
};

// Lays styled runs out the way Label measures them (the same line breaks and line heights), then
// aligns the lines in the rect.
class TextLayout {
public:
    // A run's own colour replaces the base colour's; the base alpha multiplies in. maxWidth 0: no wrap.
    static std::vector<PlacedGlyph> Layout(const std::vector<TextRun>& runs, const Font& font, float fontSize,
                                           Color baseColor, float maxWidth, TextAnchor alignment, Vector2 rectSize);
};

}  // namespace engine
