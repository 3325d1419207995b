#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

// One stretch of text with one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<float> size;

    bool operator==(const TextRun& other) const;
};

// The markup a rich-text label understands: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N>,
// their closing tags, and <noparse>...</noparse> for literal text. Anything else (links included) is
// not a tag and shows as the text it is.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text as it shows, without markup.
    static std::string Strip(std::string_view text);
    // Text that shows exactly as given inside rich text: no tag can be formed from it.
    static std::string Escape(std::string_view text);
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
